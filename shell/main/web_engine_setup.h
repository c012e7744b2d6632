#pragma once

// How the program's web views (the result view, the help window) start the
// browser engine: quiet on standard error, drawn without the GPU (a text page
// needs none, and the engine's GPU channel reports transient failures on
// every start under a software display) and put on the screen by Qt Quick's
// software renderer, without keeping pages left behind in memory, with the
// engine's small-memory settings, and in the desktop's colour scheme, so that
// pages offering a dark look show it on a dark desktop.
//
// The engine reads its switches once, when the first web view or profile is
// made: call prepareWebEngine after the application object exists and before
// that.

#include <QPalette>
#include <QProcessEnvironment>
#include <QString>

namespace sonorix {

// True when the palette draws light text on a dark window.
bool isDarkPalette(const QPalette& palette);

// The engine switches for a desktop drawn with `palette`, followed by the
// user's own (`userFlags`, from QTWEBENGINE_CHROMIUM_FLAGS), which win where
// they differ.
QString webEngineFlags(const QPalette& palette, const QString& userFlags);

// Applies webEngineFlags to the environment the engine reads, turns off
// the engine's start-up report on standard error, and takes out what
// prepareDrawingWithoutOpenGl put in the environment (the application
// object has read it). The environment is not changed again once the
// engine's threads run: programs the window starts get theirs from
// environmentForOtherPrograms. The user's switches are the ones found at
// the first call.
void prepareWebEngine();

// The environment for a program the window starts (what a link opens):
// this process's, with the engine switches as the user had them before
// prepareWebEngine (none, if none), so that a browser built on the same
// engine starts with its own rather than ours.
QProcessEnvironment environmentForOtherPrograms();

// Before the application object exists: the views are put on the screen by
// Qt Quick's software renderer and, under X, no OpenGL is loaded at all
// (the notes Qt and the engine print about its absence are left out).
// QT_QUICK_BACKEND or QSG_RHI_BACKEND in the environment keeps Qt's own
// choice, QT_XCB_GL_INTEGRATION keeps OpenGL.
void prepareDrawingWithoutOpenGl();

}  // namespace sonorix
