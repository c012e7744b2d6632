#pragma once

// Keeps a restored window placement usable. A stored placement may come
// from a screen that is no longer there (a monitor unplugged, a resolution
// lowered) or from a damaged settings file: a window restored off every
// screen could not be reached at all, and one of absurd size makes the
// window system refuse it. A window that shows only partly (left of or
// above the primary screen, as a user may place it) is left where it is.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace sonorix {

// Of a window this much at least must lie on one screen (or all of it,
// when it is smaller) for it to count as on that screen.
inline constexpr int kMinimumVisibleWidth = 100;
inline constexpr int kMinimumVisibleHeight = 50;

// A stored outer size, no larger than the whole desktop (`desktop`, the
// bounding rectangle of all screens). A width or height of -1 (not stored)
// is kept.
QSize boundedOuterSize(QSize stored, const QRect& desktop);

// The top-left corner for a window of outer size `size` placed at
// `topLeft` (any 32-bit values, as stored): `topLeft` itself when enough of
// the window lies on one of `screens`; otherwise centred on `primary` as a
// window without a stored position is, (screen width div 2) - (window width
// div 2) and the same for the height, from the screen's origin.
QPoint placementOnScreens(QPoint topLeft, QSize size, const QList<QRect>& screens,
                          const QRect& primary);

// The geometries of the screens attached now, and their bounding rectangle.
QList<QRect> screenGeometries();
QRect desktopGeometry();

}  // namespace sonorix
