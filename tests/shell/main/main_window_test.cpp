// The main window: its controls and menus, the Search button rule, the
// status panels, one search end to end on a real dictionary file, the
// highlight option, and a failing search.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "shell/main/history_toolbar.h"
#include "shell/main/result_view.h"
#include "shell/main/status_panels.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace sonorix;
using namespace sonorix::testing;

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name, which then runs once per row. Every test builds its own program
// folder and window, so none depends on the history, settings or pages another has left.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsHaveTheirNamesAndPlaces();
    void menusHaveTheirCaptionsAndShortcuts_data();
    void menusHaveTheirCaptionsAndShortcuts();
    void fontsFollowOneRule();
    void searchButtonFollowsTheWordBox_data();
    void searchButtonFollowsTheWordBox();
    void enterWithAnEmptyBoxDoesNothing();
    void searchPanelWidth_data();
    void searchPanelWidth();
    void searchEndToEnd_data();
    void searchEndToEnd();
    void wordOutsideTheCharacterSetIsNotSearched();
    void highlightToggleIsStoredAtOnceAndStylesTheNextPage();
    void searchCommandIsIgnoredWhileASearchRuns();
    void failingSearchReachesTheErrorBoxAndGivesTheCursorBack();
};

// Checks names, texts and fixed geometry first, on a window not yet shown, and then the layout,
// which settles only once the window is on screen.
void MainWindowTest::controlsHaveTheirNamesAndPlaces()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Sonorix FREE Edition"));
    QCOMPARE(w.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(w.font().pointSize(), 8);

    QCOMPARE(w.lblWordToFind->text(), QStringLiteral("&Word to Find"));
    QCOMPARE(w.lblWordToFind->buddy(), w.txtWordToFind);
    QCOMPARE(w.lblWordToFind->pos(), QPoint(8, 12));
    // Given as x, y, width and height. The box ends at 92 + 237 = 329, which leaves 6 pixels
    // before the button at 335.
    QCOMPARE(w.txtWordToFind->geometry(), QRect(92, 6, 237, 21));
    QVERIFY(w.txtWordToFind->text().isEmpty());
    QCOMPARE(w.btnSearch->text(), QStringLiteral("&Search"));
    QCOMPARE(w.btnSearch->geometry(), QRect(335, 6, 75, 25));
    QVERIFY(w.btnSearch->isDefault());
    // The word box is still empty, so there is nothing to search for.
    QVERIFY(!w.btnSearch->isEnabled());
    QCOMPARE(w.txtWordToFind->nextInFocusChain(), w.btnSearch);
    QCOMPARE(w.Panel1->height(), 37);

    QCOMPARE(w.Toolbar->objectName(), QStringLiteral("Toolbar"));
    QCOMPARE(w.Toolbar->windowTitle(), QStringLiteral("History"));
    QCOMPARE(w.dockWidgetArea(w.Toolbar), Qt::TopDockWidgetArea);
    QCOMPARE(w.Toolbar->allowedAreas(), Qt::TopDockWidgetArea);
    QCOMPARE(w.Toolbar->height(), 52);
    // Each button is 48 pixels wide, so Back at 48 touches First, while Forward at 102 leaves a
    // gap of 6 after Back ends at 96. Last follows at 150 without a gap, and Clear at 204 again
    // stands 6 pixels apart.
    const struct {
        QToolButton* button;
        const char* name;
        const char* hint;
        int left;
    } buttons[] = {{w.btnFirst, "btnFirst", "First", 0},
                   {w.btnBack, "btnBack", "Back", 48},
                   {w.btnForward, "btnForward", "Forward", 102},
                   {w.btnLast, "btnLast", "Last", 150},
                   {w.btnClear, "btnClear", "Clear", 204}};
    for (const auto& b : buttons) {
        QCOMPARE(b.button->objectName(), QLatin1String(b.name));
        QCOMPARE(b.button->toolTip(), QLatin1String(b.hint));
        QCOMPARE(b.button->geometry(), QRect(b.left, 0, 48, 48));
        QVERIFY(b.button->text().isEmpty());
        QVERIFY2(!b.button->icon().isNull(), b.name);
        // With no search made yet there is no history to move through or to clear.
        QVERIFY(!b.button->isEnabled());
    }

    QCOMPARE(w.sbStatus->objectName(), QStringLiteral("sbStatus"));
    QCOMPARE(w.sbStatus->height(), 19);
    // These are the widths before any search; a search resizes the first panel to its text, as
    // searchPanelWidth checks.
    const int widths[] = {250, 100, 100, 250};
    for (int panel = 0; panel < 4; ++panel) {
        QCOMPARE(w.sbStatus->panelWidth(panel), widths[panel]);
        QVERIFY(w.sbStatus->panelText(panel).isEmpty());
    }
    QCOMPARE(w.Browser->widget()->objectName(), QStringLiteral("Browser"));
    QVERIFY(w.Browser->lastNavigatedPath().empty());

    // At the initial size the search bar lies directly below the 52-pixel
    // dock and the view takes the rest: 52 + 37 + 606 + 19 = 714.
    w.show();
    // Positions are compared only after the window is exposed, when its layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // QRect::bottom() is the last row inside the rectangle, so the next row is one further: a dock
    // at y with height 52 has its bottom at y + 51 and the panel starts at y + 52. mapTo puts both
    // positions into window coordinates.
    QCOMPARE(w.Panel1->mapTo(&w, QPoint(0, 0)).y(), w.Toolbar->geometry().bottom() + 1);
    QCOMPARE(w.Browser->widget()->height(), 606);
    // Row 37 of a 37-pixel panel is the first row below it, which is where the view has to start.
    QCOMPARE(w.Browser->widget()->mapTo(&w, QPoint(0, 0)).y(), w.Panel1->mapTo(&w, QPoint(0, 37)).y());

    // The window is never narrower than 640 or lower than 350 pixels.
    w.resize(10, 10);
    // The limits are checked on the window with its frame, not on the client area that resize()
    // sets.
    QVERIFY(w.frameGeometry().width() >= 640);
    QVERIFY(w.frameGeometry().height() >= 350);
}

