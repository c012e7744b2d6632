// Start-up and shutdown: the file locations, the database location steps
// with their exact messages on real database files, the close at first
// activation, and the steps at destruction.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "shell/main/desktop_shell_opener.h"
#include "shell/main/status_panels.h"
#include "tests/kit/files.h"

#include <QAction>
#include <QProcess>

#include <filesystem>

using namespace sonorix;
using namespace sonorix::testing;

namespace {

// Builds the main window on temporary program folders and compares what start-up and destruction
// leave behind: the recorded dialog events, the stored database location and the state of the
// connection. Start-up runs inside the window's constructor, so a test must place its files,
// settings and dialog answers before it builds the window. The event lists are compared whole, so
// an extra, missing or reordered message fails a test. The message texts and helpers below are
// shared by the expected lists.
const std::string kNotFound =
    "information: The Sonorix database could not be found.  Please make sure that the file "
    "Sonorix.fdb is on the hard disk, or insert the CD-ROM containing this file, and then select "
    "the file location from the following dialog box.";

// The path goes in unchanged, so callers pass the full path of the picked file. The leading word
// is the kind of message as the dialog double records it, which means a right text shown as the
// wrong kind also fails.
std::string confirmation(const std::string& path)
{
    return "information: Sonorix has opened the database file " + path
           + ".  The next time you start Sonorix, it will look for the database file in the same "
             "location.";
}

std::string unableToOpen(const std::string& path)
{
    return "message: Error: Unable to open file " + path;
}

const std::string kNotActive = "error: Transaction is not active.";

// An empty optional means that nothing is stored, which differs from a stored empty text. The
// failure tests rely on this when they check that no location was written.
std::optional<std::string> storedDatabase(const ProgramFolder& folder)
{
    const auto value = storedValue(folder, "Settings/DatabaseName");
    return value ? std::optional<std::string>(value->toStdString()) : std::nullopt;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration. The slot ending in `_data` is
// no test of its own: it supplies the rows for the slot of the same name without that ending.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void fileLocationsFollowTheProgramFolder();
    void firstStartOpensTheFileInBdSilently();
    void storedFileGoneOpensTheSecondDefault();
    void noFileAnywherePickedFileIsStoredAndConfirmed();
    void cancelledDialogFailsAndClosesAtFirstActivation();
    void fileThatIsNotADatabaseFailsWithoutTheDialog();
    void badStoredLocation_data();
    void badStoredLocation();
    void destructionDropsTheScratchRowsAndClosesTheFile();
    void programsTheWindowStartsGetTheUsersEnvironment();
};

void StartupTest::fileLocationsFollowTheProgramFolder()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    // The file name is appended without a separator, so the folder's path must end in one. The two
    // pages are held as full paths, the style sheet as a bare name.
    QCOMPARE(w.ResultPagePath, ready.folder.path() + "SonorixFREE.html");
    QCOMPARE(w.StyleSheetName, std::string("SonorixFREE.css"));
    QCOMPARE(w.NoResultPagePath, ready.folder.path() + "noresult.html");
    QVERIFY(w.History.empty());
    QCOMPARE(w.HistoryIndex, 0);
    QVERIFY(!w.ReplayingHistory && !w.AllowAllNavigation && !w.InternalNavigation);
    QVERIFY(w.SettingsStore);

    // The highlight flag is read at start.
    ProgramFolder folder;
    folder.putDictionary("Bd/SonorixFREE.fdb");
    // Must come before the window is built: the first window in this test has already read its
    // settings, which is why a second one is needed.
    storeValue(folder, "Settings/HighlightCommonWords", "0");
    WindowDoubles doubles;
    TfrmMain off(testEnvironment(folder, doubles));
    QVERIFY(!off.mnuOptionsHighlight->isChecked());
}

void StartupTest::firstStartOpensTheFileInBdSilently()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    QVERIFY(ready.doubles.dialogs->events.empty());
    QVERIFY(w.Db.isOpen());
    QVERIFY(!w.CloseOnActivate);
    // A location found by default is also written to the settings, and the connection uses that
    // same path.
    QCOMPARE(storedDatabase(ready.folder), ready.folder.file("Bd/SonorixFREE.fdb"));
    QCOMPARE(w.Db.databaseName(), ready.folder.file("Bd/SonorixFREE.fdb"));
}

void StartupTest::storedFileGoneOpensTheSecondDefault()
{
    ProgramFolder folder;
    const std::string second = folder.putDictionary("DB/SonorixFREE.fdb");
    // No file is ever created at this path, and the `Bd` folder gets none either. Start-up has to
    // pass over both, open the file under `DB` and replace the outdated setting with its path.
    storeValue(folder, "Settings/DatabaseName", QString::fromStdString(folder.file("moved/old.fdb")));
    WindowDoubles doubles;
    TfrmMain w(testEnvironment(folder, doubles));
    QVERIFY(doubles.dialogs->events.empty());
    QVERIFY(w.Db.isOpen());
    QCOMPARE(storedDatabase(folder), second);
}

