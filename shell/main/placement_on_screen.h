#pragma once

// Keeps a window placement usable. A stored placement may come from a
// screen that is no longer there (a monitor unplugged, a resolution
// lowered), from another scale (a placement stored at 1x is too large at
// 2x, where every length counts double), or from a damaged settings file;
// and the window's own initial size may not fit a small screen. The
// placement ends inside the work area of a screen (the screen less its
// panels and docks), keeping its size where that fits; a window that cannot
// be made small enough keeps its title bar on the screen.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace sonorix {

// Of a window this much at least must lie on a work area (or all of it,
// when it is smaller) for the placement to belong to that screen.
inline constexpr int kMinimumVisibleWidth = 100;
inline constexpr int kMinimumVisibleHeight = 50;

// A stored outer size, no larger than the whole desktop (`desktop`, the
// bounding rectangle of all screens). A width or height of -1 (not stored)
// is kept.
QSize boundedOuterSize(QSize stored, const QRect& desktop);

// The outer rectangle for a window of outer size `size` wanted at `topLeft`
// (any 32-bit values, as stored), never smaller than `minimum`:
// - its screen is the work area that holds the most of it, if enough of it;
//   otherwise it is centred on `primary` (the primary screen's work area),
//   (width div 2) - (window width div 2) from its origin, and the same for
//   the height;
// - each side no longer than that work area, or than `minimum` if that is
//   longer;
// - moved the least that brings it inside the work area; a side longer
//   than the work area starts at its left or top edge.
QRect placementOnScreens(QPoint topLeft, QSize size, const QList<QRect>& workAreas, const QRect& primary,
                         QSize minimum);

// The work areas of the screens attached now, the primary one's, and the
// bounding rectangle of the screens.
QList<QRect> screenWorkAreas();
QRect primaryWorkArea();
QRect desktopGeometry();

}  // namespace sonorix