// An empty key sequence in a row means that the item must have no shortcut, so one added by
// accident fails the test too.
void MainWindowTest::menusHaveTheirCaptionsAndShortcuts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Save") << "mnuFileSave"
                          << "&Save" << QKeySequence(Qt::CTRL | Qt::Key_S) << "&File";
    QTest::newRow("Save As") << "mnuFileSaveAs"
                             << "Save &As..." << QKeySequence() << "&File";
    QTest::newRow("Exit") << "mnuFileExit"
                          << "E&xit" << QKeySequence(Qt::ALT | Qt::Key_F4) << "&File";
    QTest::newRow("Highlight") << "mnuOptionsHighlight"
                               << "&Highlight Common Words" << QKeySequence() << "&Options";
    QTest::newRow("Contents") << "mnuHelpContent"
                              << "&Contents..." << QKeySequence(Qt::Key_F1) << "&Help";
    QTest::newRow("Index") << "mnuHelpIndex"
                           << "&Index..." << QKeySequence() << "&Help";
    QTest::newRow("About") << "mnuHelpAbout"
                           << "&About Sonorix" << QKeySequence() << "&Help";
}

void MainWindowTest::menusHaveTheirCaptionsAndShortcuts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, menu);
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    // The lookup goes by object name through all descendants, so renaming an action breaks its row
    // even if the caption stays.
    auto* item = w.findChild<QAction*>(name);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QStringList menus;
    for (QAction* top : w.MainMenu1->actions())
        menus << top->text();
    // Compares the whole menu bar, so an extra, missing or reordered menu fails in every row.
    QCOMPARE(menus, QStringList({"&File", "&Options", "&Help"}));
    bool found = false;
    // Finding the item in the window is not enough: the very same action must also sit in the menu
    // the row names. The flag stays false if no menu has that caption.
    for (QAction* top : w.MainMenu1->actions())
        if (top->text() == menu)
            found = top->menu()->actions().contains(item);
    QVERIFY(found);
    // The highlight option is checkable; the Contents item shows the book.
    QVERIFY(w.mnuOptionsHighlight->isCheckable());
    QVERIFY(!w.mnuHelpContent->icon().isNull());
}

