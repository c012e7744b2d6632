// The INI settings store against a real file, and the window placement it
// keeps: restored (or centred, or maximized) at creation, stored at close.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "lookup/error.h"
#include "shell/main/ini_settings_store.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

using namespace sonorix;
using namespace sonorix::testing;

namespace {

// The store takes this section name with a backslash, while storeValue() and storedValue() address
// the same section with a slash, as "Form State/Main".
const char* const kForm = "Form State\\Main";

// Centred positions are worked out from the real screen, using its full geometry and not the part
// left free by panels. The literal rectangles in placementRestore_data() need a 1280 x 1024 screen
// instead.
QSize screenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

}  // namespace

// The store tests build an IniSettingsStore directly on the settings file; the placement tests
// build a TfrmMain over that file and look at its frame or at what closing it leaves behind.
// Values are planted with storeValue() and checked with storedValue(), so that the store's writing
// is not judged by its own reading alone. A slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void flagReads_data();
    void flagReads();
    void integerAndTextReads_data();
    void integerAndTextReads();
    void writesCreateSectionsAndUseTextForms();
    void failedWriteNamesTheValue();

    void firstStartIsCentredAtTheInitialSize();
    void placementRestore_data();
    void placementRestore();
    void maximizedIgnoresTheRest();
    void closeStoresThePlacement_data();
    void closeStoresThePlacement();
    void closingMaximizedKeepsTheOlderRectangle();
};

// A stored number decides the flag whatever the default is: zero is false, and 2 and -1 are as
// true as 1. Text that is empty or not a number counts as absent, so the default comes back and
// the two columns differ.
void SettingsTest::flagReads_data()
{
    QTest::addColumn<QString>("stored");  // "<absent>" for none
    QTest::addColumn<bool>("whenDefaultTrue");
    QTest::addColumn<bool>("whenDefaultFalse");
    QTest::newRow("2") << "2" << true << true;
    QTest::newRow("-1") << "-1" << true << true;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("empty") << "" << true << false;
    QTest::newRow("x") << "x" << true << false;
    QTest::newRow("absent") << "<absent>" << true << false;
}

void SettingsTest::flagReads()
{
    QFETCH(QString, stored);
    QFETCH(bool, whenDefaultTrue);
    QFETCH(bool, whenDefaultFalse);
    ProgramFolder folder;
    // Nothing is written for the marker, which keeps a missing key apart from a key holding an
    // empty string.
    if (stored != "<absent>")
        storeValue(folder, "Settings/HighlightCommonWords", stored);
    const IniSettingsStore store(QString::fromStdString(folder.settingsFile()));
    QCOMPARE(store.readFlag("Settings", "HighlightCommonWords", true), whenDefaultTrue);
    QCOMPARE(store.readFlag("Settings", "HighlightCommonWords", false), whenDefaultFalse);
}

// The same stored text is read both ways. An integer falls back to 7 unless the whole text is a
// number that fits an int, while text comes back unchanged and falls back only when the key is
// missing.
void SettingsTest::integerAndTextReads_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("integer");   // read with default 7
    QTest::addColumn<QString>("text");  // read with default "dflt"
    QTest::newRow("negative") << "-12" << -12 << "-12";
    // The store gives this number no special meaning. It is the window placement that treats it as
    // not stored, as the "top -9999" row of placementRestore_data() shows.
    QTest::newRow("not stored marker") << "-9999" << -9999 << "-9999";
    QTest::newRow("empty") << "" << 7 << "";
    // The leading 12 is not taken: trailing characters spoil the whole number.
    QTest::newRow("not a number") << "12px" << 7 << "12px";
    // One above the largest int, 2147483647. The default is returned instead of a wrapped negative
    // value.
    QTest::newRow("too large") << "2147483648" << 7 << "2147483648";
    // Written as a subtraction because 2147483648 does not fit an int: the plain literal would
    // have a wider type and not match the int column.
    QTest::newRow("smallest") << "-2147483648" << -2147483647 - 1 << "-2147483648";
    // In QSettings' INI format a bare comma separates list entries and a backslash starts an
    // escape, so this row checks that both survive as one string.
    QTest::newRow("path with a comma") << "C:\\a, b\\x.fdb" << 7 << "C:\\a, b\\x.fdb";
    QTest::newRow("absent") << "<absent>" << 7 << "dflt";
}

void SettingsTest::integerAndTextReads()
{
    QFETCH(QString, stored);
    QFETCH(int, integer);
    QFETCH(QString, text);
    ProgramFolder folder;
    if (stored != "<absent>")
        storeValue(folder, "Form State/Main/Top", stored);
    const IniSettingsStore store(QString::fromStdString(folder.settingsFile()));
    QCOMPARE(store.readInteger(kForm, "Top", 7), integer);
    QCOMPARE(QString::fromStdString(store.readText(kForm, "Top", "dflt")), text);
    // Another section of the same name is not the same value.
    QCOMPARE(store.readInteger("Settings", "Top", 7), 7);
}

