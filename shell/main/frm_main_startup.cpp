// The main window's creation steps, the database location steps with their
// messages, the close at first activation and the steps at destruction.

#include "shell/main/frm_main.h"

#include "engine/engine_environment.h"
#include "platform/database_name.h"
#include "platform/program_files.h"
#include "platform/settings_store.h"
#include "shell/main/result_page_location.h"
#include "shell/main/settings_names.h"

#include <QAction>
#include <QDir>

#include <chrono>
#include <filesystem>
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

// How long the window's end waits for a search given up at the close.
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
        m_session->prepareScratchTable();
    });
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
    if (fileExists(Db.databaseName())) {
        if (!openDatabase()) {
            dialogs.showMessage("Error: Unable to open file " + Db.databaseName());
            CloseOnActivate = true;
        }
        return;
    }

    dialogs.showInformation(kNotFoundText);
    dlgOpen.initialDir = folder + kSecondDictionaryFolderName;
    if (dialogs.executeOpen(dlgOpen))
        Db.setDatabaseName(dlgOpen.fileName);
    if (openDatabase()) {
        dialogs.showInformation("Sonorix has opened the database file " + Db.databaseName()
                                + ".  The next time you start Sonorix, it will look for the "
                                  "database file in the same location.");
    } else {
        dialogs.showMessage("Error: Unable to open file " + Db.databaseName());
        CloseOnActivate = true;
    }
}

// Opens the connection and stores its path; false on any failure of either.
// A dictionary this user cannot write is opened through the user's own copy
// of it; the connection keeps the name the user knows, and that is stored.
bool TfrmMain::openDatabase()
{
    const std::string chosen = Db.databaseName();
    try {
        m_session->attach(chosen, m_environment.dataFolder);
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
    if (!m_engineWork.settle(kGivenUpWorkSettle)) {
        // A search given up at the close still waits in the engine and
        // uses the connection: the session is left to it, and the program
        // ends without the engine's shutdown (engineWorkLeftRunning()).
        History.clear();
        SettingsStore.reset();
        static_cast<void>(m_session.release());
        return;
    }
    runCommand([this] {
        History.clear();
        SettingsStore.reset();
        m_session->release();
    });
}

}  // namespace sonorix
