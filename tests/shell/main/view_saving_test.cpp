// The result view's navigation policy, with real clicks in real pages, and
// File > Save / Save As.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "shell/main/line_ends.h"
#include "shell/main/result_view.h"
#include "shell/main/web_result_view.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebEngineView>

#include <filesystem>

using namespace sonorix;
using namespace sonorix::testing;

namespace {

// Waits for the page at `path` to be shown and finished.
bool showsPage(TfrmMain& w, const std::string& path)
{
    // Compared as a file URL because that is the form in which shownFile() reports the page.
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    if (!QTest::qWaitFor([&] { return shownFile(w) == url; }, 10000))
        return false;
    // Let the load settle so that the page takes keys.
    QTest::qWait(300);
    // Asked again after the pause, since the view could have moved on to another page meanwhile.
    return shownFile(w) == url;
}

// Follows the first link of the page shown, from the keyboard.
void followFirstLink(TfrmMain& w)
{
    // QWebEngineView passes its input to an inner widget, its focus proxy; keys sent to the view
    // itself would not reach the page.
    QWidget* target = webView(w)->focusProxy();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Tab);
    QTest::keyClick(target, Qt::Key_Return);
    // A fixed wait, because the callers expect the navigation to be cancelled and there is then no
    // page change to wait for.
    QTest::qWait(500);
}

// Loads a page of our own into the view, as the search does.
void showOwnPage(TfrmMain& w, const std::string& path)
{
    // Announces the next navigation as the program's own, so that the policy lets it through. It
    // must be down again when navigate() returns, or the link followed next would pass as internal
    // too. A failing QVERIFY here leaves this helper but does not by itself stop the calling test.
    w.InternalNavigation = true;
    w.Browser->navigate(path);
    QVERIFY(!w.InternalNavigation);
}

}  // namespace

// The navigation policy is tested twice, by calling BrowserBeforeNavigate2() directly and by
// following links in loaded pages from the keyboard. The saving tests queue a path in the dialog
// double, trigger the menu command and compare bytes on disk.
class ViewSavingTest : public QObject {
    Q_OBJECT
private slots:
    void policyByAddress_data();
    void policyByAddress();
    void footerLinkOpensTheMakerAddressAndKeepsThePage();
    void otherLinksAreCancelledAndOpenNothing_data();
    void otherLinksAreCancelledAndOpenNothing();
    void afterClearEveryNavigationGoesThrough();

    void saveWritesTheResultPageWhileNoResultShows();
    void saveOntoThePageFileKeepsIt();
    void saveEndsEveryLineWithCrLf();
    void splitLines_data();
    void splitLines();
    void dialogIsSetAnewForEveryShowing();
    void saveFailuresNameTheFile();
};

// The scheme decides, in either case of letters: http and https open the maker's address, the
// other rows open nothing. The navigation itself is cancelled in every row.
void ViewSavingTest::policyByAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opensMaker");
    QTest::newRow("web") << "http://example.org/x" << true;
    QTest::newRow("secure web") << "https://example.org/" << true;
    QTest::newRow("capitals") << "HTTPS://EXAMPLE.ORG/" << true;
    QTest::newRow("mail") << "mailto:someone@example.org" << false;
    QTest::newRow("file") << "file:///etc/hostname" << false;
    QTest::newRow("ftp") << "ftp://example.org/" << false;
    QTest::newRow("blank page") << "about:blank" << false;
}

void ViewSavingTest::policyByAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, opensMaker);
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    searchFor(w, QStringLiteral("time"));
    searchFor(w, QStringLiteral("rhyme"));
    // Two searches came before, so there is an earlier entry to go back to and a replay is under
    // way when the address arrives.
    w.btnFirstClick();  // First and Back off
    QVERIFY(w.ReplayingHistory);
    bool cancel = false;
    // The flag starts as false, so a true value afterwards was set by the handler. A cancelled
    // navigation also ends the replay, which switches First and Back on again.
    w.BrowserBeforeNavigate2(address.toStdString(), cancel);
    QVERIFY(cancel);
    QVERIFY(!w.ReplayingHistory);
    QVERIFY(!w.InternalNavigation);
    QVERIFY(w.btnFirst->isEnabled() && w.btnBack->isEnabled());
    const std::vector<std::string> expected =
        opensMaker ? std::vector<std::string>{w.environment().login.makerAddress}
                   : std::vector<std::string>{};
    QCOMPARE(ready.doubles.shell->opened, expected);
}

