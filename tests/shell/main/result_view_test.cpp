// The result view as a reader uses it: every new page opens at its top,
// the page zooms from the keyboard for the rest of the run, and Tab into
// the view does not jump to the page's only link.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "shell/main/web_result_view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace sonorix;
using namespace sonorix::testing;

namespace {

// The view's vertical scroll position, as the page reports it.
qreal scrollTop(TfrmMain& w)
{
    return webView(w)->page()->scrollPosition().y();
}

bool loadedPage(TfrmMain& w)
{
    QWebEngineView* view = webView(w);
    const QUrl expected = QUrl::fromLocalFile(QString::fromStdString(w.ResultPagePath));
    return QTest::qWaitFor(
        [&] {
            return view->url().adjusted(QUrl::RemoveQuery) == expected && !view->page()->isLoading()
                   && view->page()->contentsSize().height() > 0;
        },
        10000);
}

// A small window, so that a result page scrolls.
std::unique_ptr<ReadyWindow> smallWindow()
{
    auto ready = std::make_unique<ReadyWindow>();
    ready->window->show();
    if (!QTest::qWaitForWindowExposed(ready->window.get()))
        qWarning("the window was not shown");
    ready->window->resize(640, 350);
    return ready;
}

}  // namespace

class ResultViewTest : public QObject {
    Q_OBJECT
private slots:
    void newPageOpensAtItsTop();
    void tabIntoTheViewKeepsThePageWhereItIs();
    void zoomKeysScaleEveryPageForTheRun();
    void frequencyClassesAreToldApart();
};

void ResultViewTest::newPageOpensAtItsTop()
{
    auto ready = smallWindow();
    TfrmMain& w = *ready->window;
    searchFor(w, QStringLiteral("time"));
    QVERIFY(loadedPage(w));
    QVERIFY2(webView(w)->page()->contentsSize().height() > webView(w)->height() + 50,
             "the page does not scroll in this window");
    QWidget* page = webView(w)->focusProxy();
    page->setFocus();
    QTest::keyClick(page, Qt::Key_End);
    QTRY_VERIFY(scrollTop(w) > 50);

    // The same file, written anew: shown from its top as a fresh page is.
    searchFor(w, QStringLiteral("climb"));
    QVERIFY(loadedPage(w));
    QTest::qWait(300);
    QCOMPARE(scrollTop(w), 0.0);
}

void ResultViewTest::tabIntoTheViewKeepsThePageWhereItIs()
{
    auto ready = smallWindow();
    TfrmMain& w = *ready->window;
    QVERIFY(QTest::qWaitForWindowActive(&w));
    searchFor(w, QStringLiteral("time"));
    QVERIFY(loadedPage(w));
    QTest::qWait(300);
    w.btnSearch->setFocus();
    QTest::keyClick(w.btnSearch, Qt::Key_Tab);
    QWidget* page = webView(w)->focusProxy();
    QTRY_VERIFY(page->hasFocus());
    // The page has the keys (arrows and Page Down scroll it) and is still
    // at its top, not at the footer link at its bottom.
    QTest::qWait(500);
    QCOMPARE(scrollTop(w), 0.0);
    QTest::keyClick(page, Qt::Key_PageDown);
    QTRY_VERIFY(scrollTop(w) > 50);
}

void ResultViewTest::zoomKeysScaleEveryPageForTheRun()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    searchFor(w, QStringLiteral("time"));
    QVERIFY(loadedPage(w));
    const QString fontSize = QStringLiteral("getComputedStyle(document.body).fontSize");
    // 10 points at the default size.
    QCOMPARE(evaluateInPage(w, fontSize), QStringLiteral("13.328px"));
    const struct {
        QWidget* where;
        QKeySequence key;
        double zoom;
    } steps[] = {{w.txtWordToFind, QKeySequence::ZoomIn, 1.1},
                 {webView(w)->focusProxy(), QKeySequence(Qt::CTRL | Qt::Key_Equal), 1.25},
                 {w.txtWordToFind, QKeySequence::ZoomOut, 1.1},
                 {w.txtWordToFind, QKeySequence(Qt::CTRL | Qt::Key_0), 1.0},
                 {w.txtWordToFind, QKeySequence::ZoomOut, 0.9}};
    for (const auto& step : steps) {
        step.where->setFocus();
        QTest::keySequence(step.where, step.key);
        QCOMPARE(w.Browser->zoomFactor(), step.zoom);
        QTRY_COMPARE(webView(w)->zoomFactor(), step.zoom);
    }
    // Kept for the next pages, replays included.
    for (int i = 0; i < 6; ++i)
        QTest::keySequence(w.txtWordToFind, QKeySequence::ZoomIn);
    QCOMPARE(w.Browser->zoomFactor(), 2.0);
    searchFor(w, QStringLiteral("climb"));
    QVERIFY(loadedPage(w));
    w.btnBackClick();
    QVERIFY(loadedPage(w));
    QTest::qWait(300);
    QCOMPARE(webView(w)->zoomFactor(), 2.0);
    // The page itself is drawn at twice its size.
    QCOMPARE(evaluateInPage(w, QStringLiteral("String(window.devicePixelRatio)")), QStringLiteral("2"));
    // Never beyond the largest and the smallest level.
    for (int i = 0; i < 20; ++i)
        QTest::keySequence(w.txtWordToFind, QKeySequence::ZoomIn);
    QCOMPARE(w.Browser->zoomFactor(), 3.0);
    for (int i = 0; i < 20; ++i)
        QTest::keySequence(w.txtWordToFind, QKeySequence::ZoomOut);
    QCOMPARE(w.Browser->zoomFactor(), 0.5);
}

void ResultViewTest::frequencyClassesAreToldApart()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    QVERIFY(loadOwnPage(w, putClassSamplePage(ready.folder)));
    QCOMPARE(evaluateInPage(w, QStringLiteral("getComputedStyle(document.body).backgroundColor")),
             QStringLiteral("rgb(255, 255, 255)"));
    const QStringList list = frequencyClassLooks(w);
    QCOMPARE(list.size(), 5);
    QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), 5);
}

SONORIX_WINDOW_TEST_MAIN(ResultViewTest)
#include "result_view_test.moc"
