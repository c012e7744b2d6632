/*
 * Builds the surroundings a main window needs in a test and drives the window from outside.
 * testEnvironment ties a temporary program folder and a set of recording doubles into the
 * environment the window is constructed with, so a test can afterwards read the same doubles to
 * see what the window did. The remaining helpers run a search, wait for a page, question the page
 * by script and read or write the settings file. Page loads and scripts finish asynchronously, so
 * those helpers process events until a condition holds or time runs out.
 */
#include "tests/shell/main/main_window_fixture.h"

#include "lookup/result_page.h"
#include "shell/main/ini_settings_store.h"
#include "shell/main/result_view.h"
#include "shell/main/web_result_view.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <filesystem>

namespace sonorix::testing {

bool FakeDialogs::answer(const char* kind, FileDialogSettings& dialog)
{
    events.emplace_back(kind);
    // Copied before the filter index and file name are changed below, so the record holds what the
    // window proposed, not what the user chose.
    shownDialogs.push_back(dialog);
    std::optional<std::string> choice;
    if (!answers.empty()) {
        choice = answers.front();
        answers.pop_front();
    }
    // Applied even when the dialog is then cancelled, and again for each later dialog until the
    // test resets it.
    if (userFilterIndex)
        dialog.filterIndex = *userFilterIndex;
    // An exhausted queue and a queued nullopt both end here, with the file name left as it was.
    if (!choice)
        return false;
    dialog.fileName = *choice;
    return true;
}

std::string fixtureDictionaryFile()
{
    // Both statics live until the process ends. The folder comes first because the initialiser of
    // the path, which runs on the first call only, creates the database in it.
    static TempFolder folder;
    static const std::string path = [] {
        const std::string file = folder.file("fixture.fdb");
        // Sounds are stored last to first, so words that rhyme share the start of the string:
        // "time" is "M AY1 T" and "sublime" is "M AY1 L B AH0 S", both beginning with "M AY1". No
        // other row begins like "orange".
        createFixtureDatabase(file,
                              {{"time", "M AY1 T", 1, 1},
                               {"rhyme", "M AY1 R", 1, 5},
                               {"climb", "M AY1 L K", 1, 9},
                               {"sublime", "M AY1 L B AH0 S", 2, 2},
                               {"orange", "JH N IH0 R AO1", 2, 3}},
                              {{"no rhyme or reason", "rhyme"}});
        return file;
    }();
    return path;
}

ProgramFolder::ProgramFolder()
{
    putFile("SonorixFREE.css", readBytes(SONORIX_ASSETS_DIR "/SonorixFREE.css"));
    putFile("noresult.html", readBytes(SONORIX_ASSETS_DIR "/noresult.html"));
}

std::string ProgramFolder::path() const
{
    return m_folder.path().string() + "/";
}

std::string ProgramFolder::file(const std::string& relative) const
{
    return path() + relative;
}

std::string ProgramFolder::putDictionary(const std::string& relative)
{
    const std::filesystem::path target = file(relative);
    std::filesystem::create_directories(target.parent_path());
    // Each folder gets its own copy, so a test may change its dictionary without touching the
    // shared one. Without overwrite_existing a second call for the same target would throw.
    std::filesystem::copy_file(fixtureDictionaryFile(), target,
                               std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

std::string ProgramFolder::putFile(const std::string& relative, const std::string& bytes)
{
    const std::filesystem::path target = file(relative);
    std::filesystem::create_directories(target.parent_path());
    writeFileBytes(target.string(), bytes);
    return target.string();
}

std::uintptr_t FakeHelp::htmlHelp(std::uintptr_t ownerWindow, const std::string& helpFile, unsigned command,
                                  std::uintptr_t argument)
{
    std::string call = command == kHhDisplayToc ? "toc " : command == kHhDisplayIndex ? "index " : "other ";
    call += helpFile;
    if (command == kHhDisplayIndex)
        call += std::string(" ") + reinterpret_cast<const char*>(argument);
    else
        call += " " + std::to_string(argument);
    if (ownerWindow == 0)
        call += " without owner";
    calls.push_back(call);
    return 0;
}

MainWindowEnvironment testEnvironment(const ProgramFolder& folder, WindowDoubles& doubles)
{
    MainWindowEnvironment environment;
    environment.programFolder = folder.path();
    environment.programPath = folder.file("sonorix");
    const QString settingsFile = QString::fromStdString(folder.settingsFile());
    // Captures the path by value, so the factory does not depend on the folder reference. Each
    // call makes a new store on the same file.
    environment.makeSettingsStore = [settingsFile] {
        return std::make_unique<IniSettingsStore>(settingsFile);
    };
    environment.dialogs = doubles.dialogs;
    environment.shellOpener = doubles.shell;
    environment.help = doubles.help;
    // Holds a reference to the doubles, which must therefore outlive the window. ReadyWindow
    // ensures this by declaring the window last, so that it is destroyed first.
    environment.showAbout = [&doubles](QWidget*) { ++doubles.aboutShown; };
    return environment;
}

ReadyWindow::ReadyWindow()
{
    folder.putDictionary("Bd/SonorixFREE.fdb");
    window = std::make_unique<TfrmMain>(testEnvironment(folder, doubles));
}

void searchFor(TfrmMain& window, const QString& word)
{
    // Calls the command directly, so the search runs whether or not the button is enabled.
    window.txtWordToFind->setText(word);
    window.btnSearchClick();
}

bool waitForPage(TfrmMain& window, const std::string& path, int timeoutMs)
{
    auto* web = dynamic_cast<WebResultView*>(window.Browser);
    // Another kind of view has no URL to wait for, so its last navigated path is compared at once.
    if (!web)
        return window.Browser->lastNavigatedPath() == path;
    const QUrl expected = QUrl::fromLocalFile(QString::fromStdString(path));
    return QTest::qWaitFor([&] { return web->view()->url().adjusted(QUrl::RemoveQuery) == expected; },
                           timeoutMs);
}

QWebEngineView* webView(TfrmMain& window)
{
    return dynamic_cast<WebResultView*>(window.Browser)->view();
}

QUrl shownFile(TfrmMain& window)
{
    return webView(window)->url().adjusted(QUrl::RemoveQuery);
}

std::string putClassSamplePage(ProgramFolder& folder)
{
    // The style sheet link is relative, so the page has to lie at the top of the folder, beside
    // SonorixFREE.css.
    std::string page = "<HTML><HEAD><LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"SonorixFREE.css\">"
                       "</HEAD><BODY><P><B><SPAN>time</SPAN></B></P><P>";
    for (const char* name :
         {"verycommon", "common", "somewhatcommon", "notcommon", "notindictionary", "link"})
        page += std::string("<SPAN ID=\"") + name + "\" CLASS=\"" + name + "\">" + name + "</SPAN>, ";
    page += "</P></BODY></HTML>";
    return folder.putFile("classes.html", page);
}

bool loadOwnPage(TfrmMain& window, const std::string& path)
{
    // Set before navigating, to mark the load as the program's own.
    window.InternalNavigation = true;
    window.Browser->navigate(path);
    auto* web = dynamic_cast<WebResultView*>(window.Browser);
    return waitForPage(window, path)
           && QTest::qWaitFor([&] { return !web->view()->page()->isLoading(); }, 10000);
}

QString evaluateInView(QWebEngineView* view, const QString& script)
{
    QString result;
    bool done = false;
    // The script's result arrives in a callback, which runs while the wait below processes events.
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value.toString();
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return {};
    return result;
}

QString evaluateInPage(TfrmMain& window, const QString& script)
{
    return evaluateInView(dynamic_cast<WebResultView*>(window.Browser)->view(), script);
}

QStringList frequencyClassLooks(TfrmMain& window)
{
    // If an element is missing the script throws and the result is empty; split then gives one
    // empty entry instead of five.
    return evaluateInPage(window, QStringLiteral(R"(
        ["verycommon", "common", "somewhatcommon", "notcommon", "notindictionary"].map(function (id) {
            var s = getComputedStyle(document.getElementById(id));
            return s.color + " " + s.fontWeight + " " + s.fontStyle;
        }).join("|"))"))
        .split(QLatin1Char('|'));
}

std::optional<QString> storedValue(const ProgramFolder& folder, const QString& key)
{
    const QSettings settings(QString::fromStdString(folder.settingsFile()), QSettings::IniFormat);
    // Tells an absent key from one stored with an empty value.
    if (!settings.contains(key))
        return std::nullopt;
    return settings.value(key).toString();
}

void storeValue(const ProgramFolder& folder, const QString& key, const QString& value)
{
    // The change reaches the file when this object is destroyed at the end of the function.
    QSettings settings(QString::fromStdString(folder.settingsFile()), QSettings::IniFormat);
    settings.setValue(key, value);
}

std::string readBytes(const std::string& path)
{
    return readFileBytes(path);
}

}  // namespace sonorix::testing