void SettingsTest::writesCreateSectionsAndUseTextForms()
{
    ProgramFolder folder;
    {
        // The store is destroyed at the end of this block, before the storedValue() checks, so
        // those concern what outlives it.
        IniSettingsStore store(QString::fromStdString(folder.settingsFile()));
        store.writeFlag(kForm, "Form Maximized", true);
        store.writeFlag("Settings", "HighlightCommonWords", false);
        store.writeInteger(kForm, "Left", -8);
        store.writeText("Settings", "DatabaseName", "/a b/Sonorix.fdb");
        store.writeText("Settings", "Empty", "");
        // Read back by the same store at once.
        QCOMPARE(store.readInteger(kForm, "Left", 0), -8);
        // A stored empty text is a value of its own and hides the default, unlike an empty text
        // read as an integer.
        QCOMPARE(store.readText("Settings", "Empty", "dflt"), std::string());
    }
    QCOMPARE(storedValue(folder, "Form State/Main/Form Maximized"), QStringLiteral("1"));
    QCOMPARE(storedValue(folder, "Settings/HighlightCommonWords"), QStringLiteral("0"));
    QCOMPARE(storedValue(folder, "Form State/Main/Left"), QStringLiteral("-8"));
    QCOMPARE(storedValue(folder, "Settings/DatabaseName"), QStringLiteral("/a b/Sonorix.fdb"));
}

// A regular file stands where the settings file's folder should be, so the file cannot be created
// whatever rights the test runs with. The error must name section and value, joined by a
// backslash.
void SettingsTest::failedWriteNamesTheValue()
{
    ProgramFolder folder;
    folder.putFile("blocker", "a file, not a folder");
    IniSettingsStore store(QString::fromStdString(folder.file("blocker/settings.ini")));
    try {
        store.writeText("Settings", "DatabaseName", "x");
        QFAIL("the write did not fail");
    } catch (const Error& error) {
        QVERIFY2(std::string(error.what()).find("Settings\\DatabaseName") != std::string::npos, error.what());
    }
    // The failed write leaves the store usable: reading still gives the default and does not
    // throw.
    QCOMPARE(store.readText("Settings", "Nothing", "dflt"), std::string("dflt"));
}

void SettingsTest::firstStartIsCentredAtTheInitialSize()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    QVERIFY(w.mnuOptionsHighlight->isChecked());
    QVERIFY(!w.isMaximized());
    const QRect outer = w.frameGeometry();
    // The two halves are rounded separately, which matters for odd sizes: a height of 735 on 1024
    // gives 512 - 367 = 145, whereas (1024 - 735) / 2 would give 144.
    QCOMPARE(outer.top(), screenSize().height() / 2 - outer.height() / 2);
    QCOMPARE(outer.left(), screenSize().width() / 2 - outer.width() / 2);
    // 632 x 714 below the menu bar, unless the 640 minimum needs more.
    QCOMPARE(w.height() - w.MainMenu1->sizeHint().height(), 714);
    // The difference outer.width() - w.width() is the frame. With 2 pixels of frame, 634 is raised
    // to 640; with 16, 648 stands.
    QCOMPARE(outer.width(), std::max(640, 632 + outer.width() - w.width()));
}

// The rows give top before left, but QRect takes left first, so "40", "30" is expected as
// QRect(30, 40, ...). The value -1 can serve as the mark for centred because positions are moved
// onto the screen and never end up negative.
void SettingsTest::placementRestore_data()
{
    // Stored values ("" = absent); expected rectangle (-1 = centred).
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("all stored") << "40"
                                << "30"
                                << "700"
                                << "500" << QRect(30, 40, 700, 500);
    // Partly off the screen: moved the least that brings it inside.
    QTest::newRow("negative corner") << "-20"
                                     << "-35"
                                     << "700"
                                     << "500" << QRect(0, 0, 700, 500);
    // The far edges meet the screen's: 1280 - 700 = 580 and 1024 - 500 = 524.
    QTest::newRow("past the bottom right") << "900"
                                           << "1000"
                                           << "700"
                                           << "500" << QRect(580, 524, 700, 500);
    // The size is cut to the screen, which leaves (0, 0) as the one corner that fits.
    QTest::newRow("larger than the screen") << "10"
                                            << "10"
                                            << "1500"
                                            << "1100" << QRect(0, 0, 1280, 1024);
    // Top and left fall back independently: 40 is kept while left becomes 640 - 350 = 290.
    QTest::newRow("top stored, left absent") << "40"
                                             << ""
                                             << "700"
                                             << "500" << QRect(-1, 40, 700, 500);
    QTest::newRow("top -9999") << "-9999"
                               << "30"
                               << "700"
                               << "500" << QRect(30, -1, 700, 500);
    // The odd height tells the two ways of rounding apart: 512 - 227 = 285, not 569 / 2 = 284.
    QTest::newRow("top not a number") << "high"
                                      << "30"
                                      << "700"
                                      << "455" << QRect(30, -1, 700, 455);
    QTest::newRow("size below the minimum") << "10"
                                            << "10"
                                            << "100"
                                            << "100" << QRect(10, 10, 640, 350);
}

