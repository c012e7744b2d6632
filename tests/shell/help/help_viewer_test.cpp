// The Linux help binding and its window, on the help file the build made.

#include "shell/help/help_page.h"
#include "shell/help/help_scheme.h"
#include "shell/help/help_search_pane.h"
#include "shell/help/help_viewer_binding.h"
#include "shell/help/help_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace sonorix {

namespace {

const QString kHelpFile = QStringLiteral(SONORIX_TEST_HELP_FILE);

// The last argument of htmlHelp() is an integer that carries an address for the index command, as
// in the Windows HTML Help call. The keyword must stay alive during the call.
std::uintptr_t keywordArgument(const char* keyword)
{
    return reinterpret_cast<std::uintptr_t>(keyword);
}

// The text of the page the view shows now.
QString pageText(QWebEngineView* view)
{
    // The web engine hands over the text later, through a callback, so a local event loop waits
    // for it. The flag skips that wait if the callback has already run, because quitting a loop
    // that has not started has no effect.
    QString text;
    bool done = false;
    QEventLoop loop;
    view->page()->toPlainText([&](const QString& result) {
        text = result;
        done = true;
        loop.quit();
    });
    // Gives up after five seconds and returns an empty text. Callers that poll then simply ask
    // again.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    return text;
}

QString topicOf(QWebEngineView* view)
{
    return QString::fromStdString(helpObjectPath(view->url()));
}

// The filter hides rows and does not remove them, so count() alone does not tell what the user
// sees. Trimming drops any indent in front of a keyword.
QStringList visibleIndexKeywords(QListWidget* list)
{
    QStringList keywords;
    for (int row = 0; row < list->count(); ++row)
        if (!list->item(row)->isHidden())
            keywords << list->item(row)->text().trimmed();
    return keywords;
}

// Makes the protected navigation check public, so a test can ask for the decision on an address
// without loading it.
class ExposedHelpPage : public HelpPage {
public:
    using HelpPage::acceptNavigationRequest;
    using HelpPage::HelpPage;
};

}  // namespace

// Each test that needs a help window makes its own binding and sends it commands as the program
// would. Pages load in the background, so what the view shows is polled with a time limit, while
// the lists and the tabs are checked straight after the command.
class HelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    void contentsOpensAtTheDefaultTopic();
    void indexOpensWithWhatsNewSelected();
    void indexFilterNarrowsTheListAndEnterShowsTheTopic();
    void choosingAContentsEntryShowsItsTopic();
    void searchFindsWordsInTheTopicsBodies();
    void backAndForwardRetraceTheTopicsRead();
    void printWritesTheTopic();
    void titlesAreNotCutOffInALargeFont();
    void indexNamesTheStylesInWords();
    void missingOrDamagedFileShowsTheViewersMessage();
    void unknownCommandOpensNothing();
    void helpWindowStaysWithItsOwner();
    void topicMissingFromTheFileSaysSo();
    void linksLeaveTheHelpOnlyForItsOwnPages();
    void renamedProgramAsksForItsOwnHelpFile();
};

void HelpViewerTest::contentsOpensAtTheDefaultTopic()
{
    HelpViewerBinding binding;
    QVERIFY(binding.isAvailable());
    const std::uintptr_t id = binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
    HelpWindow* window = binding.window();
    QVERIFY(window);
    // The command answers with the native id of the help window.
    QCOMPARE(id, static_cast<std::uintptr_t>(window->winId()));
    QVERIFY(window->isVisible());
    QVERIFY(window->isOpen());
    QCOMPARE(window->navigation()->currentIndex(), 0);

    QTreeWidget* tree = window->contentsTree();
    // The counts and titles follow the contents of the built help file, so adding or moving a
    // top-level topic means changing them here.
    QCOMPARE(tree->topLevelItemCount(), 5);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Welcome to Sonorix FREE Edition"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 6);
    QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("What's New"));

    // The address can change before the page's text has arrived, so both are waited for, one after
    // the other.
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/welcome.htm"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pageText(window->view()).contains("Type a word, press Enter"), 10000);
    // Nothing was chosen in the tree: the selection follows the topic on screen.
    QVERIFY(tree->currentItem());
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Welcome to Sonorix FREE Edition"));
}

