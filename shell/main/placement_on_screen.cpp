#include "shell/main/placement_on_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>

namespace sonorix {

QSize boundedOuterSize(QSize stored, const QRect& desktop)
{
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
    return std::max<std::int64_t>(0, std::min(start + length, from + extent) - std::max(start, from));
}

}  // namespace

QPoint placementOnScreens(QPoint topLeft, QSize size, const QList<QRect>& screens,
                          const QRect& primary)
{
    const std::int64_t width = std::max(size.width(), 1);
    const std::int64_t height = std::max(size.height(), 1);
    const std::int64_t needWidth = std::min<std::int64_t>(kMinimumVisibleWidth, width);
    const std::int64_t needHeight = std::min<std::int64_t>(kMinimumVisibleHeight, height);
    for (const QRect& screen : screens) {
        if (overlap(topLeft.x(), width, screen.left(), screen.width()) >= needWidth
            && overlap(topLeft.y(), height, screen.top(), screen.height()) >= needHeight)
            return topLeft;
    }
    return {primary.left() + primary.width() / 2 - static_cast<int>(width / 2),
            primary.top() + primary.height() / 2 - static_cast<int>(height / 2)};
}

QList<QRect> screenGeometries()
{
    QList<QRect> geometries;
    for (const QScreen* screen : QGuiApplication::screens())
        geometries.append(screen->geometry());
    return geometries;
}

QRect desktopGeometry()
{
    QRect desktop;
    for (const QRect& screen : screenGeometries())
        desktop = desktop.united(screen);
    return desktop;
}

}  // namespace sonorix
