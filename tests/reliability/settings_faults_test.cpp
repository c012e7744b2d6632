// Settings files that hold garbage, values of the wrong type or of absurd
// size: the window starts with the defaults, without a message, and the
// next close writes a file that reads back. A stored placement off every
// screen comes back onto the primary screen; one partly off it stays.

#include "engine/engine_environment.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"
#include "shell/main/frm_main.h"
#include "shell/main/ini_settings_store.h"
#include "shell/main/placement_on_screen.h"
#include "shell/main/main_window_environment.h"
#include "platform/user_folders.h"
#include "shell/main/user_dialogs.h"
#include "platform/user_dictionary_copy.h"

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

class RecordingDialogs : public UserDialogs {
public:
    void showMessage(const std::string& text) override { events.push_back("message: " + text); }
    void showInformation(const std::string& text) override { events.push_back("information: " + text); }
    void showError(const std::string& text) override { events.push_back("error: " + text); }
    bool executeOpen(FileDialogSettings&) override { return false; }
    bool executeSave(FileDialogSettings&) override { return false; }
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
    TempFolder folder;
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    QString settings = QString::fromStdString(folder.file("settings.ini"));

    Setup()
    {
        std::filesystem::create_directories(folder.path() / "Bd");
        createFixtureDatabase(folder.file("Bd/SonorixFREE.fdb"),
                              {{"time", "M AY1 T", 1, 2}, {"rhyme", "M AY1 R", 1, 3}}, {});
    }
    void writeSettings(const QByteArray& bytes) const
    {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::unique_ptr<TfrmMain> window()
    {
        MainWindowEnvironment environment;
        environment.programFolder = folder.path().string() + "/";
        environment.programPath = environment.programFolder + "sonorix";
        environment.makeSettingsStore = [file = settings] { return std::make_unique<IniSettingsStore>(file); };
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
    const QRect shown = primaryGeometry().intersected(outer);
    return shown.width() >= std::min(kMinimumVisibleWidth, outer.width())
        && shown.height() >= std::min(kMinimumVisibleHeight, outer.height());
}

QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    std::uint32_t state = 99;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace

class SettingsFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void damagedFileGivesTheDefaults_data();
    void damagedFileGivesTheDefaults();
    void placementComesBackOntoAScreen_data();
    void placementComesBackOntoAScreen();
    void placementRules_data();
    void placementRules();
    void bothProgramsShareOneDataFolder();
};

void SettingsFaultsTest::damagedFileGivesTheDefaults_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("setAside");  // the file does not read as INI at all
    QTest::newRow("random bytes") << noise(4000) << true;
    QTest::newRow("zero bytes") << QByteArray(3000, '\0') << true;
    QTest::newRow("wrong types") << QByteArray(
        "[Settings]\n"
        "HighlightCommonWords=@Rect(1 2 3 4)\n"
        "[Form%20State]\n"
        "Main\\Form%20Maximized=@Size(7 8)\n"
        "Main\\Top=@ByteArray(\\0\\x1\\x2)\n"
        "Main\\Left=1, 2, 3\n"
        "Main\\Width=@Variant(\\0\\0\\0\\f\\xff\\xff\\xff\\xf0)\n"
        "Main\\Height=@Point(5 6)\n") << false;
    QTest::newRow("words and beyond 32 bits") << QByteArray(
        "[Settings]\nHighlightCommonWords=yes\n"
        "[Form%20State]\nMain\\Form%20Maximized=maybe\nMain\\Top=99999999999999\n"
        "Main\\Left=-99999999999999\nMain\\Width=0x280\nMain\\Height=4e2\n") << false;
    QTest::newRow("half a file") << QByteArray("[Form%20State]\nMain\\Top=1\nMain\\Wid") << true;
}

