#pragma once

// The "History" toolbar: five 48 x 48 picture buttons with two separators.
// It docks only at the top of the main window, where a grip on its left lets
// the user drag it off into a small floating window titled "History"; that
// window's close button hides the toolbar, and nothing shows it again during
// the run.
//
// The desktop's history keys are further shortcuts of its buttons (Alt+Left
// / Alt+Right for Back / Forward, Alt+Home / Alt+End for First / Last): a key
// does what a click does, only while its button is enabled, and a button's
// tooltip shows its key after the hint.

#include <QDockWidget>
#include <QKeySequence>

class QLabel;
class QToolButton;

namespace sonorix {

class HistoryTitleBar;

class HistoryToolbar : public QDockWidget {
    Q_OBJECT
public:
    explicit HistoryToolbar(QWidget* parent = nullptr);

    QToolButton* btnFirst = nullptr;
    QToolButton* btnBack = nullptr;
    QToolButton* btnForward = nullptr;
    QToolButton* btnLast = nullptr;
    QToolButton* btnClear = nullptr;

    // Makes the history keys work anywhere in `window`.
    void addShortcutsTo(QWidget* window);
    // The key of a history button; empty for Clear.
    static QKeySequence shortcutOf(const QToolButton* button);
    // The tooltip a history button shows: its hint, then its key.
    static QString shownHint(const QToolButton* button);

    static constexpr int kDockHeight = 52;
    static constexpr int kButtonSize = 48;
    static constexpr int kSeparatorWidth = 6;

private:
    QToolButton* addButton(QWidget* bar, const char* name, const char* hint, const char* picture, int left);
    void addSeparator(QWidget* bar, int left);
    void applyFloating(bool floating);
    bool eventFilter(QObject* watched, QEvent* event) override;

    HistoryTitleBar* m_titleBar = nullptr;
};

// A button picture from a 64 x 32 bitmap: the left half for the enabled
// state, the right half for the disabled state, white transparent. A null
// icon when the bitmap is missing.
QIcon twoStateIcon(const QString& resource);

}  // namespace sonorix