void HelpViewerTest::indexOpensWithWhatsNewSelected()
{
    HelpViewerBinding binding;
    // Contents first, then Index: one window serves both.
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
    HelpWindow* window = binding.window();
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayIndex, keywordArgument(kHelpIndexKeyword));
    // The second command must reuse the window, not open another beside it.
    QCOMPARE(binding.window(), window);

    QCOMPARE(window->navigation()->currentIndex(), 1);
    QListWidget* index = window->indexList();
    QVERIFY(index->count() > 40);
    QVERIFY(index->currentItem());
    QCOMPARE(index->currentItem()->text(), QStringLiteral("What's New"));
    QVERIFY(index->currentItem()->isSelected());
    // The keyword selects a row and is not typed into the filter, so the whole index stays
    // visible.
    QVERIFY(window->indexFilter()->text().isEmpty());
    QCOMPARE(visibleIndexKeywords(index).size(), index->count());
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/whats_new.htm"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pageText(window->view()).contains("What's New in Version 2.0"), 10000);
}

void HelpViewerTest::indexFilterNarrowsTheListAndEnterShowsTheTopic()
{
    HelpViewerBinding binding;
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayIndex, keywordArgument(kHelpIndexKeyword));
    HelpWindow* window = binding.window();
    // Waits for the first topic to settle. Otherwise the later check that typing leaves the topic
    // alone could meet a page still loading.
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/whats_new.htm"), 10000);

    QLineEdit* filter = window->indexFilter();
    // Letter case is ignored, and the first row that matches becomes the current one, ready for
    // Enter.
    QTest::keyClicks(filter, QStringLiteral("SAVE"));
    QCOMPARE(visibleIndexKeywords(window->indexList()), (QStringList{"Save", "Save As"}));
    QCOMPARE(window->indexList()->currentItem()->text(), QStringLiteral("Save"));
    // Typing moves the selection only.
    QCOMPARE(topicOf(window->view()), QStringLiteral("/whats_new.htm"));
    QTest::keyClick(filter, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/saving.htm"), 10000);

    filter->clear();
    // Clearing the filter brings back the rows it had hidden.
    QCOMPARE(visibleIndexKeywords(window->indexList()).size(), window->indexList()->count());
    QTest::keyClicks(filter, QStringLiteral("no such keyword"));
    QVERIFY(visibleIndexKeywords(window->indexList()).isEmpty());
}

void HelpViewerTest::choosingAContentsEntryShowsItsTopic()
{
    HelpViewerBinding binding;
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
    HelpWindow* window = binding.window();
    // Taken by position, so the title is checked before use: a reordered contents tree fails here
    // and not with a puzzling wrong topic later.
    QTreeWidgetItem* history = window->contentsTree()->topLevelItem(0)->child(2);
    QCOMPARE(history->text(0), QStringLiteral("The History Toolbar"));
    // Making the entry current is enough to show its topic; no click or Enter is needed.
    window->contentsTree()->setCurrentItem(history);
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/history.htm"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pageText(window->view()).contains("First, Back, Forward and Last"), 10000);

    // A second Contents keeps the topic on screen.
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
    // Nothing is supposed to happen, so there is no condition to poll for. The pause gives an
    // unwanted return to the default topic time to show.
    QTest::qWait(200);
    QCOMPARE(topicOf(window->view()), QStringLiteral("/history.htm"));
}

void HelpViewerTest::searchFindsWordsInTheTopicsBodies()
{
    HelpViewerBinding binding;
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
    HelpWindow* window = binding.window();
    HelpSearchPane* search = window->searchPane();
    window->navigation()->setCurrentWidget(search);
    // "paradigm" is only in the body of one topic: not in a title, the
    // contents or the index.
    for (const QString& keyword : visibleIndexKeywords(window->indexList()))
        QVERIFY(!keyword.contains(QStringLiteral("paradigm"), Qt::CaseInsensitive));
    // The cases fix the rules of a search. Letter case is ignored, and all words must occur in the
    // topic, so one unknown word empties the result. The start of a word is enough, as "parad"
    // finds "paradigm", but a part from its middle is not, as "aradigm" finds nothing.
    const struct {
        const char* query;
        QStringList titles;  // the first ones, in order
        const char* status;
    } cases[] = {
        {"Paradigm", {"Reading a Result Page"}, "1 topic found."},
        {"paradigm climb", {"Reading a Result Page"}, "1 topic found."},
        {"paradigm proverbs-and-zebras", {}, "No topics found."},
        {"parad", {"Reading a Result Page"}, "1 topic found."},
        {"aradigm", {}, "No topics found."},
    };
    for (const auto& c : cases) {
        search->searchBox()->setText(QString::fromLatin1(c.query));
        QTest::keyClick(search->searchBox(), Qt::Key_Return);
        QStringList titles;
        for (int row = 0; row < search->results()->count(); ++row)
            titles << search->results()->item(row)->text();
        // The complete list is compared, so an extra topic fails as well as a missing one. The
        // search is finished when the key press returns, which is why nothing is polled here.
        QCOMPARE(titles, c.titles);
        QCOMPARE(search->status()->text(), QString::fromLatin1(c.status));
    }
    // A word in many topics: the topic about it comes first.
    search->searchBox()->setText(QStringLiteral("history"));
    // Starts the search directly, without the Enter key used above.
    search->listTopics();
    QVERIFY(search->results()->count() > 2);
    QCOMPARE(search->results()->item(0)->text(), QStringLiteral("The History Toolbar"));

    // Choosing a found topic shows it.
    search->searchBox()->setText(QStringLiteral("paradigm"));
    search->listTopics();
    QListWidgetItem* found = search->results()->item(0);
    // Sends the list's own signal, which stands for the user activating the row.
    search->results()->itemActivated(found);
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/result_page.htm"), 10000);
}