void ViewSavingTest::footerLinkOpensTheMakerAddressAndKeepsThePage()
{
    ReadyWindow ready;
    ready.window->show();
    TfrmMain& w = *ready.window;
    searchFor(w, QStringLiteral("time"));
    searchFor(w, QStringLiteral("rhyme"));
    w.btnFirstClick();
    // The page must have finished loading before it can take the Tab and Return keys.
    QVERIFY(showsPage(w, w.ResultPagePath));
    QVERIFY(!w.btnFirst->isEnabled());
    followFirstLink(w);
    QCOMPARE(ready.doubles.shell->opened, (std::vector<std::string>{w.environment().login.makerAddress}));
    QCOMPARE(shownFile(w), QUrl::fromLocalFile(QString::fromStdString(w.ResultPagePath)));
    // The after-search rule.
    QVERIFY(w.btnFirst->isEnabled() && w.btnBack->isEnabled());
    QVERIFY(w.btnForward->isEnabled() && w.btnLast->isEnabled());
    QVERIFY(!w.ReplayingHistory && !w.InternalNavigation);
}

void ViewSavingTest::otherLinksAreCancelledAndOpenNothing_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opensMaker");
    QTest::newRow("mail") << "mailto:someone@example.org" << false;
    QTest::newRow("file") << "<noresult>" << false;
    QTest::newRow("web in capitals") << "HTTP://EXAMPLE.ORG/" << true;
}

// The expected outcome comes from the row: the web link in capitals does open the maker's address
// once, while the mail and file links open nothing. The page stays in all three cases.
void ViewSavingTest::otherLinksAreCancelledAndOpenNothing()
{
    QFETCH(QString, link);
    QFETCH(bool, opensMaker);
    ReadyWindow ready;
    ready.window->show();
    TfrmMain& w = *ready.window;
    // The file row needs the address of an existing page, known only once the folder has been
    // made. Were it not cancelled, that page would replace the one shown.
    link.replace(QStringLiteral("<noresult>"),
                 QUrl::fromLocalFile(QString::fromStdString(w.NoResultPagePath)).toString());
    const std::string page = ready.folder.putFile("links.html", "<HTML><BODY><A HREF=\"" + link.toStdString()
                                                                    + "\">the link</A></BODY></HTML>");
    showOwnPage(w, page);
    QVERIFY(showsPage(w, page));
    followFirstLink(w);
    QCOMPARE(ready.doubles.shell->opened.size(), std::size_t{opensMaker ? 1u : 0u});
    QCOMPARE(shownFile(w), QUrl::fromLocalFile(QString::fromStdString(page)));
}

// After Clear, even a web address passes and the maker's address is not opened. This lasts until
// the next search, after which a file address is cancelled again.
void ViewSavingTest::afterClearEveryNavigationGoesThrough()
{
    ReadyWindow ready;
    ready.window->show();
    TfrmMain& w = *ready.window;
    searchFor(w, QStringLiteral("time"));
    w.btnClearClick();
    QVERIFY(showsPage(w, w.ResultPagePath));
    bool cancel = false;
    w.BrowserBeforeNavigate2("https://example.org/", cancel);
    QVERIFY(!cancel);
    QVERIFY(ready.doubles.shell->opened.empty());

    // A navigation the page makes (here: one we did not ask the view for)
    // goes through, and the buttons stay off.
    webView(w)->load(QUrl::fromLocalFile(QString::fromStdString(w.NoResultPagePath)));
    QVERIFY(showsPage(w, w.NoResultPagePath));
    for (const QToolButton* b : {w.btnFirst, w.btnBack, w.btnForward, w.btnLast, w.btnClear})
        QVERIFY(!b->isEnabled());

    // The next Search command ends it.
    searchFor(w, QStringLiteral("time"));
    cancel = false;
    w.BrowserBeforeNavigate2("file:///etc/hostname", cancel);
    QVERIFY(cancel);
}

// Saving copies the result page file and not what the view shows. The search for "zzz" shows the
// no-result page but leaves the file of the "time" search in place.
void ViewSavingTest::saveWritesTheResultPageWhileNoResultShows()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    searchFor(w, QStringLiteral("time"));
    const std::string page = readBytes(w.ResultPagePath);
    searchFor(w, QStringLiteral("zzz"));
    QCOMPARE(w.Browser->lastNavigatedPath(), w.NoResultPagePath);
    const std::string target = ready.folder.file("saved.html");
    ready.doubles.dialogs->answers.push_back(target);
    w.mnuFileSave->trigger();
    // Saving rewrites line ends, so equal bytes also mean that the result page already ends its
    // lines with CR LF.
    QCOMPARE(readBytes(target), page);
    QVERIFY(page.find("<SPAN>time</SPAN>") != std::string::npos);
}

// Source and target are the same file. The page must be read completely before the target is
// opened for writing, or it would be emptied first.
void ViewSavingTest::saveOntoThePageFileKeepsIt()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    searchFor(w, QStringLiteral("time"));
    const std::string page = readBytes(w.ResultPagePath);
    ready.doubles.dialogs->answers.push_back(w.ResultPagePath);
    w.mnuFileSaveAsClick();
    QCOMPARE(readBytes(w.ResultPagePath), page);
    QVERIFY(ready.doubles.dialogs->events == std::vector<std::string>{"save"});
}

