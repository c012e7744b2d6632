// The program icon: a quill on a teal tile, at 16 to 256 pixels, and the
// 32 x 32 16-colour version for the About box.

#include "scripts/make-pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace pictures {

namespace {

// The icon is a quill on a teal tile, writing an ink line of two equal
// waves: the same sound twice, a rhyme. The feather is drawn in its own
// frame (shaft along x from the nib at 0 to the tip at 1, the broad side of
// the vane towards +y) and mapped onto the tile.
const QPointF kNib(0.17, 0.80);
const QPointF kTip(0.86, 0.13);

QTransform featherFrame()
{
    const QPointF d = kTip - kNib;
    const QPointF n(d.y(), -d.x());  // towards the upper left
    return QTransform(d.x(), d.y(), n.x(), n.y(), kNib.x(), kNib.y());
}

// The path as a fine polygon: the paths here live in unit coordinates, where
// Qt's own curve flattening would be far too coarse.
QPolygonF flatten(const QPainterPath& path)
{
    return QTransform::fromScale(1e-3, 1e-3).map(path.toFillPolygon(QTransform::fromScale(1e3, 1e3)));
}

// The feather curves gently towards its broad side.
QPainterPath bent(const QPolygonF& polygon)
{
    QPolygonF out;
    for (const QPointF& q : polygon)
        out << QPointF(q.x(), q.y() + 0.05 * std::sin(std::numbers::pi * q.x()));
    QPainterPath path;
    path.addPolygon(out);
    path.closeSubpath();
    return path;
}

QPainterPath wedge(double x0, double y0, double x1, double y1, double x2, double y2)
{
    QPainterPath p;
    p.moveTo(x0, y0);
    p.lineTo(x1, y1);
    p.lineTo(x2, y2);
    p.closeSubpath();
    return p;
}

// The vane; `notches` cuts barb gaps into its edges for the large sizes.
// The curves are flattened first: boolean operations on paths flatten in
// their own units, far too coarsely at this scale.
QPainterPath vane(bool notches)
{
    QPainterPath curve;
    curve.moveTo(0.22, 0);
    curve.cubicTo(0.30, 0.19, 0.78, 0.17, 1.0, 0.0);
    curve.cubicTo(0.86, -0.085, 0.36, -0.095, 0.25, 0);
    curve.closeSubpath();
    QPainterPath p;
    p.addPolygon(flatten(curve));
    p.closeSubpath();
    if (notches) {
        p = p.subtracted(wedge(0.47, 0.012, 0.55, 0.3, 0.575, 0.3));
        p = p.subtracted(wedge(0.66, 0.012, 0.74, 0.3, 0.76, 0.3));
        p = p.subtracted(wedge(0.57, -0.012, 0.64, -0.2, 0.66, -0.2));
    }
    return featherFrame().map(bent(p.toFillPolygon()));
}

QPainterPath calamus()
{
    QPainterPath p;
    p.moveTo(0, 0);
    p.lineTo(0.26, 0.022);
    p.lineTo(0.26, -0.022);
    p.closeSubpath();
    return featherFrame().map(bent(flatten(p)));
}

QPainterPath shaft()
{
    QPainterPath p;
    p.moveTo(0.2, 0);
    for (int i = 1; i <= 20; ++i)
        p.lineTo(0.2 + 0.75 * i / 20.0, 0);
    QPainterPath out;
    const QTransform frame = featherFrame();
    for (int i = 0; i < p.elementCount(); ++i) {
        const auto e = p.elementAt(i);
        const QPointF q = frame.map(QPointF(e.x, 0.05 * std::sin(std::numbers::pi * e.x)));
        i == 0 ? out.moveTo(q) : out.lineTo(q);
    }
    return out;
}

}  // namespace

