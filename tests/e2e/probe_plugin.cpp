// A Qt plug-in for the end-to-end test, loaded into the real, unchanged
// program only by Qt's own plug-in mechanism (QT_QPA_GENERIC_PLUGINS=
// sonorixprobe with QT_PLUGIN_PATH naming the folder that holds
// generic/libsonorixprobe.so). It never acts on the program; it writes what
// a user would see to the file named by SONORIX_E2E_LOG, one line each,
// with the milliseconds since it was loaded:
//   <ms> shown|hidden <class> <x> <y> <width> <height>    a window
//   <ms> painted <class>                                  a window's first paint
//   <ms> window <x> <y> <width> <height>                  the main window moved
//   <ms> widget <name> <x> <y> <width> <height>           a control, on the screen
//   <ms> status <panel> <text>                            a status panel's text
//   <ms> word <text>                                      the word box's text
//   <ms> loaded <ok> <url>                                the result view's loads
// Geometries are the outer frames of windows and the screen rectangles of
// controls, so the test can click them with xdotool.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>

namespace {

class Probe : public QObject {
public:
    Probe() : m_log(qEnvironmentVariable("SONORIX_E2E_LOG"))
    {
        m_clock.start();
        m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
        // From the start, to see the splash, which is shown before the
        // event loop first runs.
        QCoreApplication::instance()->installEventFilter(this);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Probe::poll);
        timer->start(40);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            QWidget* window = widget ? widget->window() : nullptr;
            if (window && !m_painted.contains(window)) {
                m_painted.append(window);
                write(QStringLiteral("painted ") + QString::fromLatin1(window->metaObject()->className()));
            }
        }
        if (type == QEvent::Show || type == QEvent::Hide) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && widget->isWindow()) {
                const QRect outer = widget->frameGeometry();
                write(QStringLiteral("%1 %2 %3")
                          .arg(type == QEvent::Show ? "shown" : "hidden",
                               QString::fromLatin1(widget->metaObject()->className()), rect(outer)));
            }
        }
        return false;
    }

private:
    static QString rect(const QRect& r)
    {
        return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    void write(const QString& line)
    {
        QTextStream out(&m_log);
        out << m_clock.elapsed() << ' ' << line << '\n';
        out.flush();
        m_log.flush();
    }

    void note(const QString& key, const QString& value)
    {
        if (m_seen.value(key) == value && m_seen.contains(key))
            return;
        m_seen[key] = value;
        write(key + u' ' + value);
    }

    void poll()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<QMainWindow*>(top);
            if (!window || !window->isVisible())
                continue;
            note(QStringLiteral("window"), rect(window->frameGeometry()));
            for (const char* name :
                 {"txtWordToFind", "btnSearch", "btnFirst", "btnBack", "btnForward", "btnLast", "btnClear"}) {
                if (auto* control = window->findChild<QWidget*>(QLatin1String(name));
                    control && control->isVisible())
                    note(QStringLiteral("widget ") + QLatin1String(name),
                         rect(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())));
            }
            if (auto* word = window->findChild<QLineEdit*>(QStringLiteral("txtWordToFind")))
                note(QStringLiteral("word"), word->text());
            if (QStatusBar* bar = window->statusBar()) {
                QList<QLabel*> panels = bar->findChildren<QLabel*>();
                std::sort(panels.begin(), panels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
                for (int i = 0; i < panels.size(); ++i)
                    note(QStringLiteral("status %1").arg(i), panels[i]->text());
            }
            for (QWebEngineView* view : window->findChildren<QWebEngineView*>()) {
                if (m_views.contains(view))
                    continue;
                m_views.append(view);
                connect(view, &QWebEngineView::loadFinished, this, [this, view = QPointer(view)](bool ok) {
                    if (view)
                        write(QStringLiteral("loaded %1 %2").arg(ok ? 1 : 0).arg(view->url().toString()));
                });
            }
        }
    }

    QFile m_log;
    QElapsedTimer m_clock;
    QMap<QString, QString> m_seen;
    QList<QPointer<QWebEngineView>> m_views;
    QList<QPointer<QWidget>> m_painted;
};

class ProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe_plugin.json")
public:
    QObject* create(const QString& key, const QString&) override
    {
        return key.compare(QLatin1String("sonorixprobe"), Qt::CaseInsensitive) == 0 ? new Probe : nullptr;
    }
};

}  // namespace

#include "probe_plugin.moc"
