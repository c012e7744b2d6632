#pragma once

// Test doubles and fixtures for the main window: scripted dialogs, a
// recording shell opener, a program folder with the pages beside it, a small
// real dictionary file, and a window built on all of them.

#include "platform/html_help.h"
#include "platform/shell_open.h"
#include "shell/main/frm_main.h"
#include "shell/main/user_dialogs.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWebEngineView;

namespace sonorix::testing {

// Records every box and dialog in order, as "message: ...",
// "information: ...", "error: ...", "open" and "save", and answers the file
// dialogs from a queue (an empty answer cancels; an empty queue cancels).
class FakeDialogs : public UserDialogs {
public:
    void showMessage(const std::string& text) override { events.push_back("message: " + text); }
    void showInformation(const std::string& text) override { events.push_back("information: " + text); }
    void showError(const std::string& text) override { events.push_back("error: " + text); }
    bool executeOpen(FileDialogSettings& dialog) override { return answer("open", dialog); }
    bool executeSave(FileDialogSettings& dialog) override { return answer("save", dialog); }

    std::vector<std::string> events;
    std::vector<FileDialogSettings> shownDialogs;  // each dialog as it was shown
    std::deque<std::optional<std::string>> answers;
    // What the user changes in the dialog before answering.
    std::optional<int> userFilterIndex;

private:
    bool answer(const char* kind, FileDialogSettings& dialog);
};

class FakeShellOpener : public ShellOpener {
public:
    bool openAddress(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// The fixture dictionary: "time" rhymes with "rhyme", "climb" (1 syllable)
// and "sublime" (2), and "no rhyme or reason" rhymes with "rhyme"; "orange"
// is in the dictionary with no rhyme. Created once per process and copied.
std::string fixtureDictionaryFile();

// A temporary program folder with the style sheet and the no-result page,
// and optionally the dictionary under Bd/ or DB/.
class ProgramFolder {
public:
    ProgramFolder();
    std::string path() const;  // with the trailing separator
    std::string file(const std::string& relative) const;
    // Copies the fixture dictionary to `relative` (folders created).
    std::string putDictionary(const std::string& relative);
    // Writes `bytes` to `relative` (folders created).
    std::string putFile(const std::string& relative, const std::string& bytes);
    std::string settingsFile() const { return file("settings.ini"); }

private:
    TempFolder m_folder;
};

// Records each call as "<command> <help file> <keyword or argument>".
class FakeHelp : public HtmlHelpBinding {
public:
    bool isAvailable() const override { return available; }
    std::uintptr_t htmlHelp(std::uintptr_t ownerWindow, const std::string& helpFile, unsigned command,
                            std::uintptr_t argument) override;
    bool available = true;
    std::vector<std::string> calls;
};

struct WindowDoubles {
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeShellOpener> shell = std::make_shared<FakeShellOpener>();
    std::shared_ptr<FakeHelp> help = std::make_shared<FakeHelp>();
    int aboutShown = 0;
};

// The environment of a window in `folder`, with its settings in the
// folder's settings.ini and the doubles above.
MainWindowEnvironment testEnvironment(const ProgramFolder& folder, WindowDoubles& doubles);

// A window on a program folder with the dictionary in Bd/.
struct ReadyWindow {
    ProgramFolder folder;
    WindowDoubles doubles;
    std::unique_ptr<TfrmMain> window;
    ReadyWindow();
};

// Types `word` into the word box and runs the Search command.
void searchFor(TfrmMain& window, const QString& word);

// Waits until the view has shown the page at `path`.
bool waitForPage(TfrmMain& window, const std::string& path, int timeoutMs = 10000);

// The window's WebEngine view.
QWebEngineView* webView(TfrmMain& window);
// The file the view shows (each load of ours carries a query of its own).
QUrl shownFile(TfrmMain& window);

// A page in `folder` showing a word in each of the six frequency classes
// (elements with the ids "verycommon" ... "link"), under the style sheet.
std::string putClassSamplePage(ProgramFolder& folder);

// Loads the page at `path` as the program's own load and waits until it has
// loaded; false when it did not.
bool loadOwnPage(TfrmMain& window, const std::string& path);

// The result of a script run on the view's page by the test (pages run no
// script of their own); empty when it gives none within 10 s. The first
// takes any view (the help window's too), the second the window's own.
QString evaluateInView(QWebEngineView* view, const QString& script);
QString evaluateInPage(TfrmMain& window, const QString& script);

// How the page shown draws the five frequency classes of the class sample
// page, as "colour weight style" each, from the most common down.
QStringList frequencyClassLooks(TfrmMain& window);

// A stored value as the settings file holds it (empty optional: absent).
std::optional<QString> storedValue(const ProgramFolder& folder, const QString& key);
void storeValue(const ProgramFolder& folder, const QString& key, const QString& value);

std::string readBytes(const std::string& path);

}  // namespace sonorix::testing