void HelpViewerTest::backAndForwardRetraceTheTopicsRead()
{
    HelpViewerBinding binding;
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
    HelpWindow* window = binding.window();
    // The first topic must be fully loaded before the next is chosen, so that there is a topic to
    // go back to.
    QTRY_VERIFY_WITH_TIMEOUT(pageText(window->view()).contains("Type a word, press Enter"), 10000);
    QVERIFY(!window->backAction()->isEnabled() && !window->forwardAction()->isEnabled());
    window->contentsTree()->setCurrentItem(window->contentsTree()->topLevelItem(0)->child(2));
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/history.htm"), 10000);
    // The buttons are updated some time after the address changes, so this one is polled. Once
    // Back is on, Forward can be checked at once.
    QTRY_VERIFY(window->backAction()->isEnabled());
    QVERIFY(!window->forwardAction()->isEnabled());

    window->backAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/welcome.htm"), 10000);
    QTRY_VERIFY(window->forwardAction()->isEnabled());
    // Going back to the first topic leaves nothing before it, so Back goes off as Forward comes
    // on.
    QVERIFY(!window->backAction()->isEnabled());
    // The contents follow the topic on screen.
    QCOMPARE(window->contentsTree()->currentItem()->text(0),
             QStringLiteral("Welcome to Sonorix FREE Edition"));

    window->forwardAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/history.htm"), 10000);
    QCOMPARE(window->backAction()->shortcut(), QKeySequence(QKeySequence::Back));
}

void HelpViewerTest::printWritesTheTopic()
{
    HelpViewerBinding binding;
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
    HelpWindow* window = binding.window();
    QTRY_VERIFY_WITH_TIMEOUT(pageText(window->view()).contains("Type a word, press Enter"), 10000);
    QVERIFY(window->printAction()->isEnabled());
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("topic.pdf"));
    // Held by a unique_ptr because the window takes over the printer. Printing goes on after
    // printTopic() has returned, so the printer must live longer than that call.
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    // Set up before printing starts, so the signal cannot be missed.
    QSignalSpy printed(window, &HelpWindow::printed);
    window->printTopic(std::move(printer));
    QVERIFY(printed.wait(20000));
    // The first argument of the first signal tells whether printing succeeded.
    QCOMPARE(printed.front().front().toBool(), true);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must begin with the PDF signature and have some substance, so an empty or broken
    // output fails even if the signal reported success.
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 2000);
    // The action must be usable again once the job is done.
    QVERIFY(window->printAction()->isEnabled());
}

void HelpViewerTest::titlesAreNotCutOffInALargeFont()
{
    // The help window follows the desktop's font, here 14 points.
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPointSize(14);
    // Set before the help window is made, so the window is laid out with the large font from the
    // start.
    QApplication::setFont(large);
    {
        HelpViewerBinding binding;
        binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
        HelpWindow* window = binding.window();
        // Column and pane widths are final only after the window has been laid out on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTreeWidget* tree = window->contentsTree();
        QCOMPARE(tree->font().pointSize(), 14);
        // Every title fits in the column, and the column in the pane.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // An item under a collapsed parent has an empty rectangle, so this check also requires
            // the tree to be fully expanded.
            const QRect cell = tree->visualItemRect(*it);
            const int textWidth = tree->fontMetrics().horizontalAdvance((*it)->text(0));
            QVERIFY2(cell.width() >= textWidth, qPrintable((*it)->text(0)));
        }
        // A column wider than the viewport would have to be scrolled sideways to read the titles.
        QVERIFY2(
            tree->viewport()->width() >= tree->columnWidth(0),
            qPrintable(QStringLiteral("%1 < %2").arg(tree->viewport()->width()).arg(tree->columnWidth(0))));
        // The topic's text follows the same font size.
        QTRY_VERIFY_WITH_TIMEOUT(pageText(window->view()).contains("Type a word, press Enter"), 10000);
        QString size;
        // The result arrives later through the callback, so it is polled below. The script runs in
        // a world of its own, apart from the page's scripts, but sees the same document.
        window->view()->page()->runJavaScript(QStringLiteral("getComputedStyle(document.body).fontSize"),
                                              QWebEngineScript::ApplicationWorld,
                                              [&size](const QVariant& value) { size = value.toString(); });
        QTRY_VERIFY(!size.isEmpty());
        // The browser reports pixels while the font was set in points. QFontInfo gives the pixel
        // size in use on this screen, whatever its resolution.
        QCOMPARE(size, QStringLiteral("%1px").arg(QFontInfo(tree->font()).pixelSize()));
    }
    // The font belongs to the whole process, so it is put back for the tests that follow. The
    // inner block has ended the binding by then.
    QApplication::setFont(desktop);
}

