// Draws every picture that ships with Sonorix into the folder given as the
// first argument: the five History toolbar bitmaps, the help-book menu
// picture, the program icon at its sizes (plus the 16-colour About-box
// version) and the splash picture. Run through scripts/make-pictures.sh,
// which builds this file against QtGui and renders off screen; the results
// are committed under assets/ so a normal build never needs to run it.

#include <QColor>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

QString g_outDir;

void save(const QImage& image, const QString& name, const char* format)
{
    const QString path = g_outDir + "/" + name;
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s %dx%d\n", qPrintable(name), image.width(), image.height());
}

// ---------------------------------------------------------------- toolbar

// The two looks of a toolbar picture: enabled (green) and disabled (grey).
struct GlyphLook {
    QColor top, bottom, outline;
};

const GlyphLook kEnabled{QColor(0x6c, 0xcf, 0x5f), QColor(0x23, 0x8a, 0x2e), QColor(0x14, 0x55, 0x1b)};
const GlyphLook kDisabled{QColor(0xcf, 0xcf, 0xcf), QColor(0xa6, 0xa6, 0xa6), QColor(0x80, 0x80, 0x80)};

QPainterPath triangleLeft(double tipX, double backX, double top, double bottom)
{
    QPainterPath p;
    p.moveTo(tipX, (top + bottom) / 2);
    p.lineTo(backX, top);
    p.lineTo(backX, bottom);
    p.closeSubpath();
    return p;
}

QPainterPath arrowLeft()
{
    QPainterPath head = triangleLeft(3.5, 17.5, 4.5, 27.5);
    QPainterPath shaft;
    shaft.addRect(QRectF(16.5, 11.5, 12.0, 9.0));
    return head.united(shaft).simplified();
}

QPainterPath mirrored(const QPainterPath& path)
{
    return QTransform(-1, 0, 0, 1, 32, 0).map(path);
}

