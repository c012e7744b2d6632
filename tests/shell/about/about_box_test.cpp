// The About box: its layout, its keys, and its link through the shell
// opener, fresh at every showing.

#include "shell/about/about_box.h"
#include "shell/about/bevel_panel.h"
#include "shell/about/url_label.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace sonorix {

namespace {

// Records every address it is asked to open and answers as told.
class FakeShellOpener : public ShellOpener {
public:
    // One answer serves all calls, so a test settles success or failure when it builds the fake.
    explicit FakeShellOpener(bool succeeds) : m_succeeds(succeeds) {}
    bool openAddress(const std::string& address) override
    {
        // Recorded before the answer is given, so a refused address is counted like an opened one.
        // The test of the failed open relies on this.
        opened.push_back(address);
        return m_succeeds;
    }
    std::vector<std::string> opened;

private:
    bool m_succeeds;
};

// The click lands just inside the label's top left corner and is delivered before this returns. If
// it brings up a modal dialog, the call returns only after that dialog has closed.
void clickLink(TfrmAbout& box)
{
    QTest::mouseClick(box.link(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

// Runs `step` on the modal dialog of type T once it is up.
template <typename T>
void whenModalShows(std::function<void(T*)> step)
{
    // Call this before the code that opens the dialog. The zero timer fires once an event loop
    // runs, and that is the dialog's own loop, since the call that opens it blocks. The step is
    // captured by value because this function has long returned by then. The step must close the
    // dialog, or the blocked caller never goes on.
    QTimer::singleShot(0, [step] {
        QTRY_VERIFY(qobject_cast<T*>(QApplication::activeModalWidget()));
        step(qobject_cast<T*>(QApplication::activeModalWidget()));
    });
}

}  // namespace

// Each test function builds its own opener and its own box, so none depends on another having run
// before it.
class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void layoutIsTheClassicBox();
    void okAndEnterCloseButEscapeDoesNot();
    void linkOpensTheMakersAddressThroughTheShell();
    void failedOpenOffersTheFallbackAndStaysUnvisited();
    void defaultFallbackShowsTheAddressToCopy();
    void everyShowingStartsWithAnUnvisitedLink();
};

void AboutBoxTest::layoutIsTheClassicBox()
{
    FakeShellOpener opener(true);
    TfrmAbout box(opener);
    box.show();
    // The position checked at the end is settled by the window system, so the box must be on
    // screen before anything is measured.
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QCOMPARE(box.windowTitle(), QStringLiteral("About Sonorix"));
    QCOMPARE(box.size(), QSize(298, 181));
    // Equal limits mean that the user cannot resize the box.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!(box.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(!(box.windowFlags() & Qt::WindowMaximizeButtonHint));

    const QFont font = box.font();
    QCOMPARE(font.pointSize(), 8);
    // The expected family depends on the machine: the classic face where it is installed,
    // otherwise the system's general font. The size is 8 points either way.
    const bool classic = QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"),
                                                            Qt::CaseInsensitive);
    QCOMPARE(font.family(), classic ? QStringLiteral("MS Sans Serif")
                                    : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());

    QCOMPARE(box.panel()->objectName(), QStringLiteral("Panel1"));
    // Inside the box of 298 by 181, the panel ends at x 289 and y 141. That leaves 7 pixels above
    // the OK button, which starts at y 148.
    QCOMPARE(box.panel()->geometry(), QRect(8, 8, 281, 133));
    QVERIFY(box.panel()->outerBevel() == BevelPanel::Bevel::Lowered);
    QVERIFY(box.panel()->innerBevel() == BevelPanel::Bevel::Raised);

    QCOMPARE(box.programIcon()->objectName(), QStringLiteral("ProgramIcon"));
    QCOMPARE(box.programIcon()->geometry(), QRect(8, 8, 65, 57));
    QVERIFY(box.programIcon()->hasScaledContents());
    QVERIFY(!box.programIcon()->pixmap().isNull());
    // Drawn at the size of its area: shown as it is, not stretched.
    QCOMPARE(box.programIcon()->pixmap().deviceIndependentSize().toSize(), QSize(65, 57));

    // Positions are relative to the panel, which the loop checks to be the parent of each label.
    // The product name at 88, 16 thus stands at 96, 24 in the box.
    const struct {
        QLabel* label;
        const char* name;
        QPoint position;
        QString text;
    } labels[] = {
        {box.productName(), "ProductName", {88, 16}, QStringLiteral("Sonorix FREE Edition")},
        {box.version(), "Version", {88, 40}, QStringLiteral("Version 2.0")},
        {box.link(), "RzURLLabel1", {8, 104}, QString::fromLatin1(kDefaultMakerAddress)},
    };
    for (const auto& l : labels) {
        QCOMPARE(l.label->objectName(), QString::fromLatin1(l.name));
        QCOMPARE(l.label->parentWidget(), box.panel());
        QCOMPARE(l.label->pos(), l.position);
        QCOMPARE(l.label->text(), l.text);
    }
    // Of the notice, just the place and the presence of some text are fixed, so its wording can
    // change without touching this test.
    QCOMPARE(box.legalNotice()->pos(), QPoint(8, 80));
    QVERIFY(!box.legalNotice()->text().isEmpty());
    // Every text fits inside the panel's bevels.
    for (QLabel* label :
         {box.productName(), box.version(), box.legalNotice(), static_cast<QLabel*>(box.link())})
        QVERIFY2(label->geometry().right() < box.panel()->width() - 2, qPrintable(label->text()));

    QVERIFY(box.link()->font().underline());
    QCOMPARE(box.link()->cursor().shape(), Qt::PointingHandCursor);
    // Compared with the box's own palette, not a fixed colour, so the check holds under any
    // desktop theme.
    QCOMPARE(box.link()->linkColor(), box.palette().color(QPalette::Highlight));
    QVERIFY(!box.link()->isVisited());

    QCOMPARE(box.okButton()->objectName(), QStringLiteral("OKButton"));
    QCOMPARE(box.okButton()->text(), QStringLiteral("OK"));
    // Centred across the box: 111 pixels on the left, 75 for the button and 112 on the right make
    // 298.
    QCOMPARE(box.okButton()->geometry(), QRect(111, 148, 75, 25));
    QVERIFY(box.okButton()->isDefault());

    // Centred on the screen.
    const QPoint centre = box.screen()->availableGeometry().center();
    // Centres are whole pixels, so rounding can shift either one a little; two pixels of
    // difference are allowed.
    QVERIFY(qAbs(box.geometry().center().x() - centre.x()) <= 2);
    QVERIFY(qAbs(box.geometry().center().y() - centre.y()) <= 2);
}

void AboutBoxTest::okAndEnterCloseButEscapeDoesNot()
{
    FakeShellOpener opener(true);
    {
        TfrmAbout box(opener);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // A plain QDialog closes on Escape, so this fails if the box falls back to the default key
        // handling.
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(box.isVisible());
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
    {
        TfrmAbout box(opener);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(box.okButton(), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
    // Both boxes shared this opener, so one check shows that neither way of closing opens the
    // address.
    QVERIFY(opener.opened.empty());
}

void AboutBoxTest::linkOpensTheMakersAddressThroughTheShell()
{
    FakeShellOpener opener(true);
    const std::string address = "https://rhymes.example.org/sonorix";
    TfrmAbout box(opener, address);
    // Replaces the fallback dialog by a failure, so an unwanted offer is reported and does not
    // block the test in a modal loop.
    box.setOpenFailedHandler(
        [](QWidget*, const QString&) { QFAIL("fallback offered after a successful open"); });
    box.show();
    QCOMPARE(box.link()->text(), QString::fromStdString(address));

    clickLink(box);
    QCOMPARE(opener.opened, std::vector<std::string>{address});
    QVERIFY(box.link()->isVisited());
    QCOMPARE(box.link()->linkColor(), QColor(128, 0, 128));
    QVERIFY(box.isVisible());

    // A press that ends outside the label is no click.
    QTest::mousePress(box.link(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // The point is relative to the label, so -20, -20 lies above and to the left of it. The count
    // below must stay at 1.
    QTest::mouseRelease(box.link(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QCOMPARE(opener.opened.size(), std::size_t{1});
    // Visited for the rest of this showing: another click keeps it purple.
    clickLink(box);
    QCOMPARE(opener.opened.size(), std::size_t{2});
    QVERIFY(box.link()->isVisited());
}

void AboutBoxTest::failedOpenOffersTheFallbackAndStaysUnvisited()
{
    FakeShellOpener opener(false);
    TfrmAbout box(opener);
    QStringList offered;
    // With a handler set, no modal dialog comes up, so the click returns at once and the offer can
    // be checked right after it.
    box.setOpenFailedHandler([&](QWidget* owner, const QString& address) {
        QCOMPARE(owner, &box);
        offered << address;
    });
    box.show();
    clickLink(box);
    QCOMPARE(opener.opened, std::vector<std::string>{kDefaultMakerAddress});
    QCOMPARE(offered, QStringList{QString::fromLatin1(kDefaultMakerAddress)});
    // The visited mark depends on the opener's answer, not on the click alone.
    QVERIFY(!box.link()->isVisited());
    QCOMPARE(box.link()->linkColor(), box.palette().color(QPalette::Highlight));
}

void AboutBoxTest::defaultFallbackShowsTheAddressToCopy()
{
    FakeShellOpener opener(false);
    TfrmAbout box(opener);
    box.show();
    QString shown;
    // Prepared before the click, because the click does not return until the fallback is closed.
    // The object name checked first makes sure that the step acts on the fallback and not on
    // another dialog.
    whenModalShows<QDialog>([&](QDialog* fallback) {
        QCOMPARE(fallback->objectName(), QStringLiteral("AddressFallback"));
        auto* field = fallback->findChild<QLineEdit*>(QStringLiteral("Address"));
        QVERIFY(field);
        QVERIFY(field->isReadOnly());
        shown = field->text();
        for (QPushButton* button : fallback->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&Copy"))
                button->click();
        fallback->accept();
    });
    clickLink(box);
    QCOMPARE(shown, QString::fromLatin1(kDefaultMakerAddress));
    // Read after the fallback has closed: the copied address must outlive the dialog that put it
    // there.
    QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(kDefaultMakerAddress));
    QVERIFY(box.isVisible());
}

void AboutBoxTest::everyShowingStartsWithAnUnvisitedLink()
{
    FakeShellOpener opener(true);
    QWidget owner;
    owner.show();
    std::vector<bool> visitedAtStart;
    std::vector<bool> visitedAfterClick;
    // Notes the link's state before and after the click, then presses OK, which ends the modal
    // loop and lets showAboutBox() return.
    const auto clickThenOk = [&](TfrmAbout* box) {
        visitedAtStart.push_back(box->link()->isVisited());
        QCOMPARE(box->link()->linkColor(), box->palette().color(QPalette::Highlight));
        clickLink(*box);
        visitedAfterClick.push_back(box->link()->isVisited());
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
    };
    for (int showing = 0; showing < 2; ++showing) {
        // The timer fires once, so the step is prepared again for each showing.
        whenModalShows<TfrmAbout>(clickThenOk);
        showAboutBox(&owner, opener);
    }
    QCOMPARE(visitedAtStart, (std::vector<bool>{false, false}));
    QCOMPARE(visitedAfterClick, (std::vector<bool>{true, true}));
    QCOMPARE(opener.opened.size(), std::size_t{2});
    // Each box was destroyed after its showing.
    QVERIFY(owner.findChildren<TfrmAbout*>().isEmpty());
}

}  // namespace sonorix

QTEST_MAIN(sonorix::AboutBoxTest)
#include "about_box_test.moc"
