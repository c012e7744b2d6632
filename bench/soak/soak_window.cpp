// Soak of the main window: many searches of varied dictionary words through
// the Search command, each page shown in the real result view, in one
// process. Fails on any message or error box, on a page that never shows,
// or when the window's resident memory grows by 10 % or more from the end
// of the warm-up to the end of the run. The page renderer's helper
// processes are reported beside it.
//
//   QT_QPA_PLATFORM=offscreen soak_window [--db FILE] [--searches 500] [--warmup 200] [--seed S]

#include "bench/soak/resident_memory.h"
#include "bench/soak/soak_options.h"
#include "bench/soak/soak_words.h"
#include "engine/engine_environment.h"
#include "shell/main/frm_main.h"
#include "shell/main/ini_settings_store.h"
#include "shell/main/status_panels.h"
#include "shell/main/user_dialogs.h"
#include "shell/main/web_engine_setup.h"
#include "shell/main/web_result_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>

namespace fs = std::filesystem;
using namespace sonorix;
using namespace sonorix::soak;

namespace {

// Every box the window shows is a failure of the run.
class CountingDialogs : public UserDialogs {
public:
    void showMessage(const std::string& text) override { note("message", text); }
    void showInformation(const std::string& text) override { note("information", text); }
    void showError(const std::string& text) override { note("error", text); }
    // Both file dialogs return at once and leave the settings alone, so none can hold up the run;
    // they are not counted as shown.
    bool executeOpen(FileDialogSettings&) override { return false; }
    bool executeSave(FileDialogSettings&) override { return false; }
    std::size_t shown = 0;

private:
    void note(const char* kind, const std::string& text)
    {
        // Every box is counted, but just the first five are printed, so a fault that repeats with
        // each search does not flood the output.
        if (++shown <= 5)
            std::cerr << kind << ": " << text << "\n";
    }
};

}  // namespace

int main(int argc, char** argv)
{
    prepareEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    prepareDrawingWithoutOpenGl();
    QApplication application(argc, argv);
    // The web engine as the program sets it up.
    prepareWebEngine();
    SoakOptions options;
    options.searches = 500;
    options.warmup = 200;
    if (!parseSoakOptions(argc, argv, options))
        return 2;

    // A program folder of its own: the pages and a copy of the dictionary.
    std::random_device device;
    const fs::path folder = fs::temp_directory_path() / ("sonorix-soak-" + std::to_string(device()));
    const fs::path built = SONORIX_PROGRAM_DIR;
    fs::create_directories(folder / "Bd");
    fs::copy_file(built / "SonorixFREE.css", folder / "SonorixFREE.css");
    fs::copy_file(built / "noresult.html", folder / "noresult.html");
    fs::copy_file(options.database.empty() ? built / "Bd" / "SonorixFREE.fdb" : fs::path(options.database),
                  folder / "Bd" / "SonorixFREE.fdb");

    SoakFigures figures;
    bool passed = false;
    try {
        const auto words = drawDictionaryWords((folder / "Bd" / "SonorixFREE.fdb").string(), options.searches,
                                               options.seed);
        auto dialogs = std::make_shared<CountingDialogs>();
        MainWindowEnvironment environment;
        environment.programFolder = folder.string() + "/";
        environment.programPath = environment.programFolder + "sonorix";
        const QString settings = QString::fromStdString((folder / "settings.ini").string());
        environment.makeSettingsStore = [settings] { return std::make_unique<IniSettingsStore>(settings); };
        environment.dialogs = dialogs;
        TfrmMain window(std::move(environment));
        window.show();
        auto* web = dynamic_cast<WebResultView*>(window.Browser);
        if (!web)
            throw std::runtime_error("the window has no web view");
        int loads = 0;
        QObject::connect(web->view(), &QWebEngineView::loadFinished, [&](bool ok) { loads += ok ? 1 : 0; });

        std::uint64_t treeAfterWarmup = 0;
        std::uint64_t treeAtEnd = 0;
        QElapsedTimer clock;
        clock.start();
        for (const std::string& word : words) {
            const int before = loads;
            window.txtWordToFind->setText(QString::fromStdString(word));
            window.btnSearchClick();
            QElapsedTimer wait;
            wait.start();
            while (loads == before && wait.elapsed() < 20000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                if (loads == before)
                    QThread::usleep(500);
            }
            if (loads == before && ++figures.errors <= 5)
                std::cerr << "the page for \"" << word << "\" never showed\n";
            ++figures.searches;
            const std::uint64_t resident = residentBytes();
            figures.residentHighest = std::max(figures.residentHighest, resident);
            if (figures.searches == options.warmup) {
                figures.residentAfterWarmup = resident;
                treeAfterWarmup = proportionalBytesWithChildren();
            }
            if (figures.searches % 100 == 0)
                std::printf("  %4zu searches, window %.1f MB, with the renderer %.1f MB (PSS)\n",
                            figures.searches, megabytes(resident),
                            megabytes(proportionalBytesWithChildren()));
        }
        figures.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        figures.residentAtEnd = residentBytes();
        treeAtEnd = proportionalBytesWithChildren();
        figures.errors += dialogs->shown;
        std::printf("  with the renderer's processes (PSS): %.1f MB after warm-up, %.1f MB at the end\n",
                    megabytes(treeAfterWarmup), megabytes(treeAtEnd));
        passed = reportSoak("soak_window", options, figures);
        window.close();
    } catch (const std::exception& error) {
        std::cerr << "soak_window: " << error.what() << "\n";
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return passed ? 0 : 1;
}