void StartupTest::noFileAnywherePickedFileIsStoredAndConfirmed()
{
    ProgramFolder folder;
    const std::string picked = folder.putDictionary("elsewhere/words.fdb");
    WindowDoubles doubles;
    // Queued before the window exists, because the dialog is asked for during construction.
    doubles.dialogs->answers.push_back(picked);
    {
        TfrmMain w(testEnvironment(folder, doubles));
        QCOMPARE(doubles.dialogs->events,
                 (std::vector<std::string>{kNotFound, "open", confirmation(picked)}));
        const FileDialogSettings& shown = doubles.dialogs->shownDialogs.at(0);
        QCOMPARE(shown.initialDir, folder.path() + "DB");
        QCOMPARE(shown.fileName, std::string("Sonorix.fdb"));
        QCOMPARE(shown.filter, std::string("Sonorix Database (*.fdb)|*.fdb|All Files (*.*)|*.*"));
        QCOMPARE(shown.filterIndex, 1);
        QCOMPARE(shown.defaultExt, std::string("dat"));
        QVERIFY(shown.title.empty());
        QVERIFY(w.Db.isOpen());
        QVERIFY(!w.CloseOnActivate);
        QCOMPARE(storedDatabase(folder), picked);
    }
    // The next start opens it without a word.
    WindowDoubles again;
    // The first window is gone by now, so this one depends on what the settings kept. Its doubles
    // are new: their list starts empty and no answer is queued.
    TfrmMain next(testEnvironment(folder, again));
    QVERIFY(again.dialogs->events.empty());
    QVERIFY(next.Db.isOpen());
}

void StartupTest::cancelledDialogFailsAndClosesAtFirstActivation()
{
    ProgramFolder folder;
    WindowDoubles doubles;
    // Held by pointer so that the test can destroy the window at a chosen moment and then read the
    // doubles, which outlive it.
    auto w = std::make_unique<TfrmMain>(testEnvironment(folder, doubles));
    const std::string second = folder.file("DB/SonorixFREE.fdb");
    // With no answer queued the dialog counts as cancelled. Start-up then still tries the second
    // default location, so the failure names a file under `DB` that was never there.
    QCOMPARE(doubles.dialogs->events,
             (std::vector<std::string>{kNotFound, "open", unableToOpen(second), kNotActive}));
    // The constructor only raises this flag; the window closes later, once it is shown and
    // activated.
    QVERIFY(w->CloseOnActivate);
    QVERIFY(!storedDatabase(folder));

    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000));
    // The automatic close stored the placement.
    QCOMPARE(storedValue(folder, "Form State/Main/Form Maximized"), QStringLiteral("0"));
    QVERIFY(storedValue(folder, "Form State/Main/Height"));

    w.reset();
    // The list is compared from the beginning again: the four start-up entries stay, and one more
    // inactive transaction error has joined them by the time the window is gone.
    QCOMPARE(doubles.dialogs->events,
             (std::vector<std::string>{kNotFound, "open", unableToOpen(second), kNotActive, kNotActive}));
    QVERIFY(!storedDatabase(folder));
}

void StartupTest::fileThatIsNotADatabaseFailsWithoutTheDialog()
{
    ProgramFolder folder;
    // A file that exists but holds no database. Its being there is enough to keep the dialog away,
    // so the expected list has neither the "not found" text nor "open".
    const std::string bad = folder.putFile("Bd/SonorixFREE.fdb", std::string(20000, 'x'));
    WindowDoubles doubles;
    TfrmMain w(testEnvironment(folder, doubles));
    QCOMPARE(doubles.dialogs->events, (std::vector<std::string>{unableToOpen(bad), kNotActive}));
    QVERIFY(w.CloseOnActivate);
    QVERIFY(!storedDatabase(folder));
    // The failed attempt must leave the user's file byte for byte as it was.
    QCOMPARE(readBytes(bad), std::string(20000, 'x'));
}

void StartupTest::badStoredLocation_data()
{
    // What `DatabaseName` holds; the messages follow from whether a file
    // is there.
    QTest::addColumn<QString>("stored");
    // True where the stored path names an existing regular file. That alone decides between the
    // two expected lists, however unusable the content is.
    QTest::addColumn<bool>("isFile");
    QTest::newRow("garbage text") << QStringLiteral("\x01:*?<>|\"") << false;
    // `<folder>` stands for the program folder's path, which is known only once the test itself
    // has created the folder for its row.
    QTest::newRow("a folder") << QStringLiteral("<folder>") << false;
    QTest::newRow("below a file") << QStringLiteral("<folder>noresult.html/x.fdb") << false;
    QTest::newRow("an empty file") << QStringLiteral("<folder>empty.fdb") << true;
    QTest::newRow("a cut database") << QStringLiteral("<folder>cut.fdb") << true;
    QTest::newRow("a help page") << QStringLiteral("<folder>noresult.html") << true;
}