void MainWindowTest::fontsFollowOneRule()
{
    // A desktop with a 14-point font: the controls placed by the pixel stay
    // at 8 points; the menu bar and its menus alike follow the desktop.
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPointSize(14);
    QApplication::setFont(large);
    {
        // The window has to be built after the application font is changed, so that it starts
        // under the large font. The block destroys it before the desktop font is put back.
        ReadyWindow ready;
        TfrmMain& w = *ready.window;
        for (QWidget* fixed : {static_cast<QWidget*>(w.lblWordToFind), static_cast<QWidget*>(w.txtWordToFind),
                               static_cast<QWidget*>(w.btnSearch), static_cast<QWidget*>(w.sbStatus)})
            QCOMPARE(fixed->font().pointSize(), 8);
        QCOMPARE(w.MainMenu1->font().pointSize(), 14);
        // The menus are checked besides the bar, since a bar in the right font does not prove that
        // its menus have it.
        for (QMenu* menu : {w.mnuFile, w.mnuOptions, w.mnuHelp})
            QCOMPARE(menu->font().pointSize(), 14);
        // The label is never cut off.
        QVERIFY(w.lblWordToFind->width() >= w.lblWordToFind->sizeHint().width());
        QVERIFY(w.lblWordToFind->height() >= w.lblWordToFind->fontMetrics().height());
    }
    QApplication::setFont(desktop);
}

// Only a truly empty box turns the button off. A single blank counts as text, because the rule
// does not trim.
void MainWindowTest::searchButtonFollowsTheWordBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << true;
    QTest::newRow("blanks around") << "  time " << true;
    QTest::newRow("word") << "time" << true;
}

void MainWindowTest::searchButtonFollowsTheWordBox()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    // QLineEdit signals a change only when the text differs. Without this first text the "empty"
    // row would set an empty box to empty and check just the initial state, not the button being
    // turned off again.
    w.txtWordToFind->setText(QStringLiteral("x"));
    w.txtWordToFind->setText(text);
    QCOMPARE(w.btnSearch->isEnabled(), enabled);
}

void MainWindowTest::enterWithAnEmptyBoxDoesNothing()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtWordToFind->setFocus();
    QTest::keyClick(w.txtWordToFind, Qt::Key_Return);
    // Alt+S is the mnemonic of the "&Search" button, a second way to start the command besides
    // Enter.
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    // Gives a search started by mistake time to show up before its absence is checked.
    QTest::qWait(300);
    QCOMPARE(w.History.size(), std::size_t{0});
    QVERIFY(w.sbStatus->panelText(0).isEmpty());

    // With a word, Enter runs the Search command.
    QTest::keyClicks(w.txtWordToFind, QStringLiteral("time"));
    QTest::keyClick(w.txtWordToFind, Qt::Key_Return);
    QCOMPARE(w.History.size(), std::size_t{1});
}

void MainWindowTest::searchPanelWidth_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("one letter") << "a";
    QTest::newRow("blanks kept") << "  time ";
    QTest::newRow("long word") << "antidisestablishmentarianism-and-then-some-more-words";
}

void MainWindowTest::searchPanelWidth()
{
    QFETCH(QString, word);
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    searchFor(w, word);
    const QString text = QStringLiteral("Rhyme search for \"%1\"").arg(word);
    QCOMPARE(w.sbStatus->panelText(0), text);
    // The panel takes the text width plus 10, but at least 120: a text 90 pixels wide gives
    // max(120, 100) = 120, one of 300 gives 310.
    QCOMPARE(w.sbStatus->panelWidth(0), std::max(120, w.sbStatus->textWidth(text) + 10));
    // Only the long word passes this limit. Its panel must grow beyond the initial 250, which
    // shows that the width is not capped there.
    if (word.size() > 20)
        QVERIFY(w.sbStatus->panelWidth(0) > 250);
    QCOMPARE(w.sbStatus->panelWidth(1), 100);
    // The history keeps the word as typed, so "  time " is stored with its blanks.
    QCOMPARE(w.History.back().SearchWord, word.toStdString());
}

// The 3 words for "time" are "rhyme", "climb" and "sublime", which share its ending; the idiom
// appears on the page but is not in the count. A known word without rhymes and an unknown word
// both give 0 and the no-result page.
void MainWindowTest::searchEndToEnd_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("resultPage");
    QTest::newRow("rhymes and an idiom") << "time"
                                         << "3 words found." << true;
    QTest::newRow("typed in capitals") << "TIME"
                                       << "3 words found." << true;
    QTest::newRow("in the dictionary, no rhyme") << "orange"
                                                 << "0 words found." << false;
    QTest::newRow("not in the dictionary") << "zzz"
                                           << "0 words found." << false;
}

