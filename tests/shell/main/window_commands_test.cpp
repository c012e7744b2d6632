// The window's commands from the keyboard and the menus, the error box
// text, and the floating History toolbar.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "shell/main/error_text.h"
#include "shell/main/history_toolbar.h"
#include "shell/main/result_view.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QToolButton>

using namespace sonorix;
using namespace sonorix::testing;

// The slots that open a window each build their own ReadyWindow, so the history and the calls
// recorded in ready.doubles start afresh in each of them. Qt Test pairs errorBoxText with
// errorBoxText_data by the suffix and does not run the latter as a test.
class WindowCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void keysReachTheirCommands();
    void historyKeysFollowTheButtons();
    void helpCommandsCallTheBinding();
    void errorBoxText_data();
    void errorBoxText();
    void floatingToolbarIsTitledAndClosable();
};

void WindowCommandsTest::errorBoxText_data()
{
    // Together the rows fix a rule on the last character: one that sorts after the full stop gets
    // a stop added, others are left alone. In ASCII "!" (0x21) and ")" (0x29) lie below "."
    // (0x2E), while "/" (0x2F) is the very next code and so the tightest case on the other side.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Transaction is not active"
                            << "Transaction is not active.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("sorts before the stop") << "Oops!"
                                           << "Oops!";
    QTest::newRow("closing parenthesis") << "missing (x)"
                                         << "missing (x)";
    QTest::newRow("digit") << "code 42"
                           << "code 42.";
    QTest::newRow("slash") << "in /tmp/"
                           << "in /tmp/.";
    // An empty message has no last character to judge and must stay empty, not become a lone full
    // stop.
    QTest::newRow("empty") << ""
                           << "";
}

void WindowCommandsTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // The qualification is needed: inside this slot the bare name would find the slot itself, not
    // the function under test.
    QCOMPARE(QString::fromStdString(sonorix::errorBoxText(message.toStdString())), shown);
}

void WindowCommandsTest::floatingToolbarIsTitledAndClosable()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The toolbar may be closed only while it floats, so the same flag is checked before and after
    // setFloating.
    QVERIFY(!(w.Toolbar->features() & QDockWidget::DockWidgetClosable));
    w.Toolbar->setFloating(true);
    QVERIFY(w.Toolbar->features() & QDockWidget::DockWidgetClosable);
    QCOMPARE(w.Toolbar->windowTitle(), QStringLiteral("History"));
    QTRY_VERIFY(w.Toolbar->width() < 300);  // a small window around the buttons
    auto* close = w.Toolbar->findChild<QToolButton*>(QStringLiteral("btnHistoryClose"));
    QVERIFY(close && close->isVisible());
    close->click();
    QVERIFY(!w.Toolbar->isVisible());
    // Nothing offers to show it again.
    QVERIFY(!w.createPopupMenu());
}

void WindowCommandsTest::keysReachTheirCommands()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtWordToFind->setText(QStringLiteral("time"));
    // Alt+S searches and Ctrl+S saves. The exact comparison of the dialog events below also shows
    // that the search raised no dialog of its own.
    QTest::keyClick(w.txtWordToFind, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(w.History.size(), std::size_t{1});  // the button animates its click
    QTest::keyClick(w.txtWordToFind, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ready.doubles.dialogs->events, std::vector<std::string>{"save"});
    QTest::keyClick(w.txtWordToFind, Qt::Key_F1);
    QCOMPARE(ready.doubles.help->calls.size(), std::size_t{1});
    // Alt+F4 closes by the same path as the close box: the placement is kept.
    QTest::keyClick(w.txtWordToFind, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!w.isVisible());
    QCOMPARE(storedValue(ready.folder, "Form State/Main/Form Maximized"), QStringLiteral("0"));
}

void WindowCommandsTest::historyKeysFollowTheButtons()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Three searches leave the history at its last entry. HistoryIndex counts from 1, which is why
    // the loop below reads History[step.index - 1].
    for (const char* word : {"time", "rhyme", "climb"})
        searchFor(w, QString::fromLatin1(word));
    // Keys typed in the page arrive at the widget that holds the focus for the browser's widget,
    // so they are sent there.
    QWidget* page = w.Browser->widget()->focusProxy();
    QVERIFY(page);
    // Each key, typed in the word box or in the page, does what its button
    // does, and nothing while the button is disabled.
    const struct {
        Qt::Key key;
        QWidget* where;
        // The HistoryIndex expected after the key. From 3, End and Right change nothing; Left
        // gives 2, Home 1, Left stays at 1, Right gives 2 and End 3. The order matters, as each
        // step starts where the one before it ended.
        int index;
    } steps[] = {{Qt::Key_End, w.txtWordToFind, 3},
                 {Qt::Key_Right, w.txtWordToFind, 3},
                 {Qt::Key_Left, w.txtWordToFind, 2},
                 {Qt::Key_Home, page, 1},
                 {Qt::Key_Left, page, 1},
                 {Qt::Key_Right, w.txtWordToFind, 2},
                 {Qt::Key_End, page, 3}};
    for (const auto& step : steps) {
        step.where->setFocus();
        QTest::keyClick(step.where, step.key, Qt::AltModifier);
        QCOMPARE(w.HistoryIndex, step.index);
        QCOMPARE(w.txtWordToFind->text().toStdString(), w.History[step.index - 1].SearchWord);
    }
    // Moving through the history adds no entries, although it changes the word box.
    QCOMPARE(w.History.size(), std::size_t{3});
    // The hints stay as they are; the tooltips add the keys.
    QCOMPARE(w.btnBack->toolTip(), QStringLiteral("Back"));
    QCOMPARE(HistoryToolbar::shownHint(w.btnFirst), QStringLiteral("First (Alt+Home)"));
    QCOMPARE(HistoryToolbar::shownHint(w.btnBack), QStringLiteral("Back (Alt+Left)"));
    QCOMPARE(HistoryToolbar::shownHint(w.btnForward), QStringLiteral("Forward (Alt+Right)"));
    QCOMPARE(HistoryToolbar::shownHint(w.btnLast), QStringLiteral("Last (Alt+End)"));
    QCOMPARE(HistoryToolbar::shownHint(w.btnClear), QStringLiteral("Clear"));
}

void WindowCommandsTest::helpCommandsCallTheBinding()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    const std::string helpFile = ready.folder.file("sonorix.chm");
    w.mnuHelpContent->trigger();
    w.mnuHelpIndex->trigger();
    QCOMPARE(ready.doubles.help->calls,
             (std::vector<std::string>{"toc " + helpFile + " 0", "index " + helpFile + " What's New"}));
    // With help unavailable the two commands must not reach the binding, so the count stays at the
    // two calls made above.
    ready.doubles.help->available = false;
    w.mnuHelpContent->trigger();
    w.mnuHelpIndex->trigger();
    QCOMPARE(ready.doubles.help->calls.size(), std::size_t{2});
    w.mnuHelpAbout->trigger();
    w.mnuHelpAbout->trigger();
    QCOMPARE(ready.doubles.aboutShown, 2);
    QVERIFY(ready.doubles.dialogs->events.empty());
}

SONORIX_WINDOW_TEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