void StartupTest::badStoredLocation()
{
    QFETCH(QString, stored);
    QFETCH(bool, isFile);
    ProgramFolder folder;
    folder.putFile("empty.fdb", "");
    folder.putFile("cut.fdb", readBytes(fixtureDictionaryFile()).substr(0, 5000));
    // Replaced before the value is stored and before the expected messages are built, since all of
    // them need the real path.
    stored.replace(QStringLiteral("<folder>"), QString::fromStdString(folder.path()));
    storeValue(folder, "Settings/DatabaseName", stored);
    WindowDoubles doubles;
    TfrmMain w(testEnvironment(folder, doubles));
    const std::vector<std::string> expected =
        isFile ? std::vector<std::string>{unableToOpen(stored.toStdString()), kNotActive}
               : std::vector<std::string>{kNotFound, "open", unableToOpen(folder.file("DB/SonorixFREE.fdb")),
                                          kNotActive};
    // Two outcomes: "an empty file" gives two events and names the stored path, while "a folder"
    // gives four, through the cancelled dialog, and names the file under `DB`.
    QCOMPARE(doubles.dialogs->events, expected);
    QVERIFY(w.CloseOnActivate);
    // A failed start keeps the stored value, even an unusable one.
    QCOMPARE(storedValue(folder, "Settings/DatabaseName"), stored);
}

void StartupTest::destructionDropsTheScratchRowsAndClosesTheFile()
{
    ProgramFolder folder;
    const std::string file = folder.putDictionary("Bd/SonorixFREE.fdb");
    {
        WindowDoubles doubles;
        TfrmMain w(testEnvironment(folder, doubles));
        // Gives the window a result to clean up; without a search, an empty table at the end would
        // prove little.
        searchFor(w, QStringLiteral("time"));
        QCOMPARE(w.sbStatus->panelText(1), QStringLiteral("3 words found."));
        // Called directly so that its effects can be read while the object still exists. The
        // destructor runs afterwards, at the end of the block, and must cope with the steps
        // already done.
        w.FormDestroy();
        QVERIFY(!w.SettingsStore);
        QVERIFY(w.History.empty());
        QVERIFY(doubles.dialogs->events.empty());
    }
    // The file is free again: another connection opens it and finds the
    // scratch table empty.
    Database db;
    db.setDatabaseName(file);
    db.open();
    Transaction tr(db);
    Statement st(db, tr);
    st.setStatement({"SELECT COUNT(*) AS N FROM TimeRhymes"});
    st.query();
    QCOMPARE(st.readInteger("N"), 0);
    // The statement is closed before the commit, as it works inside that transaction.
    st.close();
    tr.commit();
}

SONORIX_WINDOW_TEST_MAIN(StartupTest)
#include "startup_test.moc"

// "No OpenGL" is for our own views: a program the window starts (what a
// link opens) does not inherit it, nor our engine switches, and the window
// still shows pages.
void StartupTest::programsTheWindowStartsGetTheUsersEnvironment()
{
    ReadyWindow ready;
    QProcess env;
    env.start(QStringLiteral("env"), {});
    QVERIFY(env.waitForFinished(5000));
    const QString seen = QString::fromLocal8Bit(env.readAllStandardOutput());
    // The equals sign ties the match to an assignment in the output of `env`, not to a mere
    // mention of the name.
    QVERIFY(!seen.contains(QStringLiteral("QT_XCB_GL_INTEGRATION=")));

    // Nor our web engine switches: a link opened from the window reaches
    // the URL handler, as one argument, with the user's own.
    TempFolder folder;
    const auto handler = folder.path() / "url-handler";
    const auto seenByHandler = folder.path() / "seen";
    // The script writes to a `.part` file and then renames it, so the wait below cannot see a
    // half-written result. `${...-unset}` prints "unset" for a missing variable but an empty line
    // for an empty one.
    writeFile(handler, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"${QTWEBENGINE_CHROMIUM_FLAGS-unset}\" > \""
                           + seenByHandler.string() + ".part\"\nmv \"" + seenByHandler.string() + ".part\" \""
                           + seenByHandler.string() + "\"\n");
    // The handler is started as a program, so it needs the execute permission.
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    DesktopShellOpener opener(QString::fromStdString(handler.string()));
    QVERIFY(opener.openAddress("https://example.org/a b?q=\"x\";$(true)"));
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(seenByHandler), 5000);
    const QStringList lines = QString::fromStdString(readFile(seenByHandler)).split(QLatin1Char('\n'));
    // The space becomes `%20` and the quotes `%22`, while `;$(true)` arrives literally. Had a
    // shell split or expanded the address, the first line would be shorter or changed.
    QCOMPARE(lines.value(0), QStringLiteral("https://example.org/a%20b?q=%22x%22;$(true)"));
    // The switch is present in this process, so its absence from the handler's line shows that it
    // was removed for the child.
    QVERIFY(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--enable-low-end-device-mode"));
    QVERIFY2(!lines.value(1).contains(QStringLiteral("--enable-low-end-device-mode")),
             qPrintable(lines.value(1)));

    TfrmMain& w = *ready.window;
    searchFor(w, QStringLiteral("time"));
    QVERIFY(waitForPage(w, w.ResultPagePath));
}
