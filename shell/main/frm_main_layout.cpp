// The main window's controls, menus, toolbar and status bar, with their
// names, captions, sizes, access keys, shortcuts and tab order.

#include "shell/main/frm_main.h"

#include "assets/program_icon.h"
#include "assets/window_font.h"
#include "shell/main/application_title.h"
#include "shell/main/history_toolbar.h"
#include "shell/main/status_panels.h"
#include "shell/main/web_result_view.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace sonorix {
namespace {

// The client size leaves out the menu bar, which initialClientSize() adds, but includes the
// toolbar dock and the status bar.
constexpr int kClientWidth = 632;
constexpr int kClientHeight = 714;
constexpr int kSearchBarHeight = 37;

// The window's style without the gap between the dock and the search bar:
// the dock has a fixed height, so it needs no handle to resize it.
class NoDockSeparatorStyle : public QProxyStyle {
public:
    // Built from the style's name, so that the proxy gets a base style of its own. Given the
    // application's style object instead, it would take ownership of it.
    NoDockSeparatorStyle() : QProxyStyle(QApplication::style()->name()) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_DockWidgetSeparatorExtent)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The menu owns the item. An '&' in the caption marks the access key, and the default empty key
// sequence leaves the item without a shortcut.
QAction* addMenuItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut = {})
{
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WindowShortcut);
    return item;
}

}  // namespace

// Builds the window from the top down, and the order matters. The font is set before the controls
// exist, so that they inherit it and the label measures itself in it; the menu bar must exist
// before initialClientSize() asks for its height; and connectHandlers(), run afterwards by the
// constructor, needs every control made here.
void TfrmMain::createControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowIcon(programIcon());
    setBackgroundRole(QPalette::Button);
    setDockOptions(QMainWindow::AnimatedDocks);
    auto* style = new NoDockSeparatorStyle;
    // setStyle() does not take ownership, so the window is made the parent that deletes the style.
    style->setParent(this);
    setStyle(style);
    applyWindowFont();
    createMenus();
    createToolbar();

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The bar keeps its height while the view below, added with a stretch of 1, takes all the
    // remaining space.
    Panel1->setFixedHeight(kSearchBarHeight);
    lblWordToFind = new QLabel(QStringLiteral("&Word to Find"), Panel1);
    lblWordToFind->setObjectName(QStringLiteral("lblWordToFind"));
    // 61 pixels wide in the designed font; wider where the font needs it.
    lblWordToFind->setGeometry(8, 12, std::max(61, lblWordToFind->sizeHint().width()), 13);
    txtWordToFind = new QLineEdit(Panel1);
    txtWordToFind->setObjectName(QStringLiteral("txtWordToFind"));
    // The box starts at 92 and the label at 8, so the label can grow from 61 to 84 pixels before
    // it reaches the box. The box ends at 329, which leaves 6 pixels before the button.
    txtWordToFind->setGeometry(92, 6, 237, 21);
    // The buddy makes the label's access key, Alt+W, move the focus to the word box.
    lblWordToFind->setBuddy(txtWordToFind);
    btnSearch = new QPushButton(QStringLiteral("&Search"), Panel1);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setGeometry(335, 6, 75, 25);
    btnSearch->setDefault(true);
    // Starts disabled, to match the word box, which starts empty.
    btnSearch->setEnabled(false);
    column->addWidget(Panel1);

    // The environment may supply its own view; without a maker the web view is used. m_browser
    // owns the view, and Browser is a plain pointer to the same object for the rest of the class.
    m_browser = m_environment.makeResultView ? m_environment.makeResultView(client)
                                             : std::make_unique<WebResultView>(client);
    Browser = m_browser.get();
    Browser->widget()->setObjectName(QStringLiteral("Browser"));
    column->addWidget(Browser->widget(), 1);
    setCentralWidget(client);

    createStatusBar();
    createDialogs();
    // Tab goes from the word box to the button and then to the page. The calls chain, so each one
    // starts from the widget the previous one ended with.
    setTabOrder(txtWordToFind, btnSearch);
    setTabOrder(btnSearch, Browser->widget());
    txtWordToFind->setFocus();

    // The outer size is at least 640 x 350; the frame is taken off that
    // minimum once it is known (frm_main_settings.cpp).
    resize(initialClientSize());
    setMinimumSize(640, 350);
}

// The client area of 632 x 714 below the menu bar.
QSize TfrmMain::initialClientSize() const
{
    // The menu bar takes its height from inside the window, so it is added on top: with a bar of
    // 22 pixels the result is 632 x 736. createMenus() must have run by now.
    return {kClientWidth, kClientHeight + MainMenu1->sizeHint().height()};
}

// Only fills in the settings; no dialog is created here. A filter string alternates captions and
// patterns, separated by '|', so the one for opening holds two filters and the one for saving
// holds three.
void TfrmMain::createDialogs()
{
    dlgOpen.defaultExt = "dat";
    dlgOpen.fileName = "Sonorix.fdb";
    dlgOpen.filter = "Sonorix Database (*.fdb)|*.fdb|All Files (*.*)|*.*";
    dlgOpen.filterIndex = 1;

    dlgSave.title = "Save";
    dlgSave.defaultExt = "*.html";
    dlgSave.filter = "Web Page (*.html; *.htm)|*.html; *.htm|Text File (*.txt)|*.txt|"
                     "All Files (*.*)|*.*";
    dlgSave.overwritePrompt = true;
    dlgSave.hideReadOnly = true;
    dlgSave.pathMustExist = true;
    dlgSave.enableSizing = true;
}