void SettingsTest::placementRestore()
{
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QRect, expected);
    ProgramFolder folder;
    folder.putDictionary("Bd/SonorixFREE.fdb");
    const std::pair<const char*, QString> values[] = {
        {"Top", top}, {"Left", left}, {"Width", width}, {"Height", height}};
    // An empty column leaves its key out of the file, so this table cannot express a key stored
    // with empty text.
    for (const auto& [name, value] : values)
        if (!value.isEmpty())
            storeValue(folder, QStringLiteral("Form State/Main/") + name, value);
    WindowDoubles doubles;
    // The test does not show the window, so the placement must be complete once the constructor
    // returns.
    TfrmMain w(testEnvironment(folder, doubles));
    const QRect outer = w.frameGeometry();
    QCOMPARE(outer.size(), expected.size());
    const int centredTop = screenSize().height() / 2 - expected.height() / 2;
    const int centredLeft = screenSize().width() / 2 - expected.width() / 2;
    QCOMPARE(outer.top(), expected.top() == -1 ? centredTop : expected.top());
    QCOMPARE(outer.left(), expected.left() == -1 ? centredLeft : expected.left());
}

// Top is usable and Width is not, and neither may matter once the maximized flag is set.
void SettingsTest::maximizedIgnoresTheRest()
{
    ProgramFolder folder;
    folder.putDictionary("Bd/SonorixFREE.fdb");
    storeValue(folder, "Form State/Main/Form Maximized", "1");
    storeValue(folder, "Form State/Main/Top", "40");
    storeValue(folder, "Form State/Main/Width", "garbage");
    WindowDoubles doubles;
    TfrmMain w(testEnvironment(folder, doubles));
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QVERIFY(w.frameGeometry().top() != 40);
}

void SettingsTest::closeStoresThePlacement_data()
{
    QTest::addColumn<bool>("minimize");
    QTest::newRow("normal") << false;
    QTest::newRow("minimized from normal") << true;
}

void SettingsTest::closeStoresThePlacement()
{
    QFETCH(bool, minimize);
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Both coordinates are negative so that the stored values and the later move onto the screen
    // are put to the test; the check that outer is negative fails if the window system did not
    // allow the position.
    w.setGeometry(-25, -15, 700, 480);
    // Taken before minimizing, because closing a minimized window must store this normal
    // rectangle.
    const QRect outer = w.frameGeometry();
    if (minimize)
        w.showMinimized();
    w.close();
    QCOMPARE(storedValue(ready.folder, "Form State/Main/Form Maximized"), QStringLiteral("0"));
    QCOMPARE(storedValue(ready.folder, "Form State/Main/Top"), QString::number(outer.top()));
    QCOMPARE(storedValue(ready.folder, "Form State/Main/Left"), QString::number(outer.left()));
    QCOMPARE(storedValue(ready.folder, "Form State/Main/Width"), QString::number(outer.width()));
    QCOMPARE(storedValue(ready.folder, "Form State/Main/Height"), QString::number(outer.height()));
    QVERIFY(outer.top() < 0 && outer.left() < 0);

    // The next start restores it, moved onto the screen.
    WindowDoubles doubles;
    TfrmMain next(testEnvironment(ready.folder, doubles));
    QCOMPARE(next.frameGeometry(), QRect(QPoint(0, 0), outer.size()));
}

// Closing a maximized window writes the flag and leaves the rectangle keys alone. "keep me" could
// not result from writing a number, so its survival shows that Width was not touched, and Left
// must not appear at all.
void SettingsTest::closingMaximizedKeepsTheOlderRectangle()
{
    for (const bool minimizeToo : {false, true}) {
        ReadyWindow ready;
        // Stored after the window was built, so these values cannot have influenced its placement.
        storeValue(ready.folder, "Form State/Main/Top", "11");
        storeValue(ready.folder, "Form State/Main/Width", "keep me");
        TfrmMain& w = *ready.window;
        w.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (minimizeToo)
            w.showMinimized();
        // Qt keeps the maximized bit beside the minimized one, so this holds in both passes and
        // tells what the window would return to.
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        w.close();
        QCOMPARE(storedValue(ready.folder, "Form State/Main/Form Maximized"), QStringLiteral("1"));
        QCOMPARE(storedValue(ready.folder, "Form State/Main/Top"), QStringLiteral("11"));
        QCOMPARE(storedValue(ready.folder, "Form State/Main/Width"), QStringLiteral("keep me"));
        QVERIFY(!storedValue(ready.folder, "Form State/Main/Left"));
    }
}

// The class is declared in a .cpp file, so its moc output has to be included below; without it the
// meta-object through which Qt Test finds the slots would be undefined.
SONORIX_WINDOW_TEST_MAIN(SettingsTest)
#include "settings_test.moc"
