// The result view as a reader uses it: every new page opens at its top,
// the page zooms from the keyboard for the rest of the run, and Tab into
// the view does not jump to the page's only link.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "shell/main/web_result_view.h"

#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace sonorix;
using namespace sonorix::testing;

namespace {

QWebEngineView* webView(TfrmMain& w)
{
    return dynamic_cast<WebResultView*>(w.Browser)->view();
}

// The view's vertical scroll position, as the page reports it.
qreal scrollTop(TfrmMain& w)
{
    return webView(w)->page()->scrollPosition().y();
}

bool loadedPage(TfrmMain& w)
{
    QWebEngineView* view = webView(w);
    const QUrl expected = QUrl::fromLocalFile(QString::fromStdString(w.ResultPagePath));
    return QTest::qWaitFor([&] {
        return view->url().adjusted(QUrl::RemoveQuery) == expected && !view->page()->isLoading()
               && view->page()->contentsSize().height() > 0;
    }, 10000);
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

SONORIX_WINDOW_TEST_MAIN(ResultViewTest)
#include "result_view_test.moc"