// The window's controls, placed by the pixel, draw in the 8-point window
// font. The menu bar, like the menus, tooltips and dialogs, follows the
// desktop's font, as menus have always been drawn in the system's menu font.
void TfrmMain::applyWindowFont()
{
    setFont(classicWindowFont());
}

void TfrmMain::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Set explicitly, because the menu bar would otherwise inherit the font that applyWindowFont()
    // has just given the window.
    MainMenu1->setFont(QApplication::font(MainMenu1));
    setMenuBar(MainMenu1);

    mnuFile = MainMenu1->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileSave = addMenuItem(mnuFile, "mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSaveAs = addMenuItem(mnuFile, "mnuFileSaveAs", "Save &As...");
    mnuFile->addSeparator();
    mnuFileExit = addMenuItem(mnuFile, "mnuFileExit", "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4));

    mnuOptions = MainMenu1->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuOptionsHighlight = addMenuItem(mnuOptions, "mnuOptionsHighlight", "&Highlight Common Words");
    mnuOptionsHighlight->setCheckable(true);
    // The check mark is on from the start. No handler is connected yet, so setting it here runs no
    // command.
    mnuOptionsHighlight->setChecked(true);

    mnuHelp = MainMenu1->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContent = addMenuItem(mnuHelp, "mnuHelpContent", "&Contents...", QKeySequence(Qt::Key_F1));
    mnuHelpContent->setIcon(QIcon(QStringLiteral(":/assets/help-book.png")));
    mnuHelpIndex = addMenuItem(mnuHelp, "mnuHelpIndex", "&Index...");
    mnuHelp->addSeparator();
    mnuHelpAbout = addMenuItem(mnuHelp, "mnuHelpAbout", "&About Sonorix");
}

void TfrmMain::createToolbar()
{
    Toolbar = new HistoryToolbar(this);
    addDockWidget(Qt::TopDockWidgetArea, Toolbar);
    // The toolbar makes the buttons; these are second pointers to them, through which the handlers
    // and the history commands reach them.
    btnFirst = Toolbar->btnFirst;
    btnBack = Toolbar->btnBack;
    btnForward = Toolbar->btnForward;
    btnLast = Toolbar->btnLast;
    btnClear = Toolbar->btnClear;
    Toolbar->addShortcutsTo(this);
}

void TfrmMain::createStatusBar()
{
    sbStatus = new StatusPanels(this);
    sbStatus->setFont(classicWindowFont());
    sbStatus->setFixedHeight(19);
    setStatusBar(sbStatus);
}

// Runs after createControls() and before FormCreate(), so changes that the creation steps make to
// the controls already reach the handlers.
void TfrmMain::connectHandlers()
{
    connect(txtWordToFind, &QLineEdit::textChanged, this, &TfrmMain::txtWordToFindChange);
    // Qt lets Return press the default button only in dialogs, so the main window does it here.
    // Going through click() gives Return and the mouse the same path, and a disabled button blocks
    // both.
    connect(txtWordToFind, &QLineEdit::returnPressed, this, [this] {
        if (btnSearch->isEnabled())
            btnSearch->click();
    });
    connect(btnSearch, &QPushButton::clicked, this, &TfrmMain::btnSearchClick);
    connect(btnFirst, &QToolButton::clicked, this, &TfrmMain::btnFirstClick);
    connect(btnBack, &QToolButton::clicked, this, &TfrmMain::btnBackClick);
    connect(btnForward, &QToolButton::clicked, this, &TfrmMain::btnForwardClick);
    connect(btnLast, &QToolButton::clicked, this, &TfrmMain::btnLastClick);
    connect(btnClear, &QToolButton::clicked, this, &TfrmMain::btnClearClick);
    connect(mnuFileSave, &QAction::triggered, this, &TfrmMain::mnuFileSaveClick);
    connect(mnuFileSaveAs, &QAction::triggered, this, &TfrmMain::mnuFileSaveAsClick);
    connect(mnuFileExit, &QAction::triggered, this, &TfrmMain::mnuFileExitClick);
    // The menu has already inverted the check mark; the handler inverts it.
    connect(mnuOptionsHighlight, &QAction::triggered, this, [this](bool checked) {
        // With the option on, a click arrives here with checked false. The mark is put back to on,
        // and the handler then turns it off. setChecked() does not emit triggered, so this does
        // not call itself.
        mnuOptionsHighlight->setChecked(!checked);
        mnuOptionsHighlightClick();
    });
    connect(mnuHelpContent, &QAction::triggered, this, &TfrmMain::mnuHelpContentClick);
    connect(mnuHelpIndex, &QAction::triggered, this, &TfrmMain::mnuHelpIndexClick);
    connect(mnuHelpAbout, &QAction::triggered, this, &TfrmMain::mnuHelpAboutClick);
    // The page's zoom, from anywhere in the window.
    const std::pair<QKeySequence, int> zoomKeys[] = {{QKeySequence::ZoomIn, 1},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_Equal), 1},
                                                     {QKeySequence::ZoomOut, -1},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_0), 0}};
    // Each key passes its number of steps to the view: zooming in passes 1, zooming out -1 and
    // Ctrl+0 passes 0. Ctrl+= is listed as well, so that zooming in works without Shift where plus
    // shares that key.
    for (const auto& [key, steps] : zoomKeys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        // The step count is copied into the handler, since the loop variable is gone by the time a
        // key is pressed.
        connect(shortcut, &QShortcut::activated, this, [this, steps = steps] { Browser->zoom(steps); });
    }
    // The view asks before it navigates, and the handler answers through cancel, which is passed
    // on by reference.
    Browser->setBeforeNavigate(
        [this](const std::string& address, bool& cancel) { BrowserBeforeNavigate2(address, cancel); });
}

}  // namespace sonorix
