#pragma once

// The main window `TfrmMain`: the word box, the Search command, the result
// view, the status bar, the menus and the "History" toolbar, and the state
// that lives for the run (the dictionary connection, the settings store, the
// search history, the file locations and four flags). Every command is one
// of its handlers. The class is split by concern over several files:
//   frm_main.cpp           construction, window events, the error box
//   frm_main_layout.cpp    controls, menus, toolbar, status bar, font
//   frm_main_search.cpp    the Search command and `Search` / `SearchRhyme`
//   frm_main_settings.cpp  the highlight option and the window placement
//   frm_main_startup.cpp   creation steps, database location, shutdown
//   frm_main_history.cpp   `AddHistoryItem` and the toolbar commands
//   frm_main_view.cpp      the view's navigation policy, Save and Save As
//   frm_main_help.cpp      Help and About

#include "lookup/dictionary_session.h"
#include "shell/main/engine_work.h"
#include "shell/main/history_item.h"
#include "shell/main/main_window_environment.h"
#include "shell/main/placement_snapshot.h"
#include "shell/main/user_dialogs.h"

#include <QMainWindow>
#include <QMargins>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace sonorix {

class Error;
class HistoryToolbar;
class ResultView;
class SettingsStoreBase;
class StatusPanels;

class TfrmMain : public QMainWindow {
    Q_OBJECT
    // The user's open dictionary. First, so that it outlives everything
    // that uses it.
    std::unique_ptr<DictionarySession> m_session;

public:
    // Builds the window and runs `FormCreate`. Errors that leave the
    // creation steps are shown in the error box; the window is still made.
    explicit TfrmMain(MainWindowEnvironment environment, QWidget* parent = nullptr);
    // Runs `FormDestroy` unless it has run.
    ~TfrmMain() override;

    // Controls.
    HistoryToolbar* Toolbar = nullptr;
    QToolButton* btnFirst = nullptr;
    QToolButton* btnBack = nullptr;
    QToolButton* btnForward = nullptr;
    QToolButton* btnLast = nullptr;
    QToolButton* btnClear = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* lblWordToFind = nullptr;
    QLineEdit* txtWordToFind = nullptr;
    QPushButton* btnSearch = nullptr;
    ResultView* Browser = nullptr;
    StatusPanels* sbStatus = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuOptionsHighlight = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContent = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpAbout = nullptr;
    FileDialogSettings dlgOpen;
    FileDialogSettings dlgSave;

    // The dictionary connection, its transaction and two statement objects,
    // all parts of the session.
    Database& Db;
    Transaction& IBTransaction;
    Statement& qryRhymes;
    Statement& IBTimeTable;

    // State, in this order.
    std::string ResultPagePath;
    std::string StyleSheetName;
    std::string NoResultPagePath;
    bool InternalNavigation = false;
    std::vector<THistoryItem> History;
    std::unique_ptr<SettingsStoreBase> SettingsStore;
    std::int32_t HistoryIndex = 0;
    bool ReplayingHistory = false;
    bool CloseOnActivate = false;
    bool AllowAllNavigation = false;

    // Operations.
    void SetVisibleComponents();
    void Search(const std::string& SearchWord, const std::string& ExtraText1, const std::string& ExtraText2,
                std::int32_t ExtraValue1, std::int32_t ExtraValue2);
    void SearchRhyme(const std::string& SearchWord);
    void AddHistoryItem(const std::string& SearchWord, const std::string& ExtraText1,
                        const std::string& ExtraText2, std::int32_t ExtraValue1, std::int32_t ExtraValue2);
    void LoadFormPosition();
    void SaveFormPosition();
    void ShowBusyCursor();
    void RestoreCursor();

    // The placement as last seen, for storing from another thread.
    std::shared_ptr<PlacementSnapshot> placementSnapshot() const { return m_placement; }

    // True while a search (or a replay) is running its lookup.
    bool isSearching() const { return m_searching; }
    const MainWindowEnvironment& environment() const { return m_environment; }

public slots:
    void FormCreate();
    void FormActivate();
    void FormClose();
    void FormDestroy();
    void txtWordToFindChange();
    void btnSearchClick();
    void btnFirstClick();
    void btnBackClick();
    void btnForwardClick();
    void btnLastClick();
    void btnClearClick();
    void BrowserBeforeNavigate2(const std::string& address, bool& cancel);
    void mnuFileSaveClick();
    void mnuFileSaveAsClick();
    void mnuFileExitClick();
    void mnuOptionsHighlightClick();
    void mnuHelpContentClick();
    void mnuHelpIndexClick();
    void mnuHelpAboutClick();

    // The window offers no menu of its docks: a hidden toolbar stays hidden.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab into the result view shows the page as it is, at its scroll
    // position, rather than jumping to the page's first link.
    bool focusNextPrevChild(bool next) override;

private:
    // Layout (frm_main_layout.cpp).
    void createControls();
    void createMenus();
    void createToolbar();
    void createStatusBar();
    void createDialogs();
    QSize initialClientSize() const;
    void applyWindowFont();
    void connectHandlers();

    // Start-up (frm_main_startup.cpp).
    void locateDatabase();
    bool openDatabase();
    void prepareScratchTable();
    bool runBounded(std::function<void()> step, const std::string& dictionary);

    // Placement (frm_main_settings.cpp).
    QMargins frameMargins() const;
    FormPosition currentFormPosition() const;
    void setOuterSize(int width, int height);
    void fitFrameOnce();
    void keepInsideWorkArea(QPoint topLeft, QSize outer);

    // History (frm_main_history.cpp).
    void applyAfterSearchRule();
    void replayEntry();

    // Saving (frm_main_view.cpp).
    void saveResultPageAs();

    // Runs one command; an error that leaves it reaches the error box.
    template <class Command>
    void runCommand(Command&& command) noexcept;
    void showErrorBox(const std::string& message) noexcept;

    // Converts typed text to the dictionary's 8-bit set; empty and a message
    // shown when a character cannot be held.
    std::optional<std::string> wordFromBox();
    // Processes every pending event once; any thread may hand it over.
    static void pumpMessages();
    EngineWaitNotice waitNotice(const std::string& dictionary, const std::filesystem::path& openedFile);

    MainWindowEnvironment m_environment;
    std::unique_ptr<ResultView> m_browser;
    bool m_searching = false;
    // The searches' engine work, off the user-interface thread.
    EngineWork m_engineWork;
    bool m_destroyed = false;
    bool m_damageReported = false;
    std::shared_ptr<PlacementSnapshot> m_placement = std::make_shared<PlacementSnapshot>();
    bool m_frameFitted = false;
    bool m_restoreMaximized = false;
    std::optional<QSize> m_requestedOuterSize;
};

template <class Command>
void TfrmMain::runCommand(Command&& command) noexcept
{
    try {
        command();
    } catch (const std::exception& error) {
        showErrorBox(error.what());
    } catch (...) {
        showErrorBox("Unexpected failure");
    }
}

}  // namespace sonorix
