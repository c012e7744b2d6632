// Layout and behaviour of the help viewer's window.

#include "shell/help/help_window.h"

#include "lookup/error.h"
#include "shell/help/help_page.h"
#include "shell/help/help_scheme.h"
#include "shell/help/help_scheme_handler.h"
#include "shell/help/help_search_pane.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace sonorix {

namespace {

// Turns one opened help book into three ways of choosing a topic and a web view that shows it. The
// contents tree, index list and search pane each hand a link target to showTopic, which gives the
// view a help URL that the scheme handler answers from the open book. The view reports each change
// of URL back, and followView moves the tree selection to match with signals blocked, so that no
// second load starts. A null m_book.file means that nothing is open, and topics are ignored until
// openHelpFile has succeeded.
constexpr int kTargetRole = Qt::UserRole;       // the link target of an entry
constexpr int kKeywordRole = Qt::UserRole + 1;  // an index entry's own keyword

const QString kDefaultTitle = QStringLiteral("Sonorix Help");

// Maps each byte to the character of the same code, so 0xE9 becomes U+00E9 and toLatin1 in
// showTopic gets the same byte back. The length is passed along, so a zero byte does not end the
// text early.
QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Calls itself for each entry's children, with the new item as their parent; a null parent means
// the top level of the tree. Items are appended in the order of the entries and belong to the
// tree.
void addContentsItems(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<SitemapEntry>& entries)
{
    for (const SitemapEntry& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, latin1(entry.name));
        item->setData(0, kTargetRole, latin1(entry.firstLocal()));
        item->setIcon(0, tree->style()->standardIcon(entry.children.empty() ? QStyle::SP_FileIcon
                                                                            : QStyle::SP_DirIcon));
        addContentsItems(item, tree, entry.children);
    }
}

// Flattens the nested index into one list, in file order, with four spaces of indent per level: an
// entry at depth 2 starts with 8 spaces. The keyword is also stored without the indent, because
// matching by its beginning would fail on the displayed text.
void addIndexItems(QListWidget* list, const std::vector<SitemapEntry>& entries, int depth)
{
    for (const SitemapEntry& entry : entries) {
        const QString keyword = latin1(entry.name);
        auto* item = new QListWidgetItem(QString(depth * 4, QLatin1Char(' ')) + keyword, list);
        item->setData(kTargetRole, latin1(entry.firstLocal()));
        item->setData(kKeywordRole, keyword);
        addIndexItems(list, entry.children, depth + 1);
    }
}

