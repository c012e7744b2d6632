/*
 * Builds a dockable strip of history buttons that switches between a docked and a floating look.
 * The constructor lays out the buttons at fixed offsets and hands them a custom title bar; from
 * then on `applyFloating` keeps the title bar, the dock features and the height in step with the
 * docking state. Buttons start disabled, and a shortcut acts by clicking its button, so the
 * enabled state governs mouse and keyboard alike. Object names tie each button to its key, which
 * also appears in its tooltip.
 */
#include "shell/main/history_toolbar.h"

#include <QBitmap>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace sonorix {

// The toolbar's title bar: a grip while docked, the caption "History" and a
// close button while floating. Mouse presses it does not take move the
// toolbar (QDockWidget handles them).
class HistoryTitleBar : public QWidget {
public:
    explicit HistoryTitleBar(QDockWidget* dock) : QWidget(dock)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 1, 1, 1);
        layout->setSpacing(2);
        m_caption = new QLabel(dock->windowTitle(), this);
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("btnHistoryClose"));
        m_close->setAutoRaise(true);
        m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        m_close->setIconSize(QSize(10, 10));
        m_close->setToolTip(QStringLiteral("Close"));
        layout->addWidget(m_caption, 1);
        layout->addWidget(m_close);
        connect(m_close, &QToolButton::clicked, dock, &QWidget::close);
        // Comes last because it dereferences both the caption and the close button.
        setFloating(false);
    }

    void setFloating(bool floating)
    {
        m_floating = floating;
        m_caption->setVisible(floating);
        m_close->setVisible(floating);
        // The size hint depends on the mode, so the dock has to lay the title bar out again as
        // well as repaint it.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        // Docked, the hidden children must not decide the size: the grip is a fixed strip 9 pixels
        // wide. Floating, the layout's own hint applies.
        return m_floating ? QWidget::sizeHint() : QSize(kGripWidth, HistoryToolbar::kButtonSize);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_floating) {
            painter.fillRect(rect(), palette().color(QPalette::Mid));
            return;
        }
        // Two raised ridges, the grip of a docked toolbar.
        for (int x : {2, 5}) {
            // Each ridge is a light line with a dark one to its right, so the two fill columns 2-3
            // and 5-6 of the 9, with 3 pixels left free above and below.
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(x, 3, x, height() - 4);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(x + 1, 3, x + 1, height() - 4);
        }
    }

private:
    static constexpr int kGripWidth = 9;
    QLabel* m_caption;
    QToolButton* m_close;
    bool m_floating = false;
};

// Splits one picture into the enabled image (left half) and the disabled one (right half): a 64
// pixel wide bitmap gives columns 0-31 and 32-63. A picture that cannot be loaded gives an empty
// icon.
QIcon twoStateIcon(const QString& resource)
{
    const QImage bitmap(resource);
    if (bitmap.isNull())
        return {};
    const auto half = [&bitmap](int left) {
        QPixmap picture = QPixmap::fromImage(bitmap.copy(left, 0, bitmap.width() / 2, bitmap.height()));
        // Exactly white pixels become transparent, including those inside the drawing; near-white
        // ones stay opaque.
        picture.setMask(picture.createMaskFromColor(Qt::white));
        return picture;
    };
    QIcon icon;
    icon.addPixmap(half(0), QIcon::Normal);
    icon.addPixmap(half(bitmap.width() / 2), QIcon::Disabled);
    return icon;
}

HistoryToolbar::HistoryToolbar(QWidget* parent) : QDockWidget(QStringLiteral("History"), parent)
{
    setObjectName(QStringLiteral("Toolbar"));
    setAllowedAreas(Qt::TopDockWidgetArea);
    m_titleBar = new HistoryTitleBar(this);
    setTitleBarWidget(m_titleBar);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolbarButtons"));
    bar->setFixedHeight(kButtonSize);
    // The buttons are placed without a layout, so the bar must state its own size: the left edge
    // of the last button, 204, plus that button's width.
    bar->setMinimumWidth(204 + kButtonSize);
    btnFirst = addButton(bar, "btnFirst", "First", ":/assets/btnFirst.bmp", 0);
    btnBack = addButton(bar, "btnBack", "Back", ":/assets/btnBack.bmp", 48);
    addSeparator(bar, 96);
    btnForward = addButton(bar, "btnForward", "Forward", ":/assets/btnForward.bmp", 102);
    btnLast = addButton(bar, "btnLast", "Last", ":/assets/btnLast.bmp", 150);
    addSeparator(bar, 198);
    btnClear = addButton(bar, "btnClear", "Clear", ":/assets/btnClear.bmp", 204);
    setWidget(bar);

    connect(this, &QDockWidget::topLevelChanged, this, &HistoryToolbar::applyFloating);
    // `topLevelChanged` reports only changes, so the initial docked state is applied by hand. It
    // needs `m_titleBar` to be set already.
    applyFloating(false);
}