void MainWindowTest::searchEndToEnd()
{
    QFETCH(QString, word);
    QFETCH(QString, count);
    QFETCH(bool, resultPage);
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    searchFor(w, word);
    QCOMPARE(w.sbStatus->panelText(0), QStringLiteral("Rhyme search for \"%1\"").arg(word));
    QCOMPARE(w.sbStatus->panelText(1), count);
    // The window has a separate page for searches that find nothing, so the row decides which of
    // the two paths must have been opened.
    const std::string shown = resultPage ? w.ResultPagePath : w.NoResultPagePath;
    QCOMPARE(w.Browser->lastNavigatedPath(), shown);
    QVERIFY(waitForPage(w, shown));
    // Once the page is shown, nothing of the search may remain: neither the mark for the program's
    // own load, nor the running state, nor the wait cursor.
    QVERIFY(!w.InternalNavigation);
    QVERIFY(!w.isSearching());
    QVERIFY(!QApplication::overrideCursor());
    if (resultPage) {
        const std::string page = readBytes(w.ResultPagePath);
        // The heading repeats the word as typed, so the row for "TIME" expects capitals here
        // although the lookup ignores case.
        QVERIFY(page.find("<P><B><SPAN>" + word.toStdString() + "</SPAN></B></P>") != std::string::npos);
        QVERIFY(page.find(">sublime</SPAN>") != std::string::npos);
        QVERIFY(page.find("<LI>no rhyme or reason</LI>") != std::string::npos);
        QVERIFY(page.find(w.environment().login.makerAddress) != std::string::npos);
    }
    // The Search command leaves Forward and Last off, Clear on.
    QVERIFY(!w.btnForward->isEnabled() && !w.btnLast->isEnabled() && w.btnClear->isEnabled());
}

void MainWindowTest::wordOutsideTheCharacterSetIsNotSearched()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    // Cyrillic is in the set: it is looked up (and not found).
    searchFor(w, QStringLiteral("время"));
    // A word that is not found is still recorded, so the count of 1 shows that the search really
    // ran.
    QCOMPARE(w.History.size(), std::size_t{1});
    QCOMPARE(w.sbStatus->panelText(0), QStringLiteral("Rhyme search for \"время\""));
    QVERIFY(ready.doubles.dialogs->events.empty());

    searchFor(w, QStringLiteral("zeit\u2603"));
    // The word is refused before anything is recorded: the history still has one entry and the
    // panel still names the earlier search.
    QCOMPARE(w.History.size(), std::size_t{1});
    QCOMPARE(w.sbStatus->panelText(0), QStringLiteral("Rhyme search for \"время\""));
    QCOMPARE(ready.doubles.dialogs->events.size(), std::size_t{1});
    QVERIFY(ready.doubles.dialogs->events[0].starts_with("message: "));
    // The message must contain the offending character itself, so that the user can see what to
    // remove.
    QVERIFY(ready.doubles.dialogs->events[0].find("\u2603") != std::string::npos);
}

void MainWindowTest::highlightToggleIsStoredAtOnceAndStylesTheNextPage()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    QVERIFY(w.mnuOptionsHighlight->isChecked());
    // Nothing is stored yet although the option is on, so on is the default when the key is
    // absent.
    QVERIFY(!storedValue(ready.folder, "Settings/HighlightCommonWords"));
    searchFor(w, QStringLiteral("time"));
    QVERIFY(readBytes(w.ResultPagePath).find("<SPAN CLASS=\"somewhatcommon\">rhyme</SPAN>")
            != std::string::npos);

    // Triggering a checkable action flips its check mark before its handler runs. The option must
    // end up off, so the handler may not flip it a second time.
    w.mnuOptionsHighlight->trigger();  // as the menu does it
    QVERIFY(!w.mnuOptionsHighlight->isChecked());
    // Read from the settings file while the window is still open, which shows that the value is
    // not held back until it closes.
    QCOMPARE(storedValue(ready.folder, "Settings/HighlightCommonWords"), QStringLiteral("0"));
    searchFor(w, QStringLiteral("time"));
    // With highlighting off the same word gets the neutral class "link" in place of
    // "somewhatcommon".
    QVERIFY(readBytes(w.ResultPagePath).find("<SPAN CLASS=\"link\">rhyme</SPAN>") != std::string::npos);

    // A direct call comes without the flip that trigger() makes, and still has to turn the option
    // back on.
    w.mnuOptionsHighlightClick();
    QVERIFY(w.mnuOptionsHighlight->isChecked());
    QCOMPARE(storedValue(ready.folder, "Settings/HighlightCommonWords"), QStringLiteral("1"));
}

