// The settings file as the store writes it (through the program's own file
// writer) and QSettings reads it back: every text comes back as it was
// written, and a second copy of the program's values stay.

#include "shell/main/ini_settings_store.h"
#include "tests/kit/files.h"
#include "tests/kit/temp_folder.h"

#include <QSettings>
#include <QTest>

#include <sys/stat.h>

using namespace sonorix;
using namespace sonorix::testing;

// Writes values with IniSettingsStore into a file in a temporary folder, then reads them with
// QSettings, so the two must agree on the format. One test takes its texts from a data slot and
// also reads them with a new store; the other lets two stores write to the same file in turn.
class IniTextTest : public QObject {
    Q_OBJECT
private slots:
    void textsComeBackAsWritten_data();
    void textsComeBackAsWritten();
    void anotherCopysValuesStay();
};

void IniTextTest::textsComeBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("number") << QStringLiteral("-8");
    QTest::newRow("path with blanks") << QStringLiteral("/a b/Sonorix.fdb");
    // Unquoted, the comma would make QSettings read a list and the semicolon would start a
    // comment.
    QTest::newRow("list and comment marks") << QStringLiteral("a, b; c = d");
    QTest::newRow("quotes and backslashes") << QStringLiteral("C:\\dict \"one\"\\");
    QTest::newRow("outer blanks") << QStringLiteral("  time  ");
    // QSettings gives a leading "@" a meaning of its own, so it has to be escaped.
    QTest::newRow("typed-value mark") << QStringLiteral("@Variant(x)");
    // A hex escape takes in the hex digits after it, so "F" behind \x01 could be read as part of
    // the character. The literal is split for the same reason in C++.
    QTest::newRow("control characters then hex digits") << QStringLiteral("a\tb\n\x01"
                                                                          "Fa\x7f"
                                                                          "0");
    QTest::newRow("beyond ASCII") << QStringLiteral(u"/Wörter/ру́сский/辞書.fdb");
    QTest::newRow("empty") << QString();
}

void IniTextTest::textsComeBackAsWritten()
{
    QFETCH(QString, text);
    TempFolder folder;
    const QString file = QString::fromStdString(folder.file("settings.ini"));
    {
        // The block ends the first store's life before anything reads the file.
        IniSettingsStore store(file);
        // The backslash in the group name separates levels, which QSettings addresses with a
        // slash; the key also contains a blank.
        store.writeText("Form State\\Main", "Odd Name", text.toStdString());
        store.writeText("Settings", "DatabaseName", text.toStdString());
    }
    const QSettings qt(file, QSettings::IniFormat);
    QCOMPARE(qt.value(QStringLiteral("Form State/Main/Odd Name")).toString(), text);
    QCOMPARE(qt.value(QStringLiteral("Settings/DatabaseName")).toString(), text);
    const IniSettingsStore again(file);
    // The fallback "default" differs from every row, so a lost key shows, even for the empty text.
    QCOMPARE(QString::fromStdString(again.readText("Settings", "DatabaseName", "default")), text);
    struct stat info {};
    QCOMPARE(::stat(folder.file("settings.ini").c_str(), &info), 0);
    QCOMPARE(readFile(folder.file("settings.ini")).find(".partial-"), std::string::npos);
}

void IniTextTest::anotherCopysValuesStay()
{
    TempFolder folder;
    const QString file = QString::fromStdString(folder.file("settings.ini"));
    IniSettingsStore first(file);
    // Both stores are opened before either writes, so the second cannot have seen the first one's
    // value when it was made, and its own write must still keep it.
    IniSettingsStore second(file);
    first.writeText("Settings", "HighlightCommonWords", "0");
    second.writeText("Form State\\Main", "Top", "12");
    const QSettings qt(file, QSettings::IniFormat);
    QCOMPARE(qt.value(QStringLiteral("Settings/HighlightCommonWords")).toString(), QStringLiteral("0"));
    QCOMPARE(qt.value(QStringLiteral("Form State/Main/Top")).toString(), QStringLiteral("12"));
}

QTEST_GUILESS_MAIN(IniTextTest)
#include "ini_text_test.moc"