// Walks the tree from top to bottom and returns the first entry that links to the topic, or null.
// Only the entry's side is normalized here, so objectPath must come in normalized already.
QTreeWidgetItem* findContentsItem(QTreeWidget* tree, const std::string& objectPath)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (normalizeObjectPath((*it)->data(0, kTargetRole).toString().toStdString()) == objectPath)
            return *it;
    return nullptr;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(kDefaultTitle);
    setObjectName(QStringLiteral("HelpWindow"));
    // Qt leaves this window out when it decides whether the last window has closed, so open help
    // does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    // A profile of its own, kept in memory, so that the help scheme is
    // served here and nowhere else.
    m_profile = new QWebEngineProfile(this);
    m_handler = new HelpSchemeHandler(m_profile);
    m_profile->installUrlSchemeHandler(kHelpScheme, m_handler);
    // The topics' text in the desktop's font size, as the window's own.
    m_profile->settings()->setFontSize(QWebEngineSettings::DefaultFontSize, QFontInfo(font()).pixelSize());

    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("Contents"));
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    // Titles are never cut off: the column is as wide as they are, and
    // scrolls sideways if the user narrows the pane.
    m_contents->setTextElideMode(Qt::ElideNone);
    // The only column is also the last one: stretched, it would take the width of the pane instead
    // of that of its titles, and there would be nothing to scroll sideways.
    m_contents->header()->setStretchLastSection(false);
    m_contents->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Reacts to the current item and not to clicks, so moving with the arrow keys shows topics
    // too. Code that changes the current item without wanting a load must block the tree's
    // signals. The item is null when the tree loses its current item.
    connect(m_contents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            showTopic(item->data(0, kTargetRole).toString());
    });

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(6, 6, 6, 6);
    auto* filterLabel = new QLabel(tr("&Type in the keyword to find:"));
    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("IndexFilter"));
    m_filter->setClearButtonEnabled(true);
    filterLabel->setBuddy(m_filter);
    m_index = new QListWidget;
    m_index->setObjectName(QStringLiteral("Index"));
    indexLayout->addWidget(filterLabel);
    indexLayout->addWidget(m_filter);
    indexLayout->addWidget(m_index);
    connect(m_filter, &QLineEdit::textChanged, this, &HelpWindow::applyIndexFilter);
    // A filter that matches nothing leaves the list without a current item, and Enter then does
    // nothing.
    connect(m_filter, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = m_index->currentItem(); item && !item->isHidden())
            showTopic(item->data(kTargetRole).toString());
    });
    // Unlike in the contents tree, moving the selection here shows nothing; a topic needs a click
    // or an activation such as Enter.
    connect(m_index, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showTopic(item->data(kTargetRole).toString()); });
    connect(m_index, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showTopic(item->data(kTargetRole).toString()); });

    m_navigation = new QTabWidget;
    m_navigation->setObjectName(QStringLiteral("Navigation"));
    m_navigation->addTab(m_contents, tr("Contents"));
    m_navigation->addTab(indexPage, tr("Index"));
    m_search = new HelpSearchPane;
    m_search->setObjectName(QStringLiteral("Search"));
    m_navigation->addTab(m_search, tr("Search"));
    connect(m_search, &HelpSearchPane::topicChosen, this, &HelpWindow::showFound);

    m_view = new QWebEngineView;
    m_view->setObjectName(QStringLiteral("Topic"));
    // The page must be made with m_profile, since the handler for the help scheme is installed on
    // that profile alone.
    m_view->setPage(new HelpPage(m_profile, m_view));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_view, &QWebEngineView::urlChanged, this, &HelpWindow::followView);
    connect(m_view, &QWebEngineView::urlChanged, this, &HelpWindow::updateHistoryActions);
    connect(m_view, &QWebEngineView::loadFinished, this, [this] {
        updateHistoryActions();
        // The words searched for, marked in the topic found.
        if (!m_findText.isEmpty())
            m_view->findText(m_findText);
    });

    auto* tools = new QToolBar;
    tools->setObjectName(QStringLiteral("HelpTools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"));
    m_back->setShortcut(QKeySequence::Back);
    m_back->setToolTip(tr("Back (%1)").arg(m_back->shortcut().toString(QKeySequence::NativeText)));
    m_forward = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("&Forward"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_forward->setToolTip(tr("Forward (%1)").arg(m_forward->shortcut().toString(QKeySequence::NativeText)));
    tools->addSeparator();
    m_print = tools->addAction(QIcon::fromTheme(QStringLiteral("document-print")), tr("&Print..."));
    m_print->setShortcut(QKeySequence::Print);
    m_print->setToolTip(
        tr("Print the topic (%1)").arg(m_print->shortcut().toString(QKeySequence::NativeText)));
    // All three start disabled: updateHistoryActions enables Back and Forward once there is
    // history, and openHelpFile enables Print.
    for (QAction* action : {m_back, m_forward, m_print}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
    }
    connect(m_back, &QAction::triggered, m_view, &QWebEngineView::back);
    connect(m_forward, &QAction::triggered, m_view, &QWebEngineView::forward);
    connect(m_print, &QAction::triggered, this, &HelpWindow::print);

    auto* topicSide = new QWidget;
    auto* topicLayout = new QVBoxLayout(topicSide);
    topicLayout->setContentsMargins(0, 0, 0, 0);
    topicLayout->setSpacing(0);
    topicLayout->addWidget(tools);
    topicLayout->addWidget(m_view, 1);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(m_navigation);
    m_splitter->addWidget(topicSide);
    // Only the topic side has a stretch factor, so it takes the change when the window is resized
    // and the navigation keeps its width.
    m_splitter->setStretchFactor(1, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_splitter);
    // 880 x 600 in a 9-point font; more in a larger one.
    const int line = fontMetrics().height();
    // A line height of 20 gives 1100 x 760. width() already returns the new value on the next
    // line, so the topic side is then given 810.
    resize(std::max(880, 55 * line), std::max(600, 38 * line));
    m_splitter->setSizes({290, width() - 290});
}

