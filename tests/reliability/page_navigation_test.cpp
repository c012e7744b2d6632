// A result page carries the dictionary's texts unescaped, so a row can hold
// a frame, an object or a refresh that loads an outside address by itself.
// Such navigations are not the user's clicks: they are cancelled without a
// word, and the maker's address opens only when the user clicks a link.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "shell/main/web_result_view.h"

#include <QWebEnginePage>
#include <QWebEngineView>

using namespace sonorix;
using namespace sonorix::testing;

class PageNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void onlyAClickOpensTheMakersAddress();
};

void PageNavigationTest::onlyAClickOpensTheMakersAddress()
{
    ProgramFolder folder;
    std::filesystem::create_directories(folder.file("Bd"));
    createFixtureDatabase(
        folder.file("Bd/SonorixFREE.fdb"), {{"time", "M AY1 T", 1, 1}, {"rhyme", "M AY1 R", 1, 5}},
        {{"<iframe src=\"https://frame.example/\"></iframe>", "rhyme"},
         {"<object data=\"https://object.example/\"></object>", "rhyme"},
         {"<embed src=\"https://embed.example/\">", "rhyme"},
         {"<meta http-equiv=\"refresh\" content=\"0; url=https://refresh.example/\">", "rhyme"},
         // Covers the whole view, so a click anywhere lands on it.
         {"<a href=\"https://clicked.example/\" style=\"position:fixed;left:0;top:0;width:100%;"
          "height:100%\">all of it</a>",
          "rhyme"}});
    WindowDoubles doubles;
    TfrmMain w(testEnvironment(folder, doubles));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    searchFor(w, QStringLiteral("time"));
    QVERIFY(waitForPage(w, w.ResultPagePath));
    QWebEngineView* view = dynamic_cast<WebResultView*>(w.Browser)->view();
    QTRY_VERIFY_WITH_TIMEOUT(!view->page()->isLoading(), 10000);
    // The refresh fires at once; the frames load as the page does.
    QTest::qWait(1500);
    QCOMPARE(doubles.shell->opened, std::vector<std::string>{});
    QCOMPARE(view->url().adjusted(QUrl::RemoveQuery),
             QUrl::fromLocalFile(QString::fromStdString(w.ResultPagePath)));

    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, view->rect().center());
    QTRY_COMPARE(doubles.shell->opened, std::vector<std::string>{w.environment().login.makerAddress});
    QTest::qWait(300);
    QCOMPARE(doubles.shell->opened.size(), std::size_t{1});
}

SONORIX_WINDOW_TEST_MAIN(PageNavigationTest)
#include "page_navigation_test.moc"
