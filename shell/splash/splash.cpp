#include "shell/splash/splash.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace sonorix {

namespace {

const QColor kPanelColour(0x00, 0x80, 0x80);  // teal

// The black frame along the window's edges, drawn over the panel and
// under the picture.
class SplashBorder : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = TfrmSplash::kBorderWidth;
        p.fillRect(0, 0, width(), w, Qt::black);
        p.fillRect(0, height() - w, width(), w, Qt::black);
        p.fillRect(0, 0, w, height(), Qt::black);
        p.fillRect(width() - w, 0, w, height(), Qt::black);
    }
};

// Runs a task once, after the first paint of the window it watches (of any
// of its widgets: the panel and the picture cover the window itself). The
// task is queued from the paint, so it runs once the picture is on the
// screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> task)
        : QObject(window), m_window(window), m_task(std::move(task))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !m_task)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, std::move(m_task));
        m_task = nullptr;
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_task;
};

}  // namespace

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed size in pixels: nothing here follows fonts or styles.
    setFixedSize(kClientWidth, kClientHeight);

    m_pnlSplash = new QWidget(this);
    m_pnlSplash->setObjectName(QStringLiteral("pnlSplash"));
    m_pnlSplash->setGeometry(rect());
    m_pnlSplash->setAutoFillBackground(true);
    QPalette panelPalette = m_pnlSplash->palette();
    panelPalette.setColor(QPalette::Window, kPanelColour);
    m_pnlSplash->setPalette(panelPalette);

    m_border = new SplashBorder(this);
    m_border->setObjectName(QStringLiteral("Border"));
    m_border->setGeometry(rect());
    m_border->setAttribute(Qt::WA_TransparentForMouseEvents);

    QPixmap picture(QStringLiteral(":/assets/splash.bmp"));
    m_imgSplash = new QLabel(this);
    m_imgSplash->setObjectName(QStringLiteral("imgSplash"));
    m_imgSplash->setPixmap(picture);
    m_imgSplash->setGeometry(0, 0, picture.isNull() ? 0 : picture.width(),
                             picture.isNull() ? 0 : picture.height());

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(kTimerInterval);
    // The splash shows for its full two seconds: a coarse timer may fire up
    // to 5 % early.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &TfrmSplash::TimerTimer);
    m_timer->start();
}

void TfrmSplash::TimerTimer()
{
    m_timer->stop();
    close();
}

void showSplashAndWait(TfrmSplash* splash)
{
    QPointer<TfrmSplash> alive(splash);
    splash->show();
    splash->repaint();
    while (alive && alive->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Closed: it deletes itself later, but it has to be gone before the
    // main window is made.
    delete alive.data();
}

void showSplashAndWait(const std::function<void()>& whileShown)
{
    auto* splash = new TfrmSplash;
    if (whileShown)
        new AfterFirstPaint(splash, whileShown);
    showSplashAndWait(splash);
}

}  // namespace sonorix