void MainWindowTest::searchCommandIsIgnoredWhileASearchRuns()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    // Puts one entry into the history first, so that Back and Clear would have something to act on
    // if they were not ignored.
    searchFor(w, QStringLiteral("orange"));
    bool ranInside = false;
    // The start value differs from the expected empty text, so the later comparison cannot pass
    // unless the timer has run.
    QString countInside = QStringLiteral("unset");
    std::size_t entriesInside = 0;
    // Fires in the search's first message pump: the status text is up, the
    // count is empty and the search is already recorded.
    QTimer::singleShot(0, &w, [&] {
        ranInside = w.isSearching() && w.sbStatus->panelText(0) == "Rhyme search for \"time\"";
        countInside = w.sbStatus->panelText(1);
        entriesInside = w.History.size();
        // Changes the box while the search for "time" is running; the entry and the count checked
        // below must still belong to "time".
        w.txtWordToFind->setText(QStringLiteral("orange"));
        // Each of the three commands would leave a trace if it ran: a third entry, a moved index
        // or an empty history.
        w.btnSearchClick();
        w.btnBackClick();
        w.btnClearClick();
    });
    searchFor(w, QStringLiteral("time"));
    // The timer can fire only while events are processed. If the search stopped doing so before it
    // returned, this would fail rather than let the test pass without trying the commands.
    QVERIFY(ranInside);
    QCOMPARE(countInside, QString());
    QCOMPARE(entriesInside, std::size_t{2});
    QCOMPARE(w.History.size(), std::size_t{2});
    QCOMPARE(w.History[1].SearchWord, std::string("time"));
    // With two entries the index stands at 2, for the newest one, so Back has not moved it.
    QCOMPARE(w.HistoryIndex, 2);
    // "orange" would have left "0 words found." here.
    QCOMPARE(w.sbStatus->panelText(1), QStringLiteral("3 words found."));
}

void MainWindowTest::failingSearchReachesTheErrorBoxAndGivesTheCursorBack()
{
    // A dictionary without the Idioms table: the idiom query fails.
    ProgramFolder folder;
    {
        // ReadyWindow would build its window on the complete dictionary, so this test prepares the
        // folder by hand. The Bd folder must be made here because ProgramFolder creates only what
        // its put methods need.
        std::filesystem::create_directories(folder.file("Bd"));
        testing::createFixtureDatabase(folder.file("Bd/SonorixFREE.fdb"), {{"time", "M AY1 T", 1, 1}}, {});
        Database db;
        db.setDatabaseName(folder.file("Bd/SonorixFREE.fdb"));
        db.open();
        Transaction tr(db);
        Statement st(db, tr);
        st.setStatement({"DROP TABLE Idioms"});
        st.run();
        // Without the commit the table would still be there for the window, which opens the file
        // on its own connection. The block ends the statement, the transaction and the database
        // object, in that order, before the window is built.
        tr.commit();
    }
    // Declared before the window, so it is destroyed after it; the environment refers to this
    // object.
    WindowDoubles doubles;
    TfrmMain w(testEnvironment(folder, doubles));
    // Opening the window raises no error, so the missing table comes to light only when a search
    // queries it.
    QVERIFY(doubles.dialogs->events.empty());
    searchFor(w, QStringLiteral("time"));
    QCOMPARE(doubles.dialogs->events.size(), std::size_t{1});
    const std::string& box = doubles.dialogs->events[0];
    // Looks for the name in upper case, since SQL folds unquoted names: the table dropped as
    // Idioms is reported as IDIOMS.
    QVERIFY2(box.starts_with("error: ") && box.find("IDIOMS") != std::string::npos, box.c_str());
    // The entry stays, the count stays empty, the view is not navigated, and
    // the cursor and the view's policy are back to normal.
    QCOMPARE(w.History.size(), std::size_t{1});
    QVERIFY(w.sbStatus->panelText(1).isEmpty());
    QVERIFY(w.Browser->lastNavigatedPath().empty());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!w.InternalNavigation);
    QVERIFY(!w.isSearching());
    // The page was still written, with its footer.
    QVERIFY(readBytes(w.ResultPagePath).find("</BODY></HTML>") != std::string::npos);
}

SONORIX_WINDOW_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
