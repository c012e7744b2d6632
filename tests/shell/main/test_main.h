#pragma once

// main() for the window tests: the engine environment, the test screen and
// the WebEngine attribute come before the application object, the web
// engine's switches after it, as in the program.

#include "engine/engine_environment.h"
#include "shell/main/web_engine_setup.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sonorix::testing {

// Off screen, Qt's one screen is 800 x 600, lower than the window at its
// initial size: the tests get one 1280 x 1024 screen, as the CI display has.
// Returns the screen file to remove once the application object exists.
inline std::filesystem::path useTestScreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "offscreen")
        return {};
    const std::filesystem::path config = std::filesystem::temp_directory_path()
                                         / ("sonorix-screen-" + std::to_string(getpid()) + ".json");
    std::ofstream(config) << R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1280,)"
                          << R"( "height": 1024, "logicalDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    return config;
}

}  // namespace sonorix::testing

#define SONORIX_WINDOW_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        sonorix::prepareEngineEnvironment();                                                                 \
        const auto screen = sonorix::testing::useTestScreen();                                               \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                          \
        sonorix::prepareDrawingWithoutOpenGl();                                                              \
        QApplication application(argc, argv);                                                                \
        if (!screen.empty())                                                                                 \
            std::filesystem::remove(screen);                                                                 \
        QApplication::setQuitOnLastWindowClosed(false);                                                      \
        sonorix::prepareWebEngine();                                                                         \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
