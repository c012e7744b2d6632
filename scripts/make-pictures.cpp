// Draws every picture that ships with Sonorix into the folder given as the
// first argument: the five History toolbar bitmaps, the help-book menu
// picture, the program icon at its sizes (plus the 16-colour About-box
// version) and the splash picture. Run through scripts/make-pictures.sh,
// which builds these files against QtGui and renders off screen; the results
// are committed under assets/ so a normal build never needs to run it.

#include "scripts/make-pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cstdio>
#include <cstdlib>

namespace pictures {

namespace {

QString g_outDir;

}  // namespace

void setOutputFolder(const QString& folder)
{
    g_outDir = folder;
}

void save(const QImage& image, const QString& name, const char* format)
{
    const QString path = g_outDir + "/" + name;
    QFileInfo(path).dir().mkpath(".");
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s %dx%d\n", qPrintable(name), image.width(), image.height());
}

namespace {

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

}  // namespace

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

// A closed blue book with a yellow question mark, drawn pixel by pixel: at
// 16 x 16 a hand-placed picture is crisper than any scaled drawing.
void makeHelpBook()
{
    static const char* rows[16] = {
        "................", "..kkkkkkkkkkkkk.", ".kslllllllllllk.", ".ksbbbbbbbbbbbk.",
        ".ksbbbbyyybbbbk.", ".ksbbbyybyybbbk.", ".ksbbbbbbyybbbk.", ".ksbbbbbyybbbbk.",
        ".ksbbbbbyybbbbk.", ".ksbbbbbbbbbbbk.", ".ksbbbbbyybbbbk.", ".ksbbbbbbbbbbbk.",
        ".kskkkkkkkkkkkk.", ".kspppppppppppk.", ".kkgggggggggggk.", "..kkkkkkkkkkkkk.",
    };
    auto colour = [](char c) -> QColor {
        switch (c) {
        case 'k':
            return QColor(0x17, 0x2a, 0x55);
        case 's':
            return QColor(0x1f, 0x43, 0x8c);
        case 'l':
            return QColor(0x6a, 0x93, 0xdf);
        case 'b':
            return QColor(0x30, 0x62, 0xbd);
        case 'y':
            return QColor(0xff, 0xd6, 0x3a);
        case 'p':
            return QColor(0xf5, 0xf1, 0xe4);
        case 'g':
            return QColor(0xc6, 0xbf, 0xa8);
        default:
            return QColor(0, 0, 0, 0);
        }
    };
    QImage book(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            book.setPixelColor(x, y, colour(rows[y][x]));
    save(book, "help-book.png", "PNG");
}

namespace {

void loadFonts()
{
    const QString dir = "/usr/share/fonts/truetype/dejavu/";
    for (const char* file : {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
                             "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        if (QFontDatabase::addApplicationFont(dir + file) < 0) {
            std::fprintf(stderr, "missing font %s%s (Debian package fonts-dejavu-core)\n", qPrintable(dir),
                         file);
            std::exit(1);
        }
}

}  // namespace

}  // namespace pictures

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    pictures::setOutputFolder(QString::fromLocal8Bit(argv[1]));
    pictures::loadFonts();
    pictures::makeToolbarPictures();
    pictures::makeHelpBook();
    pictures::makeIcons();
    pictures::makeSplash();
    return 0;
}