// Left to the base class, the children would go in an order that does not put the view, which owns
// the page, ahead of the profile.
HelpWindow::~HelpWindow()
{
    // The page must go before the profile it was made with.
    delete m_view;
    m_view = nullptr;
}

// The old book is cleared first, so a failure leaves nothing of it behind. The path is kept even
// then, so helpFile() names the file last tried, while isOpen() tells whether it opened. Only
// Error is turned into a message; other exceptions pass on to the caller.
bool HelpWindow::openHelpFile(const QString& path)
{
    clearBook();
    m_helpFile = path;
    try {
        m_book = openHelpBook(path.toLocal8Bit().toStdString());
    } catch (const Error& error) {
        m_book = HelpBook{};
        m_errorMessage = QString::fromLocal8Bit(error.what());
        showMessage(m_errorMessage);
        return false;
    }
    // The handler needs the file before the first topic is requested, as it answers the view's
    // requests from it.
    m_handler->setHelpFile(m_book.file);
    setWindowTitle(m_book.title.empty() ? kDefaultTitle : latin1(m_book.title));
    fillContents();
    fillIndex();
    m_search->setTopics(HelpSearch(*m_book.file));
    m_print->setEnabled(true);
    // Comes after fillContents because it measures the titles in the tree.
    fitNavigationWidth();
    return true;
}

// Returns everything that depends on the book to its empty state. The book is emptied before the
// tree and the list, so a selection change while they are cleared finds isOpen() false and loads
// nothing. The view is not touched: the old page stays until the next topic or message replaces
// it.
void HelpWindow::clearBook()
{
    m_handler->setHelpFile(nullptr);
    m_book = HelpBook{};
    m_errorMessage.clear();
    m_topicShown = false;
    m_contents->clear();
    m_index->clear();
    m_search->setTopics({});
    m_print->setEnabled(false);
    m_findText.clear();
    // Without the block, clearing the box would run applyIndexFilter through textChanged.
    m_filter->blockSignals(true);
    m_filter->clear();
    m_filter->blockSignals(false);
    setWindowTitle(kDefaultTitle);
}

void HelpWindow::fillContents()
{
    // A change of current item during filling would load a topic; the first topic is left to
    // showContents or showIndex. Only the tree's own signals are held back, so its display still
    // follows the new items.
    const QSignalBlocker blocker(m_contents);
    addContentsItems(nullptr, m_contents, m_book.contents);
    // Collapsed entries would not count when fitNavigationWidth measures the column.
    m_contents->expandAll();
}

void HelpWindow::fillIndex()
{
    const QSignalBlocker blocker(m_index);
    addIndexItems(m_index, m_book.index, 0);
}

// Without an open book only the tab changes, and the error message stays in view. A topic already
// shown is kept, so asking for the contents again does not lose the reader's place.
void HelpWindow::showContents()
{
    m_navigation->setCurrentIndex(0);
    if (!isOpen())
        return;
    if (!m_topicShown) {
        const QString target = latin1(m_book.defaultTopic);
        showTopic(target);
    }
    m_contents->setFocus();
}