void HelpViewerTest::indexNamesTheStylesInWords()
{
    HelpViewerBinding binding;
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayIndex, keywordArgument(kHelpIndexKeyword));
    const QStringList keywords = visibleIndexKeywords(binding.window()->indexList());
    // These are class names from the pages' styles, which mean nothing to a reader of the index.
    // Whole keywords are compared, so "not common words" does not clash with "notcommon".
    for (const char* className :
         {"verycommon", "common", "somewhatcommon", "notcommon", "notindictionary", "link"})
        QVERIFY2(!keywords.contains(QLatin1String(className)), className);
    QVERIFY(keywords.contains(QStringLiteral("not common words")));
    // Still in order.
    QStringList sorted = keywords;
    // The index is sorted without regard to letter case, so the comparison has to do the same: a
    // plain sort would put "sonorix-rhyme" after all the capitalised commands.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(keywords, sorted);
}

void HelpViewerTest::missingOrDamagedFileShowsTheViewersMessage()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // This one path goes through three states: first no file, then a damaged one, then the good
    // one. The same binding and window are used throughout, so each command has to look at the
    // file afresh.
    const QString path = folder.filePath(QStringLiteral("sonorix.chm"));

    HelpViewerBinding binding;
    binding.htmlHelp(0, path.toStdString(), kHhDisplayToc, 0);
    HelpWindow* window = binding.window();
    QVERIFY(window && window->isVisible());
    // The window comes up even though no help file is open, because it is what carries the
    // message.
    QVERIFY(!window->isOpen());
    QVERIFY(window->errorMessage().contains(path));
    QVERIFY(window->errorMessage().contains("does not exist"));
    QCOMPARE(window->contentsTree()->topLevelItemCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(pageText(window->view()).contains(path), 10000);
    // The message arrives as one page, so once the path is there the rest can be checked without
    // waiting.
    QVERIFY(pageText(window->view()).contains("The help file cannot be shown"));

    // Index on the same missing file: the same message, no crash.
    binding.htmlHelp(0, path.toStdString(), kHhDisplayIndex, keywordArgument(kHelpIndexKeyword));
    // The Index tab is still chosen, although its list has nothing to show.
    QCOMPARE(window->navigation()->currentIndex(), 1);
    QCOMPARE(window->indexList()->count(), 0);

    // Bytes that are no help file.
    {
        // The block closes the file, so its bytes are on disk before the help window reads it.
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(8192, 'x'));
    }
    binding.htmlHelp(0, path.toStdString(), kHhDisplayToc, 0);
    QVERIFY(!window->isOpen());
    QVERIFY(window->errorMessage().contains("damaged"));
    QTRY_VERIFY_WITH_TIMEOUT(pageText(window->view()).contains("damaged"), 10000);

    // Put back during the run, the help file is found at the next command.
    QVERIFY(QFile::remove(path));
    // QFile::copy() does not overwrite, so the damaged file has to be removed first.
    QVERIFY(QFile::copy(kHelpFile, path));
    binding.htmlHelp(0, path.toStdString(), kHhDisplayToc, 0);
    QVERIFY(window->isOpen());
    // The message of the earlier failure must be cleared by a successful opening.
    QVERIFY(window->errorMessage().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(topicOf(window->view()), QStringLiteral("/welcome.htm"), 10000);
}

void HelpViewerTest::unknownCommandOpensNothing()
{
    HelpViewerBinding binding;
    // A command the binding does not handle returns 0, and no window is created, although the help
    // file itself is good.
    QCOMPARE(binding.htmlHelp(0, kHelpFile.toStdString(), 0x000F, 0), std::uintptr_t{0});
    QVERIFY(!binding.window());
}

