// Settings files that hold garbage, values of the wrong type or of absurd
// size: the window starts with the defaults, without a message, and the
// next close writes a file that reads back. A stored placement off every
// screen comes back onto the primary screen; one partly off it stays.

#include "engine/engine_environment.h"
#include "platform/user_dictionary_copy.h"
#include "platform/user_folders.h"
#include "shell/main/frm_main.h"
#include "shell/main/ini_settings_store.h"
#include "shell/main/main_window_environment.h"
#include "shell/main/placement_on_screen.h"
#include "shell/main/user_dialogs.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace sonorix;
using namespace sonorix::testing;

namespace {

// Tests how the main window takes damaged settings files and stored placements, and checks the
// placement arithmetic by itself. A Setup holds a small dictionary and a settings file in a
// temporary folder; a test writes the file first and then builds a TfrmMain on it. The window's
// boxes go to a RecordingDialogs, which keeps their text in a list that the test compares, so no
// box waits for a click. The placement rules, the size bound and the data folder are tested by
// direct calls, without a window.
class RecordingDialogs : public UserDialogs {
public:
    void showMessage(const std::string& text) override { events.push_back("message: " + text); }
    void showInformation(const std::string& text) override { events.push_back("information: " + text); }
    void showError(const std::string& text) override { events.push_back("error: " + text); }
    // False answers as a cancelled dialog would; nothing is added to the events.
    bool executeOpen(FileDialogSettings&) override { return false; }
    bool executeSave(FileDialogSettings&) override { return false; }
    // Converted to Qt strings so that QCOMPARE can print the recorded texts when a comparison
    // fails.
    QStringList eventList() const
    {
        QStringList list;
        for (const auto& event : events)
            list << QString::fromStdString(event);
        return list;
    }
    std::vector<std::string> events;
};

// A program folder with a small dictionary, and its settings file.
struct Setup {
    // Must stay the first member: the initialiser of `settings` and the constructor body both use
    // it, and being destroyed last it outlives the other members.
    TempFolder folder;
    // Shared by every window built from this Setup, so events of a first and a second window add
    // up in one list.
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    QString settings = QString::fromStdString(folder.file("settings.ini"));