void HelpWindow::showIndex(const QString& keyword)
{
    m_navigation->setCurrentIndex(1);
    if (!isOpen())
        return;
    {
        // The filter is reset by a direct call below, which also works when the box was empty
        // already and textChanged would not fire. All rows must be visible again before one is
        // selected.
        const QSignalBlocker blocker(m_filter);
        m_filter->clear();
    }
    applyIndexFilter(QString());

    // Two passes, so that an exact match further down wins over an earlier longer one: "print"
    // selects "Print" even if "Printer setup" stands above it. An empty keyword is the beginning
    // of every keyword, so the second pass then takes the first row.
    QListWidgetItem* match = nullptr;
    for (int row = 0; row < m_index->count() && !match; ++row)
        if (m_index->item(row)->data(kKeywordRole).toString().compare(keyword, Qt::CaseInsensitive) == 0)
            match = m_index->item(row);
    for (int row = 0; row < m_index->count() && !match; ++row)
        if (m_index->item(row)->data(kKeywordRole).toString().startsWith(keyword, Qt::CaseInsensitive))
            match = m_index->item(row);

    // A match replaces the topic on screen. Without one that topic stays, and the default topic is
    // used only if none has been shown yet.
    if (match) {
        selectIndexItem(match);
        showTopic(match->data(kTargetRole).toString());
    } else if (!m_topicShown) {
        showTopic(latin1(m_book.defaultTopic));
    }
    m_filter->setFocus();
}

// Hides the rows that do not contain the text and selects the first that begins with it, or else
// the first visible one. For "int", both "Print" and "Interval" stay visible and "Interval" is
// selected, even if it comes second. Blank text shows all rows and leaves the selection alone;
// text found nowhere clears it.
void HelpWindow::applyIndexFilter(const QString& text)
{
    const QString wanted = text.trimmed();
    QListWidgetItem* firstVisible = nullptr;
    QListWidgetItem* firstStarting = nullptr;
    for (int row = 0; row < m_index->count(); ++row) {
        QListWidgetItem* item = m_index->item(row);
        const QString keyword = item->data(kKeywordRole).toString();
        const bool visible = wanted.isEmpty() || keyword.contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!visible);
        if (!visible)
            continue;
        if (!firstVisible)
            firstVisible = item;
        if (!firstStarting && keyword.startsWith(wanted, Qt::CaseInsensitive))
            firstStarting = item;
    }
    // Typing moves the selection only; Enter or a click shows the topic.
    if (!wanted.isEmpty())
        selectIndexItem(firstStarting ? firstStarting : firstVisible);
}

void HelpWindow::selectIndexItem(QListWidgetItem* item)
{
    const QSignalBlocker blocker(m_index);
    m_index->setCurrentItem(item);
    if (!item)
        return;
    m_index->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    // Before the window is first shown the list has no height yet: centre
    // the item again once it has been laid out.
    QMetaObject::invokeMethod(
        m_index,
        [list = m_index, item] {
            // The item may have been deleted, or another one chosen, before this queued call runs,
            // so its address is compared with the current item before it is used.
            if (list->currentItem() == item)
                list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
        },
        Qt::QueuedConnection);
}

// The left side as wide as the widest contents title needs, the window
// widened to keep the topic its room, within the screen.
void HelpWindow::fitNavigationWidth()
{
    // The frames around the tree are known once the window is laid out.
    m_fitPending = !isVisible();
    // While hidden, only the wish is noted; showEvent comes back here.
    if (m_fitPending)
        return;
    m_contents->resizeColumnToContents(0);
    // The scroll bar's width is counted even while it is hidden, so titles stay whole when it
    // appears. With a column of 300, a frame of 1, a scroll bar of 14, a tab widget of 290 and a
    // viewport of 262, this is 300 + 2 + 14 + 14 + 8 = 338.
    const int needed = m_contents->columnWidth(0) + 2 * m_contents->frameWidth()
                       + m_contents->verticalScrollBar()->sizeHint().width()
                       + (m_navigation->width() - m_contents->viewport()->width()) / 2 + 8;
    const int navigation = std::max(290, needed);
    // The window only grows here, unless the screen is narrower: a navigation of 338 asks for at
    // least 928, but on a screen 800 wide the total is 800 and the topic gets 462.
    int total = std::max(width(), navigation + 590);
    if (const QScreen* shown = screen())
        total = std::min(total, shown->availableGeometry().width());
    if (total != width())
        resize(total, height());
    m_splitter->setSizes({navigation, std::max(0, total - navigation)});
}