void HelpViewerTest::helpWindowStaysWithItsOwner()
{
    HelpViewerBinding binding;
    // Made with new because the test destroys it halfway through.
    auto* owner = new QWidget;
    owner->show();
    // The owner is passed as a native window id, which the binding has to turn back into the
    // widget.
    binding.htmlHelp(static_cast<std::uintptr_t>(owner->winId()), kHelpFile.toStdString(), kHhDisplayToc, 0);
    QVERIFY(binding.window());
    QCOMPARE(binding.window()->parentWidget(), owner);
    // It is a child for ownership and still a window of its own, not embedded in its owner.
    QVERIFY(binding.window()->isWindow());
    delete owner;
    // Deleting a Qt parent deletes its children, so the help window is gone too. The binding must
    // notice this and return null, not a dangling pointer.
    QVERIFY(!binding.window());

    // Without an owner a new window serves the next command.
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
    QVERIFY(binding.window());
    QVERIFY(!binding.window()->parentWidget());
}

void HelpViewerTest::topicMissingFromTheFileSaysSo()
{
    HelpViewerBinding binding;
    binding.htmlHelp(0, kHelpFile.toStdString(), kHhDisplayToc, 0);
    HelpWindow* window = binding.window();
    // Goes straight to the view, since no entry in the contents leads to a topic that does not
    // exist.
    window->view()->setUrl(helpTopicUrl("no_such_topic.htm"));
    QTRY_VERIFY_WITH_TIMEOUT(pageText(window->view()).contains("/no_such_topic.htm is not in the help file"),
                             10000);
}

void HelpViewerTest::linksLeaveTheHelpOnlyForItsOwnPages()
{
    // Declared before the page so that it is destroyed after it: a web engine profile must outlive
    // its pages.
    QWebEngineProfile profile;
    ExposedHelpPage page(&profile);
    using Type = QWebEnginePage::NavigationType;
    // A clicked link is accepted just for the help's own scheme. Pages the program loads itself
    // count as typed, and there a data address is accepted too. The upper-case address shows that
    // the spelling of the scheme makes no difference.
    const struct {
        const char* url;
        Type type;
        bool accepted;
    } cases[] = {
        {"sonorix-help://chm/history.htm", Type::NavigationTypeLinkClicked, true},
        {"https://www.example.org/", Type::NavigationTypeLinkClicked, false},
        {"HTTP://WWW.EXAMPLE.ORG/", Type::NavigationTypeLinkClicked, false},
        {"file:///etc/passwd", Type::NavigationTypeLinkClicked, false},
        {"mailto:someone@example.org", Type::NavigationTypeLinkClicked, false},
        {"sonorix-help://chm/welcome.htm", Type::NavigationTypeTyped, true},
        {"data:text/html,message", Type::NavigationTypeTyped, true},
    };
    for (const auto& c : cases)
        QVERIFY2(page.acceptNavigationRequest(QUrl(QString::fromLatin1(c.url)), c.type, true) == c.accepted,
                 c.url);
}

void HelpViewerTest::renamedProgramAsksForItsOwnHelpFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The temporary folder may be reached through a symbolic link while a program sees its real
    // path, so the expected paths are built from the resolved one.
    const QString canonicalFolder = QFileInfo(folder.path()).canonicalFilePath();
    // The last extension is replaced, whatever it is: "my.rhymes" gives "my.chm", and "rhymer",
    // which has none, just gains one.
    const struct {
        const char* copyName;
        const char* helpName;
    } cases[] = {
        {"sonorix", "sonorix.chm"},
        {"rhymer", "rhymer.chm"},
        {"Sonorix.exe", "Sonorix.chm"},
        {"my.rhymes", "my.chm"},
    };
    for (const auto& c : cases) {
        const QString copy = QDir(canonicalFolder).filePath(QString::fromLatin1(c.copyName));
        QVERIFY(QFile::copy(QStringLiteral(HELP_FILE_PROBE), copy));
        // Makes sure that the copy may be run by its owner.
        QVERIFY(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));
        QProcess probe;
        probe.start(copy, {});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        // Just the path is compared, so no help file has to exist in the folder. Trimming removes
        // the line end the probe prints.
        QCOMPARE(QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed(),
                 QDir(canonicalFolder).filePath(QString::fromLatin1(c.helpName)));
        QVERIFY(QFile::remove(copy));
    }
}

}  // namespace sonorix

// Written out in place of QTEST_MAIN because two steps must come before the application object:
// the web engine needs its custom scheme registered early, and Qt reads the shared OpenGL setting
// when QApplication is constructed.
int main(int argc, char** argv)
{
    sonorix::registerHelpUrlScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    sonorix::HelpViewerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "help_viewer_test.moc"
