// The main window in a process of its own, for tests that need real
// processes: two copies at once, another user, a kill in mid-search. It
// builds `TfrmMain` on the given program folder, settings file and data
// folder, with boxes and dialogs that print what they show instead of
// waiting for a click, then carries out its actions in order and prints
// what the window shows, one line each:
//   event: message: ... | information: ... | error: ... | open | save
//   database: <name> open=<0|1> closeOnActivate=<0|1>
//   page: <ResultPagePath>
//   status: <panel 0>|<panel 1>
//   shown: <first line of the text the view shows>
//
// Usage: window_probe --folder DIR --settings FILE|user [--data DIR] [--open FILE] ACTION...
// (--open: the file picked when the open dialog is shown; else it is cancelled)
// ("user": the user's own settings file; the login file is the user's too)
//   search WORD     the Search command on WORD, then waits for the view
//   save FILE       File > Save As, the dialog answered with FILE
//   highlight       toggles Highlight Common Words
//   touch FILE      creates FILE (a signal to the test)
//   wait FILE       waits until FILE exists (a signal from the test)
//   show            shows and activates the window; closes if it must
//   loop WORD...    searches the words in turn for ever, printing
//                   "searched N" after each (the test kills it)
//   placement       prints "placement: left top width height maximized"
//   close           closes the window (its placement is stored)

#include "engine/engine_environment.h"
#include "lookup/database.h"
#include "lookup/error.h"
#include "platform/login_settings.h"
#include "platform/shell_open.h"
#include "platform/termination_watch.h"
#include "shell/main/engine_work.h"
#include "shell/main/frm_main.h"
#include "shell/main/ini_settings_store.h"
#include "shell/main/runtime_folder.h"
#include "shell/main/status_panels.h"
#include "shell/main/termination_signals.h"
#include "shell/main/user_dialogs.h"
#include "shell/main/web_result_view.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QThread>
#include <QWebEngineView>

#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace sonorix;

namespace {

void say(const std::string& line)
{
    std::cout << line << std::endl;
}

std::string oneLine(QString text)
{
    text.replace(u'\n', u' ');
    return text.toStdString();
}

class PrintingDialogs : public UserDialogs {
public:
    void showMessage(const std::string& text) override { say("event: message: " + text); }
    void showInformation(const std::string& text) override { say("event: information: " + text); }
    void showError(const std::string& text) override { say("event: error: " + text); }
    bool executeOpen(FileDialogSettings& dialog) override
    {
        say("event: open");
        if (openAnswer.empty())
            return false;
        dialog.fileName = openAnswer;
        return true;
    }
    bool executeSave(FileDialogSettings& dialog) override
    {
        say("event: save");
        if (saveAnswers.empty())
            return false;
        dialog.fileName = saveAnswers.front();
        saveAnswers.pop_front();
        return true;
    }
    std::deque<std::string> saveAnswers;
    std::string openAnswer;  // the file picked in the open dialog; none: cancelled
};

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // Asked to end: the program's event loop would have ended here.
        if (timer.elapsed() > timeoutMs || terminationSignal() != 0)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

class Probe {
public:
    Probe(MainWindowEnvironment environment, std::shared_ptr<PrintingDialogs> dialogs)
        : m_dialogs(std::move(dialogs)), m_window(std::make_unique<TfrmMain>(std::move(environment)))
    {
        if (auto* web = dynamic_cast<WebResultView*>(m_window->Browser))
            QObject::connect(web->view(), &QWebEngineView::loadFinished,
                             [this](bool ok) { m_loads += ok ? 1 : 0; });
        say("database: " + m_window->Db.databaseName() + " open=" + (m_window->Db.isOpen() ? "1" : "0")
            + " closeOnActivate=" + (m_window->CloseOnActivate ? "1" : "0"));
        say("page: " + m_window->ResultPagePath);
    }

    // Runs the Search command and reports what the window then shows.
    bool search(const std::string& word, bool report = true)
    {
        const int loadsBefore = m_loads;
        m_window->txtWordToFind->setText(QString::fromStdString(word));
        m_window->btnSearchClick();
        // A search that failed shows no count and loads nothing.
        const bool counted = m_window->sbStatus->panelText(1).endsWith(QStringLiteral("found."));
        const bool loaded = counted && waitUntil([&] { return m_loads > loadsBefore; }, 20000);
        if (!report)
            return loaded;
        say("status: " + oneLine(m_window->sbStatus->panelText(0)) + "|"
            + oneLine(m_window->sbStatus->panelText(1)));
        say("shown: " + (loaded ? shownFirstLine() : std::string("<nothing loaded>")));
        return loaded;
    }

    void save(const std::string& file)
    {
        m_dialogs->saveAnswers.push_back(file);
        m_window->mnuFileSaveAsClick();
    }

