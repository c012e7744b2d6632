#pragma once

// The splash window: the splash picture in a frameless 500 x 301 window,
// centred on the primary screen above every other window, shown before the
// main window exists. Its timer closes it 2000 ms after it was created, and
// it deletes itself when it closes.

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace sonorix {

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 500;
    static constexpr int kClientHeight = 301;
    static constexpr int kTimerInterval = 2000;
    static constexpr int kBorderWidth = 2;

    explicit TfrmSplash(QWidget* parent = nullptr);

    QLabel* imgSplash() const { return m_imgSplash; }
    QWidget* pnlSplash() const { return m_pnlSplash; }
    QWidget* border() const { return m_border; }
    QTimer* timer() const { return m_timer; }

public slots:
    // The timer's handler: switches the timer off and closes the splash.
    void TimerTimer();

private:
    QWidget* m_pnlSplash = nullptr;
    QWidget* m_border = nullptr;
    QLabel* m_imgSplash = nullptr;
    QTimer* m_timer = nullptr;
};

// Shows the splash without making it modal, paints it at once and processes
// events until it has closed; takes ownership of it and returns once it is
// deleted.
void showSplashAndWait(TfrmSplash* splash);

// The start-up wait: a new splash, shown until its timer closes it.
// `whileShown`, when given, runs once during the wait, as soon as the splash
// has been painted on the screen.
void showSplashAndWait(const std::function<void()>& whileShown = {});

}  // namespace sonorix
