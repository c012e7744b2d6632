/*
 * Works out where a window can be shown, from its wanted rectangle and the work areas of the
 * screens. placementOnScreens() first picks a work area, then limits the size to it, and last
 * moves the rectangle inside, since the move depends on the final size. It and boundedOuterSize()
 * work only on the rectangles passed in; the functions at the end are the ones that ask Qt for the
 * screens.
 */
#include "shell/main/placement_on_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>

namespace sonorix {

QSize boundedOuterSize(QSize stored, const QRect& desktop)
{
    // Any negative length becomes -1. The limit is at least 1, so an empty desktop rectangle
    // cannot turn a stored length into zero or less.
    const auto bound = [](int value, int limit) {
        return value < 0 ? -1 : std::min(value, std::max(limit, 1));
    };
    return {bound(stored.width(), desktop.width()), bound(stored.height(), desktop.height())};
}

namespace {

// The length of [start, start + length) that lies in [from, from + extent),
// in 64 bits: stored values may lie anywhere in the 32-bit range.
std::int64_t overlap(std::int64_t start, std::int64_t length, std::int64_t from, std::int64_t extent)
{
    // A window at -50 that is 200 long shows 150 on an area from 0 to 1920. When the two lie apart
    // the difference is negative, and 0 is returned.
    return std::max<std::int64_t>(0, std::min(start + length, from + extent) - std::max(start, from));
}

// The start of a side of `length` at `start`, moved the least that puts it
// inside [from, from + extent); at `from` when it is longer.
int inside(std::int64_t start, int length, int from, int extent)
{
    // Leaving early also keeps the clamp valid, as its upper bound would fall below `from` for a
    // longer side. A side of 400 at 1800 on an area of 1920 moves to 1520.
    if (length >= extent)
        return from;
    return static_cast<int>(std::clamp<std::int64_t>(start, from, std::int64_t{from} + extent - length));
}

}  // namespace

QRect placementOnScreens(QPoint topLeft, QSize size, const QList<QRect>& workAreas, const QRect& primary,
                         QSize minimum)
{
    const std::int64_t width = std::max(size.width(), 1);
    const std::int64_t height = std::max(size.height(), 1);
    const std::int64_t needWidth = std::min<std::int64_t>(kMinimumVisibleWidth, width);
    const std::int64_t needHeight = std::min<std::int64_t>(kMinimumVisibleHeight, height);
    const QRect* home = nullptr;
    std::int64_t homeShown = 0;
    for (const QRect& area : workAreas) {
        const std::int64_t across = overlap(topLeft.x(), width, area.left(), area.width());
        const std::int64_t down = overlap(topLeft.y(), height, area.top(), area.height());
        // Both directions must show enough, so a long thin strip does not count. Of equal areas
        // the first in the list wins.
        if (across >= needWidth && down >= needHeight && across * down > homeShown) {
            home = &area;
            homeShown = across * down;
        }
    }
    const QRect area = home ? *home : primary;
    // The minimum is applied last and so beats the limit: with a minimum of 800, a length of 3000
    // becomes 1920 on an area of 1920, but 800 on one of 640.
    const auto side = [](std::int64_t length, int limit, int least) {
        return static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(length, limit), least));
    };
    const int w = side(width, area.width(), minimum.width());
    const int h = side(height, area.height(), minimum.height());
    std::int64_t left = topLeft.x();
    std::int64_t top = topLeft.y();
    // With no home screen the wanted position is dropped: a width of 800 on an area 1920 wide from
    // 0 starts at 960 - 400 = 560.
    if (!home) {
        left = area.left() + area.width() / 2 - w / 2;
        top = area.top() + area.height() / 2 - h / 2;
    }
    return {inside(left, w, area.left(), area.width()), inside(top, h, area.top(), area.height()), w, h};
}

QList<QRect> screenWorkAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

QRect primaryWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect desktopGeometry()
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return desktop;
}

}  // namespace sonorix