    void show()
    {
        m_window->show();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        waitUntil([&] { return !m_window->CloseOnActivate || !m_window->isVisible(); }, 5000);
        waitUntil([] { return false; }, 300);
        say(std::string("visible: ") + (m_window->isVisible() ? "1" : "0"));
    }

    void placement()
    {
        const QRect outer = m_window->frameGeometry();
        say("placement: " + std::to_string(outer.left()) + " " + std::to_string(outer.top()) + " "
            + std::to_string(outer.width()) + " " + std::to_string(outer.height()) + " "
            + ((m_window->windowState() & Qt::WindowMaximized) ? "1" : "0"));
    }

    TfrmMain& window() { return *m_window; }
    void destroyWindow() { m_window.reset(); }

private:
    std::string shownFirstLine()
    {
        auto* web = dynamic_cast<WebResultView*>(m_window->Browser);
        if (!web)
            return {};
        QString text;
        bool done = false;
        web->view()->page()->toPlainText([&](const QString& plain) {
            text = plain;
            done = true;
        });
        waitUntil([&] { return done; }, 10000);
        return oneLine(text.section(u'\n', 0, 0).trimmed());
    }

    std::shared_ptr<PrintingDialogs> m_dialogs;
    std::unique_ptr<TfrmMain> m_window;
    int m_loads = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    // Signals are taken as the program takes them.
    holdTerminationSignals();
    prepareEngineEnvironment();
    prepareRuntimeFolder();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    MainWindowEnvironment environment;
    QString settingsFile;
    std::string openAnswer;
    std::size_t i = 0;
    for (; i + 1 < args.size() && args[i].starts_with("--"); i += 2) {
        if (args[i] == "--folder")
            environment.programFolder = args[i + 1];
        else if (args[i] == "--settings")
            settingsFile = QString::fromStdString(args[i + 1]);
        else if (args[i] == "--data")
            environment.dataFolder = args[i + 1];
        else if (args[i] == "--open")
            openAnswer = args[i + 1];
    }
    if (environment.programFolder.empty() || settingsFile.isEmpty()) {
        std::cerr << "usage: window_probe --folder DIR --settings FILE [--data DIR] ACTION...\n";
        return 2;
    }
    if (!environment.programFolder.ends_with('/'))
        environment.programFolder += '/';
    if (!environment.dataFolder.empty() && !environment.dataFolder.ends_with('/'))
        environment.dataFolder += '/';
    environment.programPath = environment.programFolder + "sonorix";
    // "user": the user's own settings file, where the program keeps it.
    environment.makeSettingsStore = [settingsFile]() -> std::unique_ptr<SettingsStoreBase> {
        if (settingsFile == QStringLiteral("user"))
            return std::make_unique<IniSettingsStore>();
        return std::make_unique<IniSettingsStore>(settingsFile);
    };
    try {
        environment.login = readLoginSettings();
    } catch (const Error& error) {
        environment.loginProblem = error.what();
    }
    auto dialogs = std::make_shared<PrintingDialogs>();
    dialogs->openAnswer = openAnswer;
    environment.dialogs = dialogs;

    Probe probe(std::move(environment), dialogs);
    closeOnTerminationSignals(probe.window());
    for (; i < args.size() && terminationSignal() == 0; ++i) {
        const std::string& action = args[i];
        const auto next = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };
        if (action == "search") {
            probe.search(next());
        } else if (action == "save") {
            probe.save(next());
        } else if (action == "highlight") {
            probe.window().mnuOptionsHighlightClick();
        } else if (action == "touch") {
            QFile file(QString::fromStdString(next()));
            file.open(QIODevice::WriteOnly);
        } else if (action == "wait") {
            const QString file = QString::fromStdString(next());
            waitUntil([&] { return QFile::exists(file); }, 60000);
        } else if (action == "show") {
            probe.show();
        } else if (action == "placement") {
            probe.placement();
        } else if (action == "close") {
            probe.window().close();
        } else if (action == "loop") {
            const std::vector<std::string> words(args.begin() + static_cast<long>(i) + 1, args.end());
            for (long count = 1; !words.empty(); ++count) {
                probe.search(words[static_cast<std::size_t>(count) % words.size()], false);
                say("searched " + std::to_string(count));
            }
            return 0;
        }
    }
    if (terminationSignal() != 0) {
        // The close that the signal asked for, as the event loop runs it.
        QElapsedTimer timer;
        timer.start();
        while (probe.window().isVisible() && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    say("done");
    // As the program does: the window goes first, within a bound, and a
    // process whose damaged dictionary was let go of, or whose engine work
    // was given up, ends without the engine's shutdown.
    endAtOnceOnTerminationSignals();
    finishWithin(std::chrono::seconds(3), 0);
    probe.destroyWindow();
    if (connectionsAbandoned() || engineWorkLeftRunning()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