void ViewSavingTest::saveEndsEveryLineWithCrLf()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    // Mixes the three line ends. In "four\n\rfive" the LF and the CR each end a line, which gives
    // an empty line between them, and "five" gains the ending it lacked.
    ready.folder.putFile("SonorixFREE.html", "one\rtwo\nthree\r\nfour\n\rfive");
    const std::string target = ready.folder.file("copy.txt");
    ready.doubles.dialogs->answers.push_back(target);
    w.mnuFileSaveAsClick();
    QCOMPARE(readBytes(target), std::string("one\r\ntwo\r\nthree\r\nfour\r\n\r\nfive\r\n"));
}

// CR LF, LF and CR each end a line. An ending closes its line and does not start another, so
// "x\r\n" is one line and "a\r\rb\r" is "a", "" and "b".
void ViewSavingTest::splitLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("no ending") << QByteArray("x") << QStringList{"x"};
    QTest::newRow("CR LF at the end") << QByteArray("x\r\n") << QStringList{"x"};
    QTest::newRow("LF CR is two endings") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
    QTest::newRow("lone CRs") << QByteArray("a\r\rb\r") << QStringList{"a", "", "b"};
}

void ViewSavingTest::splitLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);
    QStringList got;
    // The qualification is needed because the test slot of the same name hides the function inside
    // this class.
    for (const std::string& line : sonorix::splitLines(text.toStdString()))
        got << QString::fromStdString(line);
    QCOMPARE(got, lines);
}

void ViewSavingTest::dialogIsSetAnewForEveryShowing()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    searchFor(w, QStringLiteral("time"));
    FakeDialogs& dialogs = *ready.doubles.dialogs;
    // Stands for a choice made in the dialog. The later showings must begin at filter 1 again and
    // not inherit the 3.
    dialogs.userFilterIndex = 3;  // the user picks "All Files", then cancels
    w.mnuFileSaveAsClick();
    const std::string target = ready.folder.file("first.html");
    dialogs.answers.push_back(target);
    w.mnuFileSaveClick();
    // The single answer was used up by the call before, so this showing is cancelled.
    w.mnuFileSaveClick();  // cancelled
    QCOMPARE(dialogs.shownDialogs.size(), std::size_t{3});
    for (const FileDialogSettings& shown : dialogs.shownDialogs) {
        QCOMPARE(shown.title, std::string("Save"));
        QCOMPARE(shown.defaultExt, std::string("html"));
        QCOMPARE(shown.filterIndex, 1);
        QCOMPARE(shown.filter, std::string("Web Page (*.html; *.htm)|*.html; *.htm|Text File (*.txt)|"
                                           "*.txt|All Files (*.*)|*.*"));
        QVERIFY(shown.overwritePrompt && shown.pathMustExist && shown.hideReadOnly && shown.enableSizing);
        QVERIFY(shown.initialDir.empty());
    }
    QVERIFY(dialogs.shownDialogs[0].fileName.empty());
    QVERIFY(dialogs.shownDialogs[1].fileName.empty());
    // A completed save supplies the name for the next showing; the cancelled one before it left
    // the name empty.
    QCOMPARE(dialogs.shownDialogs[2].fileName, target);
    QVERIFY(std::filesystem::exists(target));
}

void ViewSavingTest::saveFailuresNameTheFile()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    FakeDialogs& dialogs = *ready.doubles.dialogs;
    // No result page yet: nothing is created.
    const std::string target = ready.folder.file("never.html");
    dialogs.answers.push_back(target);
    w.mnuFileSaveAsClick();
    // Each attempt records two events, the dialog and then the error, so the errors stand at
    // positions 1 and 3.
    QCOMPARE(dialogs.events.size(), std::size_t{2});
    QVERIFY2(dialogs.events[1].starts_with("error: ")
                 && dialogs.events[1].find(w.ResultPagePath) != std::string::npos,
             dialogs.events[1].c_str());
    QVERIFY(!std::filesystem::exists(target));

    // A folder that is not there.
    searchFor(w, QStringLiteral("time"));
    const std::string nowhere = ready.folder.file("no/such/folder/page.html");
    dialogs.answers.push_back(nowhere);
    w.mnuFileSaveAsClick();
    QCOMPARE(dialogs.events.size(), std::size_t{4});
    // This time the error names the target, while the first one named the missing result page, the
    // file that could not be read.
    QVERIFY2(dialogs.events[3].starts_with("error: ") && dialogs.events[3].find(nowhere) != std::string::npos,
             dialogs.events[3].c_str());
}

// The macro defines main(), so it can appear once in a program and each of these test files is
// built into its own.
SONORIX_WINDOW_TEST_MAIN(ViewSavingTest)
#include "view_saving_test.moc"