// isVisible() is already true when this event arrives, so the call measures and clears
// m_fitPending. Later shows then leave the user's widths alone.
void HelpWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_fitPending)
        fitNavigationWidth();
}

void HelpWindow::updateHistoryActions()
{
    m_back->setEnabled(m_view->history()->canGoBack());
    m_forward->setEnabled(m_view->history()->canGoForward());
}

// The order matters: showTopic clears m_findText, so the word is set after it and is in place when
// loadFinished arrives. Only the first word is marked.
void HelpWindow::showFound(const QString& path, const QStringList& words)
{
    showTopic(path);
    m_findText = words.isEmpty() ? QString() : words.front();
}

void HelpWindow::print()
{
    if (!isOpen())
        return;
    // On the heap because printing goes on after this function returns; printTopic takes it over,
    // and a cancelled dialog lets it go.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(tr("Print Topic"));
    if (dialog.exec() == QDialog::Accepted)
        printTopic(std::move(printer));
}

void HelpWindow::printTopic(std::unique_ptr<QPrinter> printer)
{
    // The printer must live until the page has been printed on it.
    m_printer = std::move(printer);
    // Keeps the user from starting a second job that would replace the printer in use.
    m_print->setEnabled(false);
    // Connected before printing starts and for one result only; a lasting connection would make
    // each later job emit printed() once more. The book may have been closed meanwhile, so Print
    // comes back only if one is open.
    connect(
        m_view, &QWebEngineView::printFinished, this,
        [this](bool ok) {
            m_printer.reset();
            m_print->setEnabled(isOpen());
            emit printed(ok);
        },
        Qt::SingleShotConnection);
    m_view->print(m_printer.get());
}

// An empty target, as from an entry without a link, changes nothing, and m_topicShown stays as it
// was. The flag is set when the topic is requested, not when it has loaded.
void HelpWindow::showTopic(const QString& target)
{
    if (!isOpen() || target.isEmpty())
        return;
    m_findText.clear();
    m_topicShown = true;
    m_view->setUrl(helpTopicUrl(target.toLatin1().toStdString()));
}

void HelpWindow::followView(const QUrl& url)
{
    const std::string path = helpObjectPath(url);
    if (path.empty())
        return;
    // Several entries may link to the same topic. Without this check, choosing the second would
    // make the selection jump to the first, which is the one findContentsItem returns.
    QTreeWidgetItem* current = m_contents->currentItem();
    if (current && normalizeObjectPath(current->data(0, kTargetRole).toString().toStdString()) == path)
        return;
    if (QTreeWidgetItem* item = findContentsItem(m_contents, path)) {
        // Otherwise the tree would call showTopic again, which loads the topic twice and drops the
        // search word before it is marked. A topic that is not in the contents leaves the
        // selection where it was.
        const QSignalBlocker blocker(m_contents);
        m_contents->setCurrentItem(item);
    }
}

void HelpWindow::showMessage(const QString& message)
{
    const QString html = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><title>Help not available</title></head>"
        "<body style=\"font-family: sans-serif; margin: 24px; color: #202020\">"
        "<h2 style=\"color: #8b1a1a\">The help file cannot be shown</h2>"
        "<p>%1</p>"
        "<p>Reinstalling Sonorix puts the help file back in the program folder.</p>"
        "</body></html>");
    // The message is escaped so that a character such as '&' or '<' in a file name is displayed
    // and not read as markup.
    m_view->setHtml(html.arg(message.toHtmlEscaped()));
}

}  // namespace sonorix