// One 32 x 32 half: the shape drawn smoothly on transparency, then every
// pixel snapped to opaque or to pure white, because white is the colour key
// and a half-white fringe would show as a halo on the button face.
QImage drawGlyph(const QPainterPath& shape, const GlyphLook& look)
{
    QImage layer(32, 32, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 4, 0, 28);
        fill.setColorAt(0, look.top);
        fill.setColorAt(1, look.bottom);
        p.setBrush(fill);
        p.setPen(QPen(look.outline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
    }
    QImage half(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QColor c = layer.pixelColor(x, y);
            QColor out = c.alpha() >= 110 ? QColor(c.red(), c.green(), c.blue()) : QColor(Qt::white);
            if (c.alpha() >= 110 && out == QColor(Qt::white))
                out = QColor(0xfe, 0xfe, 0xfe);  // never the colour key inside a shape
            half.setPixelColor(x, y, out);
        }
    return half;
}

void makeToolbarPicture(const QString& name, const QPainterPath& shape)
{
    QImage bitmap(64, 32, QImage::Format_RGB32);
    QPainter p(&bitmap);
    p.drawImage(0, 0, drawGlyph(shape, kEnabled));
    p.drawImage(32, 0, drawGlyph(shape, kDisabled));
    p.end();
    save(bitmap, name, "BMP");
}

void makeToolbarPictures()
{
    const QPainterPath first = triangleLeft(3.5, 16.5, 6.5, 25.5).united(triangleLeft(14.5, 27.5, 6.5, 25.5));
    QPainterPath square;
    square.addRoundedRect(QRectF(6.5, 6.5, 19, 19), 2, 2);
    makeToolbarPicture("btnFirst.bmp", first);
    makeToolbarPicture("btnBack.bmp", arrowLeft());
    makeToolbarPicture("btnForward.bmp", mirrored(arrowLeft()));
    makeToolbarPicture("btnLast.bmp", mirrored(first));
    makeToolbarPicture("btnClear.bmp", square);
}

// ---------------------------------------------------------------- help book

// A closed blue book with a yellow question mark, drawn pixel by pixel: at
// 16 x 16 a hand-placed picture is crisper than any scaled drawing.
void makeHelpBook()
{
    static const char* rows[16] = {
        "................",
        "..kkkkkkkkkkkkk.",
        ".kslllllllllllk.",
        ".ksbbbbbbbbbbbk.",
        ".ksbbbbyyybbbbk.",
        ".ksbbbyybyybbbk.",
        ".ksbbbbbbyybbbk.",
        ".ksbbbbbyybbbbk.",
        ".ksbbbbbyybbbbk.",
        ".ksbbbbbbbbbbbk.",
        ".ksbbbbbyybbbbk.",
        ".ksbbbbbbbbbbbk.",
        ".kskkkkkkkkkkkk.",
        ".kspppppppppppk.",
        ".kkgggggggggggk.",
        "..kkkkkkkkkkkkk.",
    };
    auto colour = [](char c) -> QColor {
        switch (c) {
        case 'k': return QColor(0x17, 0x2a, 0x55);
        case 's': return QColor(0x1f, 0x43, 0x8c);
        case 'l': return QColor(0x6a, 0x93, 0xdf);
        case 'b': return QColor(0x30, 0x62, 0xbd);
        case 'y': return QColor(0xff, 0xd6, 0x3a);
        case 'p': return QColor(0xf5, 0xf1, 0xe4);
        case 'g': return QColor(0xc6, 0xbf, 0xa8);
        default: return QColor(0, 0, 0, 0);
        }
    };
    QImage book(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            book.setPixelColor(x, y, colour(rows[y][x]));
    save(book, "help-book.png", "PNG");
}

// ---------------------------------------------------------------- icon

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

struct IconColours {
    QColor backTop, backBottom, rim, vaneLight, vaneDark, vaneEdge, shaft, ink;
};

const IconColours kIconColours{
    QColor(0x22, 0x9e, 0x9b), QColor(0x0a, 0x42, 0x52), QColor(0x06, 0x2f, 0x3a),
    QColor(0xfd, 0xf9, 0xee), QColor(0xe2, 0xd3, 0xae), QColor(0x8f, 0x78, 0x4c),
    QColor(0xb5, 0x85, 0x2c), QColor(0xf2, 0xc1, 0x4e)};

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

// The classic 16 colours of the About box icon; one entry, a magenta that
// the picture never uses, gives way to transparency.
QImage sixteenColours(const QImage& source)
{
    const QList<QRgb> table{
        qRgba(0, 0, 0, 0),       qRgb(0x80, 0, 0),        qRgb(0, 0x80, 0),       qRgb(0x80, 0x80, 0),
        qRgb(0, 0, 0x80),        qRgb(0x80, 0, 0x80),     qRgb(0, 0x80, 0x80),    qRgb(0xc0, 0xc0, 0xc0),
        qRgb(0x80, 0x80, 0x80),  qRgb(0xff, 0, 0),        qRgb(0, 0xff, 0),       qRgb(0xff, 0xff, 0),
        qRgb(0, 0, 0xff),        qRgb(0, 0, 0),           qRgb(0, 0xff, 0xff),    qRgb(0xff, 0xff, 0xff)};
    QImage out(source.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb s = source.pixel(x, y);
            int best = 0;
            if (qAlpha(s) >= 128) {
                long bestDistance = -1;
                for (int i = 1; i < table.size(); ++i) {
                    const long dr = qRed(s) - qRed(table[i]), dg = qGreen(s) - qGreen(table[i]),
                               db = qBlue(s) - qBlue(table[i]);
                    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
            }
            out.setPixel(x, y, best);
        }
    return out;
}

void makeIcons()
{
    QDir(g_outDir).mkpath("icons");
    for (int size : {16, 32, 48, 64, 128, 256})
        save(drawIcon(size, kIconColours, false), QString("icons/sonorix-%1.png").arg(size), "PNG");
    const IconColours vga{QColor(0, 0x80, 0x80), QColor(0, 0x80, 0x80), QColor(0, 0, 0x80),
                          QColor(0xff, 0xff, 0xff), QColor(0xff, 0xff, 0xff), QColor(0x80, 0x80, 0x80),
                          QColor(0x80, 0x80, 0), QColor(0xff, 0xff, 0)};
    save(sixteenColours(drawIcon(32, vga, true)), "sonorix-32x16c.png", "PNG");
}

// ---------------------------------------------------------------- splash

QFont font(const QString& family, double pixels, int weight, bool italic, double spacing = 0)
{
    QFont f(family);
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
    struct Line { const char* stem; const char* ending; };
    const Line lines[] = {{"t", "ime"}, {"rh", "yme"}, {"ch", "ime"}, {"cl", "imb"}, {"subl", "ime"}};
    const QFont f = font("DejaVu Serif", 23, QFont::Normal, true);
    const QFontMetricsF m(f);
    p.setFont(f);
    double y = top;
    for (int i = 0; i < 5; ++i) {
        const double fade = 1.0 - 0.14 * std::abs(i - 2);
        const double stemWidth = m.horizontalAdvance(lines[i].stem);
        p.setPen(QColor(0xd3, 0xe6, 0xe3, int(215 * fade)));
        p.drawText(QPointF(column - stemWidth, y), lines[i].stem);
        p.setPen(QColor(0xf2, 0xc1, 0x4e, int(255 * fade)));
        p.drawText(QPointF(column, y), lines[i].ending);
        y += step;
    }
}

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
    p.fillRect(splash.rect(), back);
    QRadialGradient light(QPointF(150, 95), 260);
    light.setColorAt(0, QColor(255, 255, 255, 30));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(splash.rect(), light);

    // Echo rings behind the rhyme column.
    const QPointF ringCentre(292, 148);
    for (int i = 0; i < 7; ++i) {
        const double r = 60 + 34 * i;
        p.setPen(QPen(QColor(255, 255, 255, 26 - 3 * i), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(ringCentre.x() - r, ringCentre.y() - r, 2 * r, 2 * r), -62 * 16, 124 * 16);
    }
    // Divider between the name and the rhymes.
    QLinearGradient rule(0, 50, 0, 250);
    rule.setColorAt(0, QColor(0xf2, 0xc1, 0x4e, 0));
    rule.setColorAt(0.5, QColor(0xf2, 0xc1, 0x4e, 150));
    rule.setColorAt(1, QColor(0xf2, 0xc1, 0x4e, 0));
    p.fillRect(QRectF(322, 50, 1, 200), rule);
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
    p.drawText(QPointF(w - 38 - QFontMetricsF(p.font()).horizontalAdvance(edition), 286), edition);
    p.end();
    save(splash, "splash.bmp", "BMP");
}

void loadFonts()
{
    const QString dir = "/usr/share/fonts/truetype/dejavu/";
    for (const char* file : {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSans.ttf",
                             "DejaVuSans-Bold.ttf"})
        if (QFontDatabase::addApplicationFont(dir + file) < 0) {
            std::fprintf(stderr, "missing font %s%s (Debian package fonts-dejavu-core)\n", qPrintable(dir), file);
            std::exit(1);
        }
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outDir);
    loadFonts();
    makeToolbarPictures();
    makeHelpBook();
    makeIcons();
    makeSplash();
    return 0;
}