void SettingsFaultsTest::damagedFileGivesTheDefaults()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, setAside);
    Setup setup;
    setup.writeSettings(contents);
    {
        auto w = setup.window();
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
        QFile aside(setup.settings + QStringLiteral(".damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), contents);
    }
    // What the window wrote reads back, and the next start uses it.
    QSettings written(setup.settings, QSettings::IniFormat);
    QCOMPARE(written.status(), QSettings::NoError);
    QCOMPARE(written.value("Settings/DatabaseName").toString(),
             QString::fromStdString(setup.folder.file("Bd/SonorixFREE.fdb")));
    const QRect stored(written.value("Form State/Main/Left").toInt(),
                       written.value("Form State/Main/Top").toInt(),
                       written.value("Form State/Main/Width").toInt(),
                       written.value("Form State/Main/Height").toInt());
    QVERIFY2(onPrimaryScreen(stored), "the stored placement is off the screen");
    auto next = setup.window();
    QCOMPARE(setup.dialogs->eventList(), QStringList());
    QCOMPARE(next->frameGeometry().topLeft(), stored.topLeft());
}

void SettingsFaultsTest::placementComesBackOntoAScreen_data()
{
    const QRect screen = primaryGeometry();
    QTest::addColumn<QPoint>("stored");   // left, top
    QTest::addColumn<QSize>("size");      // width, height stored
    QTest::addColumn<bool>("kept");       // the stored position is kept
    QTest::newRow("far right and below") << QPoint(100000, 100000) << QSize(660, 400) << false;
    QTest::newRow("a screen to the left, gone") << QPoint(-3000, 40) << QSize(660, 400) << false;
    QTest::newRow("just past the right edge") << QPoint(screen.right() - 20, 40) << QSize(660, 400) << false;
    QTest::newRow("the extremes") << QPoint(2147483647, -2147483647 - 1) << QSize(660, 400) << false;
    QTest::newRow("absurd size") << QPoint(10, 10) << QSize(2147483647, 2147483647) << true;
    QTest::newRow("partly left and above") << QPoint(-200, -100) << QSize(660, 400) << true;
    QTest::newRow("a strip at the right edge")
        << QPoint(screen.right() - kMinimumVisibleWidth, 40) << QSize(660, 400) << true;
}

void SettingsFaultsTest::placementComesBackOntoAScreen()
{
    QFETCH(QPoint, stored);
    QFETCH(QSize, size);
    QFETCH(bool, kept);
    Setup setup;
    setup.writeSettings(QStringLiteral("[Form%20State]\nMain\\Left=%1\nMain\\Top=%2\n"
                                       "Main\\Width=%3\nMain\\Height=%4\n")
                            .arg(stored.x())
                            .arg(stored.y())
                            .arg(size.width())
                            .arg(size.height())
                            .toLatin1());
    auto w = setup.window();
    const QRect outer = w->frameGeometry();
    QVERIFY2(onPrimaryScreen(outer), "the window is off the screen");
    const QRect desktop = primaryGeometry();
    QVERIFY(outer.width() <= desktop.width() && outer.height() <= desktop.height());
    if (kept) {
        QCOMPARE(outer.topLeft(), stored);
    } else {
        QCOMPARE(outer.left(), desktop.width() / 2 - outer.width() / 2);
        QCOMPARE(outer.top(), desktop.height() / 2 - outer.height() / 2);
    }
}

void SettingsFaultsTest::placementRules_data()
{
    // Two screens side by side, the primary on the right.
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");
    const QSize window(600, 400);
    const QPoint centred(1024 + 1280 / 2 - 300, 1024 / 2 - 200);
    QTest::newRow("on the primary") << QPoint(1100, 50) << window << QPoint(1100, 50);
    QTest::newRow("on the other screen") << QPoint(10, 10) << window << QPoint(10, 10);
    QTest::newRow("across both") << QPoint(800, 10) << window << QPoint(800, 10);
    QTest::newRow("below the shorter screen") << QPoint(10, 800) << window << centred;
    QTest::newRow("left of all screens") << QPoint(-700, 10) << window << centred;
    QTest::newRow("99 pixels showing") << QPoint(1024 + 1280 - 99, 10) << window << centred;
    QTest::newRow("100 pixels showing") << QPoint(1024 + 1280 - 100, 10) << window
                                        << QPoint(1024 + 1280 - 100, 10);
    QTest::newRow("a small window, all of it showing") << QPoint(1024 + 1280 - 40, 10) << QSize(40, 30)
                                                       << QPoint(1024 + 1280 - 40, 10);
    QTest::newRow("the 32-bit corner") << QPoint(2147483647, 2147483647) << window << centred;
}

void SettingsFaultsTest::placementRules()
{
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    const QRect left(0, 0, 1024, 768);
    const QRect primary(1024, 0, 1280, 1024);
    QCOMPARE(placementOnScreens(topLeft, size, {left, primary}, primary), expected);
    QCOMPARE(boundedOuterSize({4000, 9000}, left.united(primary)), QSize(2304, 1024));
    QCOMPARE(boundedOuterSize({-1, 500}, left.united(primary)), QSize(-1, 500));
}

void SettingsFaultsTest::bothProgramsShareOneDataFolder()
{
    // The desktop program finds the data folder through Qt, the companion
    // without it; a read-only dictionary is copied once for both.
    TempFolder data;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
    QCOMPARE(defaultEnvironment().dataFolder, (userDataFolder() / "").string());
    qunsetenv("XDG_DATA_HOME");
}

int main(int argc, char* argv[])
{
    prepareEngineEnvironment();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SettingsFaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "settings_faults_test.moc"
