// The main window's creation steps, the database location steps with their
// messages, the close at first activation and the steps at destruction.

#include "shell/main/frm_main.h"

#include "engine/engine_environment.h"
#include "engine/stopped_holder.h"
#include "lookup/database.h"
#include "lookup/error.h"
#include "platform/database_name.h"
#include "platform/program_files.h"
#include "platform/settings_store.h"
#include "shell/main/result_page_location.h"
#include "shell/main/settings_names.h"

#include <QAction>
#include <QDir>

#include <chrono>
#include <filesystem>
#include <functional>
#include <system_error>

namespace sonorix {
namespace {

using namespace settings_names;

constexpr const char* kNotFoundText =
    "The Sonorix database could not be found.  Please make sure that the file Sonorix.fdb is on "
    "the hard disk, or insert the CD-ROM containing this file, and then select the file location "
    "from the following dialog box.";

// A file, not a folder, exists at `path`. Whether a server holds the file it
// is named by, only the server can tell: the open finds out.
bool fileExists(const std::string& path)
{
    if (isServerDatabaseName(path))
        return true;
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

// How long a start-up step in the engine may take: the lock timeout and a
// second, or for a server name the connect timeout as well.
std::chrono::milliseconds startUpBound(const std::string& dictionary)
{
    const int seconds = Transaction::lockTimeout() + 1
                        + (isServerDatabaseName(dictionary) ? Database::connectTimeout() : 0);
    return std::chrono::seconds(seconds);
}

// How long the window's end waits for engine work that was given up.
constexpr std::chrono::milliseconds kGivenUpWorkSettle{200};

std::string separator()
{
    return QString(QDir::separator()).toStdString();
}

}  // namespace

void TfrmMain::FormCreate()
{
    runCommand([this] {
        History.clear();
        if (!engineEnvironmentNotice().empty())
            showErrorBox(engineEnvironmentNotice());
        if (!m_environment.loginProblem.empty())
            showErrorBox(m_environment.loginProblem);
        SettingsStore = m_environment.makeSettingsStore();
        if (!SettingsStore->problem().empty())
            showErrorBox(SettingsStore->problem());
        const std::string& folder = m_environment.programFolder;
        // SonorixFREE.html in the program folder, or in the user's data folder
        // when the program folder is not writable; a page of its own while
        // another running copy holds that one.
        ResultPagePath = claimResultPagePath(folder, m_environment.dataFolder, *this);
        StyleSheetName = kStyleSheetFileName;
        NoResultPagePath = folder + kNoResultPageFileName;
        mnuOptionsHighlight->setChecked(SettingsStore->readFlag(kSettings, kHighlightCommonWords, true));
        LoadFormPosition();
        CloseOnActivate = false;
        locateDatabase();
        prepareScratchTable();
    });
}

// The scratch step, unless an open given up is still running: the
// connection is the engine thread's until it ends.
void TfrmMain::prepareScratchTable()
{
    if (!m_engineWork.settle(std::chrono::milliseconds(0)))
        return;
    const std::string dictionary = Db.databaseName();
    if (!runBounded([session = m_session.get()] { session->prepareScratchTable(); }, dictionary)) {
        std::string text = "The dictionary \"" + dictionary + "\" did not answer within "
                           + std::to_string(startUpBound(dictionary).count() / 1000) + " seconds";
        if (const auto holder = findStoppedHolder(m_session->openedFile()))
            text += "\n" + stoppedHolderText(*holder);
        throw Error(text);
    }
}

// Runs a start-up step in the engine on its own thread: false, and the
// step goes on alone, when it has not ended within the bound. A new open
// waits for good behind a process of the user's that stopped after the
// look for one (engine/stopped_holder.h).
bool TfrmMain::runBounded(std::function<void()> step, const std::string& dictionary)
{
    EngineWaitNotice bound;
    bound.firstNotice = startUpBound(dictionary);
    bound.say = [this] { m_engineWork.giveUp(); };
    return m_engineWork.run([step = std::move(step)](const OnUserInterfaceThread&) { step(); }, bound);
}

void TfrmMain::locateDatabase()
{
    const std::string& folder = m_environment.programFolder;
    const std::string firstDefault = folder + kDictionaryFolderName + separator() + kDictionaryFileName;
    const std::string secondDefault = folder + kSecondDictionaryFolderName + separator()
                                      + kDictionaryFileName;
    UserDialogs& dialogs = *m_environment.dialogs;

    Db.setDatabaseName(SettingsStore->readText(kSettings, kDatabaseName, firstDefault));
    if (!fileExists(Db.databaseName()))
        Db.setDatabaseName(secondDefault);
    // The path as the user knows it: an open given up may still be at work
    // on the connection's own name.
    std::string path = Db.databaseName();
    if (fileExists(path)) {
        if (!openDatabase()) {
            dialogs.showMessage("Error: Unable to open file " + path);
            CloseOnActivate = true;
        }
        return;
    }

    dialogs.showInformation(kNotFoundText);
    dlgOpen.initialDir = folder + kSecondDictionaryFolderName;
    if (dialogs.executeOpen(dlgOpen)) {
        Db.setDatabaseName(dlgOpen.fileName);
        path = dlgOpen.fileName;
    }
    if (openDatabase()) {
        dialogs.showInformation("Sonorix has opened the database file " + path
                                + ".  The next time you start Sonorix, it will look for the "
                                  "database file in the same location.");
    } else {
        dialogs.showMessage("Error: Unable to open file " + path);
        CloseOnActivate = true;
    }
}

// Opens the connection and stores its path; false on any failure of either,
// and when the open has not ended within the bound (it goes on alone).
// A dictionary this user cannot write is opened through the user's own copy
// of it; the connection keeps the name the user knows, and that is stored.
bool TfrmMain::openDatabase()
{
    const std::string chosen = Db.databaseName();
    try {
        const std::filesystem::path dataFolder = m_environment.dataFolder;
        auto attach = [session = m_session.get(), chosen, dataFolder] {
            session->attach(chosen, dataFolder);
        };
        if (!runBounded(std::move(attach), chosen))
            return false;
        SettingsStore->writeText(kSettings, kDatabaseName, chosen);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TfrmMain::FormActivate()
{
    if (CloseOnActivate)
        close();
}

void TfrmMain::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    const bool workEnded = m_engineWork.settle(kGivenUpWorkSettle);
    History.clear();
    SettingsStore.reset();
    if (!workEnded) {
        // Work given up (a search at the close, a start-up step past its
        // bound) still waits in the engine and uses the connection: the
        // session is left to it, and the program ends without the engine's
        // shutdown (engineWorkLeftRunning()).
        static_cast<void>(m_session.release());
        return;
    }
    // A stopped program that holds the dictionary keeps the detach waiting
    // for it: the connection is let go of instead, and the program ends
    // without the engine's shutdown (connectionsAbandoned()).
    if (m_session->isOpen() && findStoppedHolder(m_session->openedFile())) {
        m_session->abandon();
        return;
    }
    runCommand([this] { m_session->release(); });
}

}  // namespace sonorix
