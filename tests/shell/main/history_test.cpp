// The search history: scenarios of searches, replays, link clicks and
// Clear, checking the list, the position, the five buttons, the word box
// and the page the view was given.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "lookup/result_page.h"
#include "shell/main/result_view.h"
#include "shell/main/status_panels.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace sonorix;
using namespace sonorix::testing;

namespace {

// The five buttons as "1"/"0": First, Back, Forward, Last, Clear.
QString buttonStates(const TfrmMain& w)
{
    // The order of this list gives each digit its meaning: "00111" has First and Back off, and
    // Forward, Last and Clear on.
    QString states;
    for (const QToolButton* b : {w.btnFirst, w.btnBack, w.btnForward, w.btnLast, w.btnClear})
        states += b->isEnabled() ? u'1' : u'0';
    return states;
}

// Tells the pages apart first by the path the view was last sent to. Any path other than the
// no-result page is taken for the result page, whose file then decides between "empty" and
// "result".
QString pageShown(const TfrmMain& w)
{
    const std::string path = w.Browser->lastNavigatedPath();
    if (path.empty())
        return QStringLiteral("none");
    if (path == w.NoResultPagePath)
        return QStringLiteral("noresult");
    // The bytes of the file are compared, so the empty page must be built with the window's own
    // style sheet name to match.
    if (readBytes(w.ResultPagePath) == ResultPage::emptyPage(w.StyleSheetName).bytes())
        return QStringLiteral("empty");
    return QStringLiteral("result");
}

// Steps, separated by blanks: a word searches for it; "|<" First, "<" Back,
// ">" Forward, ">|" Last, "C" Clear, "K" a click on a web link in the page,
// "T=text" types into the word box without searching.
void run(TfrmMain& w, const QString& steps)
{
    // Steps are split at blanks, so neither a searched word nor a typed one can contain a blank. A
    // sign that matches no branch is searched for as a word.
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        if (step == "|<")
            w.btnFirstClick();
        else if (step == "<")
            w.btnBackClick();
        else if (step == ">")
            w.btnForwardClick();
        else if (step == ">|")
            w.btnLastClick();
        else if (step == "C")
            w.btnClearClick();
        else if (step == "K") {
            // Starts as false so that the check below proves the handler itself cancelled the
            // navigation.
            bool cancel = false;
            w.BrowserBeforeNavigate2("https://example.org/", cancel);
            // On failure this returns from run only, leaving out the remaining steps; the caller
            // still goes on to its own checks.
            QVERIFY(cancel);
        } else if (step.startsWith("T="))
            w.txtWordToFind->setText(step.mid(2));
        else
            searchFor(w, step);
    }
}

}  // namespace

// Each test slot makes its own ReadyWindow, so every scenario row starts with a fresh window and
// no history is carried from one to the next.
class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with scenarios by its name and runs that slot once for each row.
    void scenarios_data();
    void scenarios();
    void entriesKeepEveryArgument();
    void clearEmptiesEverything();
};

void HistoryTest::scenarios_data()
{
    // The column names and types must match the QFETCH lines in scenarios. The index counts from
    // 1, and 0 means that there is no current entry.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("wordBox");
    QTest::addColumn<QString>("page");
    QTest::newRow("one search") << "time" << 1 << 1 << "00001"
                                << "time"
                                << "result";
    QTest::newRow("one entry, replays do nothing") << "time |< < > >|" << 1 << 1 << "00001"
                                                   << "time"
                                                   << "result";
    // Equal words are not merged: the second search adds its own entry and becomes the current
    // one.
    QTest::newRow("same word twice") << "time time" << 2 << 2 << "11001"
                                     << "time"
                                     << "result";
    QTest::newRow("a search that finds nothing is kept") << "time zzz" << 2 << 2 << "11001"
                                                         << "zzz"
                                                         << "noresult";
    QTest::newRow("A B C back back") << "time rhyme orange < <" << 3 << 1 << "00111"
                                     << "time"
                                     << "result";
    // A new search after going back does not cut off the entries ahead. With three entries and the
    // position at 1, "climb" is added at the end, giving count 4 and index 4.
    QTest::newRow("A B C back back D") << "time rhyme orange < < climb" << 4 << 4 << "11001"
                                       << "climb"
                                       << "result";
    // Back from 4 lands on 3, which is "orange", as the entries kept their places. Being neither
    // first nor last, it has all five buttons on.
    QTest::newRow("... then Back replays C") << "time rhyme orange < < climb <" << 4 << 3 << "11111"
                                             << "orange"
                                             << "noresult";
    QTest::newRow("forward onto the last") << "time rhyme orange < < > >" << 3 << 3 << "11001"
                                           << "orange"
                                           << "noresult";
    QTest::newRow("back onto the first") << "time rhyme < >| <" << 2 << 1 << "00111"
                                         << "time"
                                         << "result";
    QTest::newRow("first, last") << "time rhyme orange |< >|" << 3 << 3 << "11001"
                                 << "orange"
                                 << "noresult";
    // The link click turns First and Back on although the position is still 1, so the buttons do
    // not follow from the index alone.
    QTest::newRow("first then a link click") << "time rhyme orange |< K" << 3 << 1 << "11111"
                                             << "time"
                                             << "result";
    // The enabled First and Back have no earlier entry to go to, so position, page and buttons
    // stay as the click left them.
    QTest::newRow("... then Back and First change nothing")
        << "time rhyme orange |< K < |<" << 3 << 1 << "11111"
        << "time"
        << "result";
    // The typed text was never searched for, so it is not in the history and is lost when Back
    // puts "time" into the box.
    QTest::newRow("a replay replaces the typed word") << "time rhyme T=junk <" << 2 << 1 << "00111"
                                                      << "time"
                                                      << "result";
    QTest::newRow("clear") << "time rhyme C" << 0 << 0 << "00000"
                           << ""
                           << "empty";
    QTest::newRow("replays after clear do nothing") << "time rhyme C |< < > >|" << 0 << 0 << "00000"
                                                    << ""
                                                    << "empty";
    // Clear resets the position too, so the next search is entry 1 again.
    QTest::newRow("clear then the next search") << "time rhyme C climb" << 1 << 1 << "00001"
                                                << "climb"
                                                << "result";
}