    Setup()
    {
        std::filesystem::create_directories(folder.path() / "Bd");
        createFixtureDatabase(folder.file("Bd/SonorixFREE.fdb"),
                              {{"time", "M AY1 T", 1, 2}, {"rhyme", "M AY1 R", 1, 3}}, {});
    }
    // The file is closed when this returns, so the bytes are on disk before a window opens it.
    // Call it before window().
    void writeSettings(const QByteArray& bytes) const
    {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::unique_ptr<TfrmMain> window()
    {
        MainWindowEnvironment environment;
        // The trailing slash is needed because the program path below is made by plain appending.
        environment.programFolder = folder.path().string() + "/";
        environment.programPath = environment.programFolder + "sonorix";
        // The lambda holds its own copy of the path, so the window can call it without reaching
        // back into this Setup.
        environment.makeSettingsStore = [file = settings] {
            return std::make_unique<IniSettingsStore>(file);
        };
        environment.dialogs = dialogs;
        return std::make_unique<TfrmMain>(std::move(environment));
    }
};

QRect primaryGeometry()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Enough of the window lies on the primary screen to be reached.
bool onPrimaryScreen(const QRect& outer)
{
    // A window smaller than the required minimum only has to be visible in full, hence the
    // std::min. With no overlap the intersection has width 0, and a window of real size fails.
    const QRect shown = primaryGeometry().intersected(outer);
    return shown.width() >= std::min(kMinimumVisibleWidth, outer.width())
           && shown.height() >= std::min(kMinimumVisibleHeight, outer.height());
}

// Gives the same bytes on every run, so a failure can be repeated. The state wraps modulo 2^32 by
// unsigned arithmetic.
QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    std::uint32_t state = 99;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte, since the low bits of such a generator repeat after a few steps. The
        // first state is 99 * 1664525 + 1013904223 = 1178692198, whose top byte is 70, the letter
        // F.
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace

// Qt Test runs the private slots in the order declared. A slot with the suffix _data fills a
// table, and the slot of the same name without it runs once for each row.
class SettingsFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void damagedFileGivesTheDefaults_data();
    void damagedFileGivesTheDefaults();
    void placementComesBackOntoAScreen_data();
    void placementComesBackOntoAScreen();
    void placementRules_data();
    void placementRules();
    void storedSizeIsBoundedByTheDesktop();
    void bothProgramsShareOneDataFolder();
};

void SettingsFaultsTest::damagedFileGivesTheDefaults_data()
{
    QTest::addColumn<QByteArray>("contents");
    // True makes the test look for the original bytes in a second file; false only skips that
    // check and does not prove that no such file was made.
    QTest::addColumn<bool>("setAside");  // the file does not read as INI at all
    QTest::newRow("random bytes") << noise(4000) << true;
    QTest::newRow("zero bytes") << QByteArray(3000, '\0') << true;
    // Each line is well-formed INI and only the values have unsuitable types, so the file is read
    // and the defaults must come from value handling.
    QTest::newRow("wrong types") << QByteArray("[Settings]\n"
                                               "HighlightCommonWords=@Rect(1 2 3 4)\n"
                                               "[Form%20State]\n"
                                               "Main\\Form%20Maximized=@Size(7 8)\n"
                                               "Main\\Top=@ByteArray(\\0\\x1\\x2)\n"
                                               "Main\\Left=1, 2, 3\n"
                                               "Main\\Width=@Variant(\\0\\0\\0\\f\\xff\\xff\\xff\\xf0)\n"
                                               "Main\\Height=@Point(5 6)\n")
                                 << false;
    // The numbers exceed the 32-bit limit of 2147483647. 0x280 and 4e2 would be 640 and 400 to a
    // reader of hexadecimal or exponents, but are not plain decimal integers.
    QTest::newRow("words and beyond 32 bits")
        << QByteArray("[Settings]\nHighlightCommonWords=yes\n"
                      "[Form%20State]\nMain\\Form%20Maximized=maybe\nMain\\Top=99999999999999\n"
                      "Main\\Left=-99999999999999\nMain\\Width=0x280\nMain\\Height=4e2\n")
        << false;
    // The last line breaks off before its equals sign, so the file counts as unreadable although
    // Top=1 before it is complete.
    QTest::newRow("half a file") << QByteArray("[Form%20State]\nMain\\Top=1\nMain\\Wid") << true;
}

void SettingsFaultsTest::damagedFileGivesTheDefaults()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, setAside);
    Setup setup;
    setup.writeSettings(contents);
    {
        // The inner block destroys this window before the file is examined, so the checks below
        // see its finished output and not a file still in use.
        auto w = setup.window();
        // Joined into one string so that a failure prints the text of the unexpected messages.
        QCOMPARE(setup.dialogs->eventList().join(u'|'), QString());
        QVERIFY(w->Db.isOpen());
        QVERIFY(!w->CloseOnActivate);
        QVERIFY(w->mnuOptionsHighlight->isChecked());
        QVERIFY(!(w->windowState() & Qt::WindowMaximized));
        QVERIFY2(onPrimaryScreen(w->frameGeometry()), "the window is off the screen");
        w->show();
        w->close();
    }
    if (setAside) {
        // The damaged original is kept beside the settings file under an added suffix, and must
        // match byte for byte.
        QFile aside(setup.settings + QStringLiteral(".damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), contents);
    }
    // What the window wrote reads back, and the next start uses it.
    QSettings written(setup.settings, QSettings::IniFormat);
    // Checked before the values, because a file that fails to parse would also yield zeros and
    // empty strings below.
    QCOMPARE(written.status(), QSettings::NoError);
    QCOMPARE(written.value("Settings/DatabaseName").toString(),
             QString::fromStdString(setup.folder.file("Bd/SonorixFREE.fdb")));
    const QRect stored(
        written.value("Form State/Main/Left").toInt(), written.value("Form State/Main/Top").toInt(),
        written.value("Form State/Main/Width").toInt(), written.value("Form State/Main/Height").toInt());
    QVERIFY2(onPrimaryScreen(stored), "the stored placement is off the screen");
    auto next = setup.window();
    // The list still holds the first window's events, so this covers both starts and the close
    // between them.
    QCOMPARE(setup.dialogs->eventList(), QStringList());
    QCOMPARE(next->frameGeometry().topLeft(), stored.topLeft());
}

void SettingsFaultsTest::placementComesBackOntoAScreen_data()
{
    // Rows are built from the real screen, since its size depends on the machine or the Qt
    // platform plug-in running the test.
    const QRect screen = primaryGeometry();
    QTest::addColumn<QPoint>("stored");  // left, top
    QTest::addColumn<QSize>("size");     // width, height stored
    QTest::addColumn<QString>("where");  // "kept", "centred" or "inside" (moved the least)
    QTest::newRow("far right and below") << QPoint(100000, 100000) << QSize(660, 400) << "centred";
    QTest::newRow("a screen to the left, gone") << QPoint(-3000, 40) << QSize(660, 400) << "centred";
    // QRect::right() is the last column inside the screen, so this leaves 21 columns showing, too
    // few to count as reachable.
    QTest::newRow("just past the right edge")
        << QPoint(screen.right() - 20, 40) << QSize(660, 400) << "centred";
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. Adding
    // the window's width to the left value would overflow 32 bits.
    QTest::newRow("the extremes") << QPoint(2147483647, -2147483647 - 1) << QSize(660, 400) << "centred";
    QTest::newRow("absurd size") << QPoint(10, 10) << QSize(2147483647, 2147483647) << "inside";
    QTest::newRow("partly left and above") << QPoint(-200, -100) << QSize(660, 400) << "inside";
    // One column more than the minimum shows here, so the window is moved just far enough to fit
    // instead of being centred.
    QTest::newRow("a strip at the right edge")
        << QPoint(screen.right() - kMinimumVisibleWidth, 40) << QSize(660, 400) << "inside";
    QTest::newRow("on the screen") << QPoint(20, 30) << QSize(660, 400) << "kept";
}

void SettingsFaultsTest::placementComesBackOntoAScreen()
{
    QFETCH(QPoint, stored);
    QFETCH(QSize, size);
    QFETCH(QString, where);
    Setup setup;
    // The %20 is itself a place marker to QString::arg. Each call replaces the lowest number left,
    // so the four calls use up %1 to %4 and leave it alone; a fifth call would overwrite it and
    // break the section name.
    setup.writeSettings(QStringLiteral("[Form%20State]\nMain\\Left=%1\nMain\\Top=%2\n"
                                       "Main\\Width=%3\nMain\\Height=%4\n")
                            .arg(stored.x())
                            .arg(stored.y())
                            .arg(size.width())
                            .arg(size.height())
                            .toLatin1());
    auto w = setup.window();
    const QRect outer = w->frameGeometry();
    const QRect desktop = primaryGeometry();
    // Also guards the std::clamp calls below, whose upper bound must not be less than 0: a window
    // inside the screen is no wider or taller than it.
    QVERIFY2(desktop.contains(outer), "the window is not inside the screen");
    if (where == "kept") {
        QCOMPARE(outer.topLeft(), stored);
    } else if (where == "centred") {
        // Each half is rounded down before subtracting. For a screen 800 wide and a window 651
        // wide that is 400 - 325 = 75, while (800 - 651) / 2 would give 74.
        QCOMPARE(outer.left(), desktop.width() / 2 - outer.width() / 2);
        QCOMPARE(outer.top(), desktop.height() / 2 - outer.height() / 2);
    } else {
        // The least move that fits: a stored left of -200 becomes 0. Like the centred case, this
        // measures from 0 and so expects the primary screen's origin at 0,0.
        QCOMPARE(outer.left(), std::clamp(stored.x(), 0, desktop.width() - outer.width()));
        QCOMPARE(outer.top(), std::clamp(stored.y(), 0, desktop.height() - outer.height()));
    }
}

void SettingsFaultsTest::placementRules_data()
{
    // Work areas, the primary first; the window's wanted corner and size;
    // where it ends. The window is never smaller than 640 x 350.
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    // Two screens side by side, the primary on the right with a 28-pixel
    // panel along its top.
    const QRect primary(1024, 28, 1280, 996);
    const QList<QRect> two{primary, QRect(0, 0, 1024, 768)};
    const QSize window(660, 400);
    // Works out to left 1334 and top 326: the middle of the work area, not of the whole screen, so
    // the panel shifts it down.
    const QRect centred(1024 + 640 - 330, 28 + 498 - 200, 660, 400);
    QTest::newRow("on the primary") << two << QPoint(1100, 50) << window << QRect(1100, 50, 660, 400);
    QTest::newRow("on the other screen") << two << QPoint(10, 10) << window << QRect(10, 10, 660, 400);
    // The window spans 800 to 1460, with 224 columns on the left screen and 436 on the primary, so
    // the primary takes it and its left edge moves to 1024.
    QTest::newRow("mostly on the primary") << two << QPoint(800, 40) << window << QRect(1024, 40, 660, 400);
    // Here 524 columns lie on the left screen and 136 on the primary, so it ends against the left
    // screen's right edge: 1024 - 660 = 364.
    QTest::newRow("mostly on the other") << two << QPoint(500, 40) << window << QRect(364, 40, 660, 400);
    QTest::newRow("under the panel") << two << QPoint(1100, 0) << window << QRect(1100, 28, 660, 400);
    // The left screen ends at 768 and the primary begins at column 1024, so this corner lies in
    // the gap and touches neither.
    QTest::newRow("below the shorter screen") << two << QPoint(10, 800) << window << centred;
    QTest::newRow("left of all screens") << two << QPoint(-700, 10) << window << centred;
    // The primary ends at column 2304. This row and the next pin the limit: 99 columns are lost
    // and get centred, 100 are enough to slide the window back to 1644.
    QTest::newRow("99 pixels showing") << two << QPoint(2304 - 99, 40) << window << centred;
    QTest::newRow("100 pixels showing")
        << two << QPoint(2304 - 100, 40) << window << QRect(2304 - 660, 40, 660, 400);
    QTest::newRow("the 32-bit corner") << two << QPoint(2147483647, 2147483647) << window << centred;
    QTest::newRow("taller than the work area")
        << two << QPoint(1100, 10) << QSize(660, 1024) << QRect(1100, 28, 660, 996);
    QTest::newRow("below the minimum")
        << two << QPoint(1100, 50) << QSize(100, 100) << QRect(1100, 50, 640, 350);
    // Placements stored at 1x, restored at a larger scale: a 1280 x 1024
    // screen is 731 x 585 at 1.75x and 640 x 512 at 2x.
    QTest::newRow("1.75x, stored at 1x") << QList<QRect>{QRect(0, 0, 731, 585)} << QPoint(562, 277)
                                         << QSize(1116, 998) << QRect(0, 0, 731, 585);
    QTest::newRow("2x, the initial window centred")
        << QList<QRect>{QRect(0, 0, 640, 512)} << QPoint(320 - 326, 256 - 385) << QSize(652, 770)
        << QRect(0, 0, 640, 512);
    // The minimum size wins over the area: the window stays 640 x 350 in a 600 x 300 area, held at
    // the top left corner, and overhangs by 40 and 50 pixels.
    QTest::newRow("2x, less room than the minimum")
        << QList<QRect>{QRect(0, 24, 600, 300)} << QPoint(-50, 200) << QSize(652, 770)
        << QRect(0, 24, 640, 350);
    // A laptop: 1366 x 768 with a 40-pixel panel along the bottom.
    QTest::newRow("laptop, the initial window centred")
        << QList<QRect>{QRect(0, 0, 1366, 728)} << QPoint(683 - 326, 384 - 385) << QSize(652, 770)
        << QRect(357, 0, 652, 728);
    QTest::newRow("laptop, partly left and above") << QList<QRect>{QRect(0, 0, 1366, 728)} << QPoint(-35, -20)
                                                   << QSize(700, 500) << QRect(0, 0, 700, 500);
}

void SettingsFaultsTest::placementRules()
{
    QFETCH(QList<QRect>, areas);
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    // The areas are passed in, so layouts that the test machine does not have can be checked; the
    // first one serves as the primary.
    QCOMPARE(placementOnScreens(topLeft, size, areas, areas.front(), QSize(640, 350)), expected);
}

void SettingsFaultsTest::storedSizeIsBoundedByTheDesktop()
{
    const QRect desktop = QRect(0, 0, 1024, 768).united(QRect(1024, 0, 1280, 1024));
    // Width and height are capped separately by the union of both screens, 2304 x 1024.
    QCOMPARE(boundedOuterSize({4000, 9000}, desktop), QSize(2304, 1024));
    // A negative width passes through unchanged, and the height beside it is kept.
    QCOMPARE(boundedOuterSize({-1, 500}, desktop), QSize(-1, 500));
}

void SettingsFaultsTest::bothProgramsShareOneDataFolder()
{
    // The desktop program finds the data folder through Qt, the companion
    // without it; a read-only dictionary is copied once for both.
    TempFolder data;
    // Set before either function is called, so that both look up the folder under the same
    // variable.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
    // Appending an empty path adds the trailing separator that the dataFolder string carries.
    QCOMPARE(defaultEnvironment().dataFolder, (userDataFolder() / "").string());
    qunsetenv("XDG_DATA_HOME");
}

int main(int argc, char* argv[])
{
    // Keep this ahead of the QApplication, the same order as in the window probe.
    prepareEngineEnvironment();
    QApplication application(argc, argv);
    // The tests close their windows themselves; by default, closing the last one would ask the
    // application to quit while tests are still to run.
    QApplication::setQuitOnLastWindowClosed(false);
    SettingsFaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "settings_faults_test.moc"
