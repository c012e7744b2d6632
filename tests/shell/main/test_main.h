#pragma once

// main() for the window tests: the engine environment and the WebEngine
// attribute come before the application object, the web engine's switches
// after it, as in the program.

#include "engine/engine_environment.h"
#include "shell/main/web_engine_setup.h"

#include <QApplication>
#include <QTest>

#define SONORIX_WINDOW_TEST_MAIN(TestClass)                              \
    int main(int argc, char* argv[])                                     \
    {                                                                    \
        sonorix::prepareEngineEnvironment();                             \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);      \
        QApplication application(argc, argv);                            \
        QApplication::setQuitOnLastWindowClosed(false);                  \
        sonorix::prepareWebEngine();                                     \
        TestClass test;                                                  \
        return QTest::qExec(&test, argc, argv);                          \
    }