void HistoryTest::scenarios()
{
    QFETCH(QString, steps);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, buttons);
    QFETCH(QString, wordBox);
    QFETCH(QString, page);
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    run(w, steps);
    // No scenario may raise a dialog, not even one whose search finds nothing.
    QVERIFY(ready.doubles.dialogs->events.empty());
    QCOMPARE(static_cast<int>(w.History.size()), count);
    QCOMPARE(w.HistoryIndex, index);
    QCOMPARE(buttonStates(w), buttons);
    QCOMPARE(w.txtWordToFind->text(), wordBox);
    // The Search button has to follow the word box, so it is off after Clear.
    QCOMPARE(w.btnSearch->isEnabled(), !wordBox.isEmpty());
    QCOMPARE(pageShown(w), page);
    // The expected status text is built from the word box, so a row must end with the searched or
    // replayed word in it, not with a typed one. At index 0 there is no search to name.
    if (index > 0)
        QCOMPARE(w.sbStatus->panelText(0), QStringLiteral("Rhyme search for \"%1\"").arg(wordBox));
}

void HistoryTest::entriesKeepEveryArgument()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    // Calls Search directly, with a different value for each argument, so that two swapped fields
    // would show.
    w.Search("time", "one", "two", 3, 4);
    // This refers into History, so it is read before the searches below add entries.
    const THistoryItem& entry = w.History.at(0);
    QCOMPARE(entry.SearchWord, std::string("time"));
    QCOMPARE(entry.ExtraText1, std::string("one"));
    QCOMPARE(entry.ExtraText2, std::string("two"));
    QCOMPARE(entry.ExtraValue1, 3);
    QCOMPARE(entry.ExtraValue2, 4);
    // A replay is not recorded again, and leaves the flag set.
    searchFor(w, QStringLiteral("rhyme"));
    // Goes from entry 2 back to entry 1 and replays "time"; a recorded replay would make the size
    // 3.
    w.btnBackClick();
    QVERIFY(w.ReplayingHistory);
    QCOMPARE(w.History.size(), std::size_t{2});
    // The Search command clears it.
    searchFor(w, QStringLiteral("climb"));
    QVERIFY(!w.ReplayingHistory);
    QCOMPARE(w.History.size(), std::size_t{3});
}

void HistoryTest::clearEmptiesEverything()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    searchFor(w, QStringLiteral("a-rather-long-word-for-the-panel"));
    // Taken before Clear, which must empty the panel's text but leave its width as the long word
    // made it.
    const int width = w.sbStatus->panelWidth(0);
    w.btnClearClick();
    QVERIFY(w.sbStatus->panelText(0).isEmpty());
    QVERIFY(w.sbStatus->panelText(1).isEmpty());
    QCOMPARE(w.sbStatus->panelWidth(0), width);
    QVERIFY(w.AllowAllNavigation);
    // The style sheet name is written out here, so this also pins the name, which pageShown takes
    // from the window.
    QCOMPARE(readBytes(w.ResultPagePath), ResultPage::emptyPage("SonorixFREE.css").bytes());
    // The file alone does not show that the view was sent to it, so the page is waited for as
    // well.
    QVERIFY(waitForPage(w, w.ResultPagePath));
    QCOMPARE(buttonStates(w), QStringLiteral("00000"));
}

SONORIX_WINDOW_TEST_MAIN(HistoryTest)
#include "history_test.moc"
