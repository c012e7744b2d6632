// The splash picture: 500 x 300, the name, the version and a column of
// rhymes on deep teal.

#include "scripts/make-pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <cstdlib>

namespace pictures {

namespace {

// Sizes and spacing are in pixels, not points, so the text keeps its place in the fixed layout
// whatever the screen's resolution.
QFont font(const QString& family, double pixels, int weight, bool italic, double spacing = 0)
{
    QFont f(family);
    // Pixel sizes are whole numbers: lround takes halves away from zero, so 14.5 becomes 15.
    f.setPixelSize(int(std::lround(pixels)));
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// Rhyming words stacked so that their rhyming endings stand in one column:
// spelled differently, they sound alike, which is what the program finds.
void drawRhymeColumn(QPainter& p, double column, double top, double step)
{
    struct Line {
        const char* stem;
        const char* ending;
    };
    const Line lines[] = {{"t", "ime"}, {"rh", "yme"}, {"ch", "ime"}, {"cl", "imb"}, {"subl", "ime"}};
    const QFont f = font("DejaVu Serif", 23, QFont::Normal, true);
    const QFontMetricsF m(f);
    p.setFont(f);
    double y = top;
    // The bound must match the number of entries in `lines`, and the 2 below is the index of the
    // middle one.
    for (int i = 0; i < 5; ++i) {
        // The middle word is strongest and the others fade with distance: factors 0.72, 0.86, 1,
        // 0.86, 0.72, which give the endings alpha 183, 219, 255, 219, 183.
        const double fade = 1.0 - 0.14 * std::abs(i - 2);
        const double stemWidth = m.horizontalAdvance(lines[i].stem);
        p.setPen(QColor(0xd3, 0xe6, 0xe3, int(215 * fade)));
        // Starting one measured stem width left of `column` makes each stem end exactly where its
        // ending begins; y is the text baseline.
        p.drawText(QPointF(column - stemWidth, y), lines[i].stem);
        p.setPen(QColor(0xf2, 0xc1, 0x4e, int(255 * fade)));
        p.drawText(QPointF(column, y), lines[i].ending);
        y += step;
    }
}

}  // namespace

// Paints from back to front, so the order of the steps decides what covers what. The fonts named
// here must be registered before the call, as main does.
void makeSplash()
{
    const int w = 500, h = 300;
    QImage splash(w, h, QImage::Format_RGB32);
    QPainter p(&splash);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient back(0, 0, w, h);
    back.setColorAt(0, QColor(0x11, 0x6a, 0x70));
    back.setColorAt(0.55, QColor(0x0b, 0x44, 0x52));
    back.setColorAt(1, QColor(0x06, 0x25, 0x31));
    // A new QImage holds undefined pixels; this opaque fill sets all of them before anything
    // translucent is blended on top.
    p.fillRect(splash.rect(), back);
    QRadialGradient light(QPointF(150, 95), 260);
    light.setColorAt(0, QColor(255, 255, 255, 30));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(splash.rect(), light);

    // Echo rings behind the rhyme column.
    const QPointF ringCentre(292, 148);
    for (int i = 0; i < 7; ++i) {
        // Radii run from 60 to 264 and alpha from 26 down to 8; the outer two rings reach past the
        // right edge and are clipped.
        const double r = 60 + 34 * i;
        p.setPen(QPen(QColor(255, 255, 255, 26 - 3 * i), 1.2));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: from -62 through 124 degrees, an arc centred on
        // three o'clock and open to the left.
        p.drawArc(QRectF(ringCentre.x() - r, ringCentre.y() - r, 2 * r, 2 * r), -62 * 16, 124 * 16);
    }
    // Divider between the name and the rhymes.
    QLinearGradient rule(0, 50, 0, 250);
    rule.setColorAt(0, QColor(0xf2, 0xc1, 0x4e, 0));
    rule.setColorAt(0.5, QColor(0xf2, 0xc1, 0x4e, 150));
    rule.setColorAt(1, QColor(0xf2, 0xc1, 0x4e, 0));
    p.fillRect(QRectF(322, 50, 1, 200), rule);
    // The five baselines fall at y = 88, 122, 156, 190 and 224.
    drawRhymeColumn(p, 404, 88, 34);

    // The icon, then the name block.
    p.drawImage(QPointF(38, 40), drawIcon(64, kIconColours, false));
    p.setPen(QColor(0xfb, 0xf6, 0xe9));
    p.setFont(font("DejaVu Serif", 50, QFont::Bold, false, 0.5));
    p.drawText(QPointF(34, 162), "Sonorix");
    p.setPen(QColor(0xf2, 0xc1, 0x4e));
    p.setFont(font("DejaVu Sans", 14.5, QFont::Bold, false, 4.2));
    p.drawText(QPointF(37, 190), "FREE EDITION");
    p.fillRect(QRectF(37, 204, 206, 1), QColor(0xf2, 0xc1, 0x4e, 140));
    p.setPen(QColor(0xe9, 0xe2, 0xcf));
    p.setFont(font("DejaVu Serif", 14, QFont::Normal, true));
    p.drawText(QPointF(37, 228), "The rhyming dictionary");

    // Foot line.
    p.fillRect(QRectF(0, 262, w, 38), QColor(0, 0, 0, 64));
    p.fillRect(QRectF(0, 262, w, 1), QColor(255, 255, 255, 22));
    p.setPen(QColor(0xd8, 0xe6, 0xe4));
    p.setFont(font("DejaVu Sans", 12, QFont::Normal, false, 0.6));
    p.drawText(QPointF(38, 286), "Version 2.0");
    p.setPen(QColor(0x9f, 0xbf, 0xbf));
    p.setFont(font("DejaVu Sans", 11, QFont::Normal, false, 0.4));
    const QString edition = "Sonorix FREE Edition";
    // Measured after the font is set, so the width includes the letter spacing; the text ends at x
    // = 462, matching the 38-pixel margin on the left.
    p.drawText(QPointF(w - 38 - QFontMetricsF(p.font()).horizontalAdvance(edition), 286), edition);
    // Ends painting before the image is written out.
    p.end();
    save(splash, "splash.bmp", "BMP");
}

}  // namespace pictures