const IconColours kIconColours{QColor(0x22, 0x9e, 0x9b), QColor(0x0a, 0x42, 0x52), QColor(0x06, 0x2f, 0x3a),
                               QColor(0xfd, 0xf9, 0xee), QColor(0xe2, 0xd3, 0xae), QColor(0x8f, 0x78, 0x4c),
                               QColor(0xb5, 0x85, 0x2c), QColor(0xf2, 0xc1, 0x4e)};

namespace {

// The ink line: two equal humps from the nib towards the right.
QPainterPath inkLine(int size)
{
    QPainterPath p;
    const double start = kNib.x() + 0.06, length = 0.66;
    const double amplitude = size <= 16 ? 0.0 : 0.045;
    const double baselineLift = size <= 16 ? 0.02 : 0.0;
    const double baseline = kNib.y() + 0.065 - baselineLift;
    p.moveTo(kNib.x() + 0.01, kNib.y() + 0.015);
    p.quadTo(kNib.x() + 0.02, baseline, start, baseline);
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        const double x = start + length * i / steps;
        p.lineTo(x, baseline - amplitude * std::sin(4 * std::numbers::pi * i / steps));
    }
    return p;
}

void drawQuill(QPainter& p, int size, const IconColours& c, bool flat)
{
    const double px = 1.0 / size;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.ink, std::max(1.1, size / 22.0) * px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(inkLine(size));

    if (flat) {
        p.setBrush(c.vaneLight);
    } else {
        QLinearGradient g(featherFrame().map(QPointF(0.5, 0.17)), featherFrame().map(QPointF(0.5, -0.05)));
        g.setColorAt(0, c.vaneLight);
        g.setColorAt(1, c.vaneDark);
        p.setBrush(g);
    }
    p.setPen(size >= 32 ? QPen(c.vaneEdge, 0.9 * px) : Qt::NoPen);
    p.drawPath(vane(size >= 48));
    p.setBrush(c.shaft);
    p.setPen(Qt::NoPen);
    p.drawPath(calamus());
    if (size >= 32) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.shaft, std::max(1.0, size / 80.0) * px, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(shaft());
    }
}

}  // namespace

QImage drawIcon(int size, const IconColours& c, bool flat)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size, size);
    const double px = 1.0 / size;
    const double inset = size <= 32 ? 0.5 * px : 0.03;
    const QRectF tile(inset, inset, 1 - 2 * inset, 1 - 2 * inset);
    const double radius = size <= 16 ? 0.25 : 0.2;
    if (flat) {
        p.setBrush(c.backTop);
    } else {
        QLinearGradient g(0, 0, 1, 1);
        g.setColorAt(0, c.backTop);
        g.setColorAt(1, c.backBottom);
        p.setBrush(g);
    }
    p.setPen(QPen(c.rim, px));
    p.drawRoundedRect(tile, radius, radius);
    if (!flat && size >= 48) {
        QRadialGradient glow(QPointF(0.3, 0.25), 0.7);
        glow.setColorAt(0, QColor(255, 255, 255, 46));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(tile, radius, radius);
    }
    drawQuill(p, size, c, flat);
    return icon;
}

void makeIcons()
{
    for (int size : {16, 32, 48, 64, 128, 256})
        save(drawIcon(size, kIconColours, false), QString("icons/sonorix-%1.png").arg(size), "PNG");
    // The About box shows the icon in an area of 65 x 57: drawn at that size
    // and at twice it, the tile as high as the area and centred across it,
    // rather than a small picture stretched to fit.
    for (int scale : {1, 2}) {
        QImage area(65 * scale, 57 * scale, QImage::Format_ARGB32);
        area.fill(Qt::transparent);
        const QImage tile = drawIcon(57 * scale, kIconColours, false);
        QPainter p(&area);
        p.drawImage((area.width() - tile.width()) / 2, 0, tile);
        p.end();
        save(area, scale == 1 ? "about-icon.png" : "about-icon@2x.png", "PNG");
    }
}

}  // namespace pictures