QToolButton* HistoryToolbar::addButton(QWidget* bar, const char* name, const char* hint, const char* picture,
                                       int left)
{
    auto* button = new QToolButton(bar);
    // `shortcutOf` looks the button up by this name; a renamed button silently loses its key.
    button->setObjectName(QLatin1String(name));
    button->setToolTip(QLatin1String(hint));
    button->setAutoRaise(true);
    button->setIcon(twoStateIcon(QLatin1String(picture)));
    button->setIconSize(QSize(32, 32));
    button->setGeometry(left, 0, kButtonSize, kButtonSize);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(false);
    return button;
}

QKeySequence HistoryToolbar::shortcutOf(const QToolButton* button)
{
    const QString name = button->objectName();
    if (name == QLatin1String("btnFirst"))
        return QKeySequence(Qt::ALT | Qt::Key_Home);
    if (name == QLatin1String("btnBack"))
        return QKeySequence(Qt::ALT | Qt::Key_Left);
    if (name == QLatin1String("btnForward"))
        return QKeySequence(Qt::ALT | Qt::Key_Right);
    if (name == QLatin1String("btnLast"))
        return QKeySequence(Qt::ALT | Qt::Key_End);
    // A button without a key, such as `btnClear`, gets an empty sequence, and `shownHint` then
    // returns the bare hint.
    return {};
}

// Call once per window: a second set of the same keys would make them ambiguous, and `activated`
// would no longer fire. The shortcuts belong to the window, not the toolbar, so they also work
// while the toolbar is closed.
void HistoryToolbar::addShortcutsTo(QWidget* window)
{
    for (QToolButton* button : {btnFirst, btnBack, btnForward, btnLast}) {
        auto* shortcut = new QShortcut(shortcutOf(button), window);
        shortcut->setObjectName(button->objectName() + QStringLiteral("Key"));
        shortcut->setContext(Qt::WindowShortcut);
        // A disabled button ignores click().
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
        button->installEventFilter(this);
    }
}

QString HistoryToolbar::shownHint(const QToolButton* button)
{
    const QKeySequence key = shortcutOf(button);
    if (key.isEmpty())
        return button->toolTip();
    // For example "Back (Alt+Left)" where the platform spells keys that way.
    return QStringLiteral("%1 (%2)").arg(button->toolTip(), key.toString(QKeySequence::NativeText));
}

// The tooltip keeps the button's hint as it is and adds the key after it.
bool HistoryToolbar::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shownHint(button), button);
        // Handled here, so the button does not show its own tooltip without the key.
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void HistoryToolbar::addSeparator(QWidget* bar, int left)
{
    auto* line = new QFrame(bar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // Leaves 6 pixels free above and below the line.
    line->setGeometry(left, 6, kSeparatorWidth, kButtonSize - 12);
}

void HistoryToolbar::applyFloating(bool floating)
{
    m_titleBar->setFloating(floating);
    if (floating) {
        setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
        // Undoes the fixed height of the docked state, which had set both the minimum and the
        // maximum.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        // A small window just around the buttons, once it has come loose.
        QTimer::singleShot(0, this, [this] {
            // The toolbar may have been docked again before the timer fires.
            if (isFloating())
                resize(sizeHint());
        });
    } else {
        // Without the closable feature the toolbar can be closed only while floating; the vertical
        // title bar puts the grip at the side of the buttons.
        setFeatures(DockWidgetMovable | DockWidgetFloatable | DockWidgetVerticalTitleBar);
        setFixedHeight(kDockHeight);
    }
}

}  // namespace sonorix
