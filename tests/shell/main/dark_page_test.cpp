// On a dark desktop the result page is dark too: the web engine follows the
// desktop's colour scheme, the style sheet's dark variant applies, and the
// frequency classes are still told apart. The help topics follow it as well.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "platform/html_help.h"
#include "shell/help/help_viewer_binding.h"
#include "shell/help/help_window.h"

#include <QColor>
#include <QPalette>
#include <QSet>
#include <QStyleFactory>
#include <QWebEngineView>

using namespace sonorix;
using namespace sonorix::testing;

namespace {

// "rgb(r, g, b)" as the page reports a colour.
int lightnessOf(const QString& cssColour)
{
    const QStringList parts = QString(cssColour).remove(QStringLiteral("rgb(")).remove(u')').split(u',');
    if (parts.size() != 3)
        return -1;
    return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()).lightness();
}

}  // namespace

class DarkPageTest : public QObject {
    Q_OBJECT
private slots:
    void pageFollowsTheDarkDesktop();
    void helpTopicsFollowTheDarkDesktop();
};

void DarkPageTest::pageFollowsTheDarkDesktop()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    QVERIFY(loadOwnPage(w, putClassSamplePage(ready.folder)));
    QCOMPARE(evaluateInPage(w, QStringLiteral("String(matchMedia('(prefers-color-scheme: dark)').matches)")),
             QStringLiteral("true"));
    const int background = lightnessOf(
        evaluateInPage(w, QStringLiteral("getComputedStyle(document.body).backgroundColor")));
    const int text = lightnessOf(evaluateInPage(w, QStringLiteral("getComputedStyle(document.body).color")));
    QVERIFY2(background >= 0 && background < 60, qPrintable(QString::number(background)));
    QVERIFY2(text > 180, qPrintable(QString::number(text)));

    const QStringList list = frequencyClassLooks(w);
    QCOMPARE(list.size(), 5);
    QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), 5);
    // Every word stays readable on the dark ground.
    for (const QString& look : list)
        QVERIFY2(lightnessOf(look.section(u')', 0, 0) + u')') > 100, qPrintable(look));
}

void DarkPageTest::helpTopicsFollowTheDarkDesktop()
{
    HelpViewerBinding binding;
    QVERIFY(binding.htmlHelp(0, SONORIX_TEST_HELP_FILE, kHhDisplayToc, 0) != 0);
    QWebEngineView* view = binding.window()->view();
    // The welcome topic, with its headings, key caps and a note, once its
    // style sheet is in.
    QTRY_VERIFY_WITH_TIMEOUT(
        !view->page()->isLoading()
            && evaluateInView(view, QStringLiteral("String(document.readyState === 'complete'"
                                                   " && document.querySelector('h1') !== null)"))
                   == "true",
        20000);
    const auto look = [&](const char* element, const char* property) {
        return lightnessOf(evaluateInView(
            view,
            QStringLiteral("getComputedStyle(document.querySelector('%1')).%2").arg(element, property)));
    };
    const int background = look("body", "backgroundColor");
    QVERIFY2(background >= 0 && background < 60, qPrintable(QString::number(background)));
    for (const char* element : {"body", "h1", "a", "kbd"})
        QVERIFY2(look(element, "color") > 140, element);
    QVERIFY2(look(".note", "backgroundColor") < 80, "the note");
    QVERIFY2(look("kbd", "backgroundColor") < 80, "the key caps");
}

int main(int argc, char* argv[])
{
    sonorix::prepareEngineEnvironment();
    const auto screen = sonorix::testing::useTestScreen();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    sonorix::prepareDrawingWithoutOpenGl();
    QApplication application(argc, argv);
    if (!screen.empty())
        std::filesystem::remove(screen);
    QApplication::setQuitOnLastWindowClosed(false);
    // A dark desktop: light text on a dark window.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    QApplication::setPalette(dark);
    sonorix::prepareWebEngine();
    DarkPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dark_page_test.moc"
