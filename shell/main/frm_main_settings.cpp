// The Highlight Common Words option and the main window's placement, kept
// in the settings store: restored before the window is first shown, stored
// at every close.
//
// Placement values are those of the outer frame. Qt sizes a window by its
// inner rectangle and learns the frame only once the window manager has
// framed it, so a stored outer size is applied with the frame known so far
// and corrected once when the real frame appears.

#include "shell/main/frm_main.h"

#include "platform/settings_store.h"
#include "shell/main/placement_on_screen.h"
#include "shell/main/settings_names.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace sonorix {
namespace {

using namespace settings_names;
constexpr int kMinimumOuterWidth = 640;
constexpr int kMinimumOuterHeight = 350;

QSize primaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

}  // namespace

void TfrmMain::mnuOptionsHighlightClick()
{
    runCommand([this] {
        mnuOptionsHighlight->setChecked(!mnuOptionsHighlight->isChecked());
        if (SettingsStore)
            SettingsStore->writeFlag(kSettings, kHighlightCommonWords, mnuOptionsHighlight->isChecked());
    });
}

void TfrmMain::FormClose()
{
    runCommand([this] { SaveFormPosition(); });
}

void TfrmMain::LoadFormPosition()
{
    if (SettingsStore->readFlag(kFormState, kFormMaximized, false)) {
        setWindowState(windowState() | Qt::WindowMaximized);
        m_restoreMaximized = true;
        return;
    }
    const std::int32_t width = SettingsStore->readInteger(kFormState, kWidth, kNotStored);
    const std::int32_t height = SettingsStore->readInteger(kFormState, kHeight, kNotStored);
    // Never larger than all screens together: the value may be damaged.
    const QSize size = boundedOuterSize(
        {width == kNotStored ? -1 : width, height == kNotStored ? -1 : height}, desktopGeometry());
    setOuterSize(size.width(), size.height());
    // The size that the minimum may have left.
    const QSize outer = frameGeometry().size();

    const QSize screen = primaryScreenSize();
    std::int32_t top = SettingsStore->readInteger(kFormState, kTop, kNotStored);
    if (top == kNotStored)
        top = screen.height() / 2 - outer.height() / 2;
    std::int32_t left = SettingsStore->readInteger(kFormState, kLeft, kNotStored);
    if (left == kNotStored)
        left = screen.width() / 2 - outer.width() / 2;
    keepInsideWorkArea({left, top}, outer);
}

// Moves and, where it does not fit, shrinks the window into the work area
// of its screen (placement_on_screen.h).
void TfrmMain::keepInsideWorkArea(QPoint topLeft, QSize outer)
{
    const QRect placed = placementOnScreens(topLeft, outer, screenWorkAreas(), primaryWorkArea(),
                                            {kMinimumOuterWidth, kMinimumOuterHeight});
    if (placed.size() != outer)
        setOuterSize(placed.width(), placed.height());
    move(placed.topLeft());
}

void TfrmMain::SaveFormPosition()
{
    if (!SettingsStore)
        return;
    writeFormPosition(*SettingsStore, currentFormPosition());
    m_placement->markStored();
}

FormPosition TfrmMain::currentFormPosition() const
{
    FormPosition position;
    // Minimized from maximized still counts as maximized.
    position.maximized = (windowState() & Qt::WindowMaximized) != 0;
    if (position.maximized)
        return position;
    // The restored rectangle: a minimized window keeps it as its geometry.
    const QRect outer = normalGeometry().marginsAdded(frameMargins());
    position.top = outer.top();
    position.left = outer.left();
    position.width = outer.width();
    position.height = outer.height();
    return position;
}

QMargins TfrmMain::frameMargins() const
{
    const QRect inner = geometry();
    const QRect outer = frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// A width or height of -1 stays as it is.
void TfrmMain::setOuterSize(int width, int height)
{
    if (width < 0 && height < 0)
        return;
    const QMargins frame = frameMargins();
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    resize(width < 0 ? this->width() : width - frameWidth,
           height < 0 ? this->height() : height - frameHeight);
    if (frame.isNull() && !m_frameFitted)
        m_requestedOuterSize = QSize(width, height);
}

// Once the window manager has framed the window: the minimum and any
// stored size become outer sizes, as they were meant.
void TfrmMain::fitFrameOnce()
{
    if (m_frameFitted || !isVisible())
        return;
    const QMargins frame = frameMargins();
    if (frame.isNull())
        return;
    m_frameFitted = true;
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    setMinimumSize(kMinimumOuterWidth - frameWidth, kMinimumOuterHeight - frameHeight);
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // The restored size stays as it was.
    } else if (m_requestedOuterSize) {
        const QSize requested = *m_requestedOuterSize;
        resize(requested.width() < 0 ? width() : requested.width() - frameWidth,
               requested.height() < 0 ? height() : requested.height() - frameHeight);
    } else {
        resize(initialClientSize());
    }
    m_requestedOuterSize.reset();
    // The frame makes the window larger than it was placed.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        keepInsideWorkArea(frameGeometry().topLeft(), frameGeometry().size());
}

}  // namespace sonorix
