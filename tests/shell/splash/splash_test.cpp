// The splash window: its fixed geometry and flags, what it shows, its timer,
// and that it closes and deletes itself, ending the start-up wait.

#include "shell/splash/splash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QtTest>

using sonorix::TfrmSplash;

class SplashTest : public QObject {
    Q_OBJECT
private slots:
    void windowIsFixedFramelessAndOnTop();
    void centredOnPrimaryScreen();
    void pictureCoversAllButTheBottomRow();
    void timerRunsFromCreation();
    void timerHandlerClosesAndDeletes();
    void closesItselfWhenTheTimerFires();
    void waitReturnsOnceTheTimerHasClosedTheSplash();
    void startUpWaitTakesTheTimersTwoSeconds();
    void waitEndsEarlyWhenTheSplashClosesEarly();
    void applicationKeepsRunningAfterTheWait();

private:
    static int liveSplashes();
};

int SplashTest::liveSplashes()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<TfrmSplash*>(w) != nullptr;
    return count;
}

void SplashTest::windowIsFixedFramelessAndOnTop()
{
    TfrmSplash splash;
    QCOMPARE(splash.size(), QSize(500, 301));
    QCOMPARE(splash.minimumSize(), QSize(500, 301));
    QCOMPARE(splash.maximumSize(), QSize(500, 301));
    const Qt::WindowFlags flags = splash.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(splash.windowType(), Qt::SplashScreen);
    QVERIFY(splash.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(splash.objectName(), QStringLiteral("frmSplash"));

    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QCOMPARE(splash.size(), QSize(500, 301));
    QCOMPARE(splash.geometry(), splash.frameGeometry());  // no frame around the client area
    splash.setAttribute(Qt::WA_DeleteOnClose, false);     // on the stack here
}

void SplashTest::centredOnPrimaryScreen()
{
    TfrmSplash splash;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint offset = splash.geometry().center() - screen.center();
    QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

void SplashTest::pictureCoversAllButTheBottomRow()
{
    TfrmSplash splash;
    QLabel* picture = splash.findChild<QLabel*>(QStringLiteral("imgSplash"));
    QVERIFY(picture == splash.imgSplash() && picture);
    QVERIFY(splash.findChild<QWidget*>(QStringLiteral("pnlSplash")) == splash.pnlSplash());
    QVERIFY(splash.findChild<QWidget*>(QStringLiteral("Border")) == splash.border());
    QCOMPARE(picture->geometry(), QRect(0, 0, 500, 300));

    const QImage expected(QStringLiteral(":/assets/splash.bmp"));
    QCOMPARE(expected.size(), QSize(500, 300));
    const QImage shot = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(500, 301));
    QCOMPARE(shot.copy(0, 0, 500, 300), expected.convertToFormat(QImage::Format_RGB32));
    // The frame lies two pixels deep along every edge, so the one row the
    // picture leaves open is all frame.
    for (int x = 0; x < 500; ++x)
        QCOMPARE(shot.pixelColor(x, 300), QColor(Qt::black));

    // Without the picture, the teal panel shows inside the frame.
    picture->hide();
    const QImage bare = splash.grab().toImage();
    QCOMPARE(bare.pixelColor(250, 150), QColor(0x00, 0x80, 0x80));
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 150), QPoint(498, 150), QPoint(250, 1), QPoint(250, 299)})
        QCOMPARE(bare.pixelColor(p), QColor(Qt::black));
    QCOMPARE(bare.pixelColor(2, 2), QColor(0x00, 0x80, 0x80));
    QCOMPARE(bare.pixelColor(497, 298), QColor(0x00, 0x80, 0x80));
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
}

void SplashTest::timerRunsFromCreation()
{
    TfrmSplash splash;
    QTimer* timer = splash.findChild<QTimer*>(QStringLiteral("Timer"));
    QVERIFY(timer && timer == splash.timer());
    QCOMPARE(timer->interval(), 2000);
    QVERIFY(timer->isActive());
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
}

void SplashTest::timerHandlerClosesAndDeletes()
{
    QPointer<TfrmSplash> splash = new TfrmSplash;
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTimer* timer = splash->timer();
    splash->TimerTimer();
    QVERIFY(!timer->isActive());
    QVERIFY(!splash->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
}

void SplashTest::closesItselfWhenTheTimerFires()
{
    QPointer<TfrmSplash> splash = new TfrmSplash;
    splash->show();
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 10000);
}

void SplashTest::waitReturnsOnceTheTimerHasClosedTheSplash()
{
    auto* splash = new TfrmSplash;
    QPointer<TfrmSplash> watch(splash);
    bool fired = false;
    connect(splash->timer(), &QTimer::timeout, this, [&fired] { fired = true; });
    sonorix::showSplashAndWait(splash);
    QVERIFY(fired);
    QVERIFY(watch.isNull());
}

void SplashTest::startUpWaitTakesTheTimersTwoSeconds()
{
    // The work given to the wait runs once, with the splash on the screen,
    // and a slow one does not lengthen the wait.
    int runs = 0;
    bool splashShown = false;
    QElapsedTimer clock;
    clock.start();
    sonorix::showSplashAndWait([&] {
        ++runs;
        for (QWidget* window : QApplication::topLevelWidgets())
            splashShown = splashShown || (qobject_cast<TfrmSplash*>(window) && window->isVisible());
        QThread::msleep(300);
    });
    // A coarse timer may fire up to 5% early, never later than it is let.
    QVERIFY2(clock.elapsed() >= 1900 && clock.elapsed() < 2900, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(runs, 1);
    QVERIFY(splashShown);
    QCOMPARE(liveSplashes(), 0);
}

void SplashTest::waitEndsEarlyWhenTheSplashClosesEarly()
{
    auto* splash = new TfrmSplash;
    QPointer<TfrmSplash> watch(splash);
    bool fired = false;
    connect(splash->timer(), &QTimer::timeout, this, [&fired] { fired = true; });
    QTimer::singleShot(0, splash, &QWidget::close);
    sonorix::showSplashAndWait(splash);
    QVERIFY(watch.isNull());
    QVERIFY(!fired);
}

// The splash is the program's only window while it is up: its close must
// not end the application before the main window's message loop has run.
void SplashTest::applicationKeepsRunningAfterTheWait()
{
    auto* splash = new TfrmSplash;
    QTimer::singleShot(0, splash, &QWidget::close);
    sonorix::showSplashAndWait(splash);
    QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
}

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
