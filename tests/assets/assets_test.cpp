// The files that accompany the program: the pictures compiled into the
// resource keep the shapes the windows rely on, and the style sheet and
// no-result page in the program folder are plain 8-bit pages without script.

#include "assets/program_icon.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

class AssetsTest : public QObject {
    Q_OBJECT
private slots:
    void picturesHaveTheirSizes_data();
    void picturesHaveTheirSizes();
    void toolbarPictureHalves_data();
    void toolbarPictureHalves();
    void aboutIconIsDrawnForItsArea();
    void programIconOffersEverySize();
    void styleSheetDefinesTheWordClasses();
    void noResultPageIsPlainAndLinksTheStyleSheet();
};

void AssetsTest::picturesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const char* name : {"btnFirst", "btnBack", "btnForward", "btnLast", "btnClear"})
        QTest::newRow(name) << QStringLiteral(":/assets/%1.bmp").arg(name) << QSize(64, 32);
    QTest::newRow("help book") << ":/assets/help-book.png" << QSize(16, 16);
    QTest::newRow("splash") << ":/assets/splash.bmp" << QSize(500, 300);
    QTest::newRow("about icon") << ":/assets/about-icon.png" << QSize(65, 57);
    QTest::newRow("about icon at 2x") << ":/assets/about-icon@2x.png" << QSize(130, 114);
    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(size)))
            << QStringLiteral(":/assets/icons/sonorix-%1.png").arg(size) << QSize(size, size);
}

void AssetsTest::picturesHaveTheirSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

void AssetsTest::toolbarPictureHalves_data()
{
    QTest::addColumn<QString>("path");
    for (const char* name : {"btnFirst", "btnBack", "btnForward", "btnLast", "btnClear"})
        QTest::newRow(name) << QStringLiteral(":/assets/%1.bmp").arg(name);
}

// White is the transparent colour, so the background must be exactly white
// and no pixel of a shape may be; the disabled half is the enabled shape in
// grey.
void AssetsTest::toolbarPictureHalves()
{
    QFETCH(QString, path);
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.hasAlphaChannel());
    const QRgb white = qRgb(255, 255, 255);
    int shapePixels = 0, greenPixels = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb enabled = image.pixel(x, y);
            const QRgb disabled = image.pixel(x + 32, y);
            QCOMPARE(enabled == white, disabled == white);
            if (enabled == white)
                continue;
            ++shapePixels;
            greenPixels += qGreen(enabled) > qRed(enabled) + 30 && qGreen(enabled) > qBlue(enabled) + 30;
            QVERIFY(qRed(disabled) == qGreen(disabled) && qGreen(disabled) == qBlue(disabled));
        }
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(63, 31)})
        QCOMPARE(image.pixel(corner), white);
    QVERIFY2(shapePixels > 150, qPrintable(QString::number(shapePixels)));
    QVERIFY(greenPixels > shapePixels / 2);
}

// Drawn for its area at 1x and 2x: the same picture, with a transparent
// margin left and right of the tile and none above or below.
void AssetsTest::aboutIconIsDrawnForItsArea()
{
    const QImage one(QStringLiteral(":/assets/about-icon.png"));
    const QImage two(QStringLiteral(":/assets/about-icon@2x.png"));
    QVERIFY(one.hasAlphaChannel() && two.hasAlphaChannel());
    QCOMPARE(qAlpha(one.pixel(0, 28)), 0);
    QCOMPARE(qAlpha(one.pixel(32, 28)), 255);
    QCOMPARE(qAlpha(one.pixel(32, 3)), 255);
    QCOMPARE(qAlpha(two.pixel(1, 56)), 0);
    QCOMPARE(qAlpha(two.pixel(65, 56)), 255);
}

void AssetsTest::programIconOffersEverySize()
{
    const QIcon icon = sonorix::programIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
}

QByteArray programFile(const char* name)
{
    QFile file(QStringLiteral(SONORIX_PROGRAM_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isPlainText8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;  // kept to ASCII, so the page reads alike in every 8-bit set
    return true;
}

void AssetsTest::styleSheetDefinesTheWordClasses()
{
    const QByteArray css = programFile("SonorixFREE.css");
    QVERIFY2(!css.isEmpty(), "SonorixFREE.css is not in the program folder");
    QVERIFY(isPlainText8(css));
    QVERIFY(!css.contains("@charset"));
    const QString text = QString::fromLatin1(css);
    for (const char* cls : {"verycommon", "common", "somewhatcommon", "notcommon", "notindictionary", "link"})
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\.%1\\s*\\{").arg(cls))), cls);
}

void AssetsTest::noResultPageIsPlainAndLinksTheStyleSheet()
{
    const QByteArray page = programFile("noresult.html");
    QVERIFY2(!page.isEmpty(), "noresult.html is not in the program folder");
    QVERIFY(isPlainText8(page));
    const QByteArray lower = page.toLower();
    QVERIFY(lower.contains("href=\"sonorixfree.css\""));
    QVERIFY(!lower.contains("<script"));
    QVERIFY(!lower.contains("javascript:"));
    QVERIFY(!QString::fromLatin1(lower).contains(QRegularExpression(QStringLiteral("\\son\\w+\\s*="))));
    QVERIFY(lower.contains("spelling"));
}

QTEST_MAIN(AssetsTest)
#include "assets_test.moc"
