// The status panels with a word far wider than the window: the count beside
// it stays in view, the word is shortened on screen and kept whole.

#include "tests/shell/main/main_window_fixture.h"
#include "tests/shell/main/test_main.h"

#include "shell/main/status_panels.h"

#include <QLabel>

using namespace sonorix;
using namespace sonorix::testing;

class StatusPanelsTest : public QObject {
    Q_OBJECT
private slots:
    void longWordKeepsTheCountInView();
};

void StatusPanelsTest::longWordKeepsTheCountInView()
{
    ReadyWindow ready;
    TfrmMain& w = *ready.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The word box takes at most 32,767 characters.
    const QString word(30000, u'a');
    searchFor(w, word);
    QTRY_COMPARE(w.sbStatus->panelText(1), QStringLiteral("0 words found."));
    const auto* count = w.sbStatus->findChild<QLabel*>(QStringLiteral("sbStatusPanel1"));
    QVERIFY(count && count->isVisible());
    QVERIFY2(count->geometry().right() <= w.sbStatus->width(), "the count is outside the bar");
    QCOMPARE(w.sbStatus->panelText(0), QStringLiteral("Rhyme search for \"%1\"").arg(word));
    const auto* search = w.sbStatus->findChild<QLabel*>(QStringLiteral("sbStatusPanel0"));
    QVERIFY(search->text().size() < 200);
    QCOMPARE(search->toolTip(), w.sbStatus->panelText(0));

    // A short word afterwards is shown whole again.
    searchFor(w, QStringLiteral("time"));
    QTRY_COMPARE(search->text(), QStringLiteral("Rhyme search for \"time\""));
    QVERIFY(search->toolTip().isEmpty());
}

SONORIX_WINDOW_TEST_MAIN(StatusPanelsTest)
#include "status_panels_test.moc"
