// The search history: recording a search, the after-search rule of the
// history buttons, First, Back, Forward, Last and Clear. Each command keeps
// the order in which it moves the position, sets its buttons and replays.

#include "shell/main/frm_main.h"

#include "lookup/result_page.h"
#include "lookup/text8.h"
#include "shell/main/result_view.h"
#include "shell/main/status_panels.h"

#include <QLineEdit>
#include <QToolButton>

namespace sonorix {
namespace {

// Signed, so that the count compares directly with HistoryIndex, which is a signed 32-bit number
// too.
std::int32_t countOf(const std::vector<THistoryItem>& history)
{
    return static_cast<std::int32_t>(history.size());
}

}  // namespace

// HistoryIndex counts from 1, and 0 stands for an empty history. A new search goes to the end even
// when the user had stepped back, and the later entries stay: at position 2 of 5 it becomes entry
// 6, and the position becomes 6.
void TfrmMain::AddHistoryItem(const std::string& SearchWord, const std::string& ExtraText1,
                              const std::string& ExtraText2, std::int32_t ExtraValue1,
                              std::int32_t ExtraValue2)
{
    History.push_back(THistoryItem{SearchWord, ExtraValue2, ExtraValue1, ExtraText1, ExtraText2});
    HistoryIndex = countOf(History);
    btnClear->setEnabled(true);
}

// Right after AddHistoryItem the position equals the count, so Forward and Last go off, while
// First and Back only need a second entry to go to.
void TfrmMain::applyAfterSearchRule()
{
    const std::int32_t count = countOf(History);
    btnFirst->setEnabled(count > 1);
    btnBack->setEnabled(count > 1);
    btnForward->setEnabled(HistoryIndex < count);
    btnLast->setEnabled(HistoryIndex < count);
}

// Puts the current entry's word into the word box and searches for it.
void TfrmMain::replayEntry()
{
    // A copy, so that the entry stays valid if History changes while the search runs. Position 0
    // would make at() throw, which is why the commands check the position before they come here.
    const THistoryItem entry = History.at(static_cast<std::size_t>(HistoryIndex - 1));
    txtWordToFind->setText(QString::fromStdString(cp1251ToUtf8(entry.SearchWord)));
    // The search gets the stored 8-bit word, not the text converted for the box.
    Search(entry.SearchWord, entry.ExtraText1, entry.ExtraText2, entry.ExtraValue1, entry.ExtraValue2);
}

void TfrmMain::btnFirstClick()
{
    // The window goes on handling events while a lookup waits in the engine, so a click can arrive
    // in the middle of a search; it is dropped.
    if (m_searching)
        return;
    runCommand([this] {
        AllowAllNavigation = false;
        const std::int32_t count = countOf(History);
        if (!(count > 0 && HistoryIndex > 1))
            return;
        HistoryIndex = 1;
        ReplayingHistory = true;
        replayEntry();
        // From position 3 of 3 this leaves position 1, with First and Back off and Forward and
        // Last on.
        btnFirst->setEnabled(false);
        btnBack->setEnabled(false);
        btnForward->setEnabled(count > 1);
        btnLast->setEnabled(count > 1);
        SetVisibleComponents();
    });
}

void TfrmMain::btnBackClick()
{
    if (m_searching)
        return;
    runCommand([this] {
        AllowAllNavigation = false;
        if (!(HistoryIndex > 1))
            return;
        ReplayingHistory = true;
        --HistoryIndex;
        replayEntry();
        // Counted after the replay, so that the buttons follow the history as the search left it.
        const std::int32_t count = countOf(History);
        btnFirst->setEnabled(HistoryIndex > 1);
        btnBack->setEnabled(HistoryIndex > 1);
        btnForward->setEnabled(HistoryIndex < count);
        btnLast->setEnabled(HistoryIndex < count);
        SetVisibleComponents();
    });
}

void TfrmMain::btnForwardClick()
{
    if (m_searching)
        return;
    runCommand([this] {
        AllowAllNavigation = false;
        const std::int32_t count = countOf(History);
        if (!(HistoryIndex < count))
            return;
        ReplayingHistory = true;
        ++HistoryIndex;
        // Set before the replay, unlike in First and Back, so the buttons show the new position
        // even when the search throws. From 1 of 3 the position becomes 2 and all four are on.
        btnFirst->setEnabled(HistoryIndex > 1);
        btnBack->setEnabled(HistoryIndex > 1);
        btnForward->setEnabled(HistoryIndex < count);
        btnLast->setEnabled(HistoryIndex < count);
        replayEntry();
        SetVisibleComponents();
    });
}

void TfrmMain::btnLastClick()
{
    if (m_searching)
        return;
    runCommand([this] {
        AllowAllNavigation = false;
        const std::int32_t count = countOf(History);
        if (!(count > 0 && HistoryIndex < count))
            return;
        btnFirst->setEnabled(count > 1);
        btnBack->setEnabled(count > 1);
        btnForward->setEnabled(false);
        btnLast->setEnabled(false);
        HistoryIndex = count;
        ReplayingHistory = true;
        replayEntry();
        SetVisibleComponents();
    });
}

void TfrmMain::btnClearClick()
{
    if (m_searching)
        return;
    runCommand([this] {
        // The list and the position are reset together: a position left above the count would let
        // Back reach for an entry that is gone.
        History.clear();
        HistoryIndex = 0;
        for (QToolButton* button : {btnClear, btnFirst, btnBack, btnForward, btnLast})
            button->setEnabled(false);
        sbStatus->setPanelText(0, {});
        sbStatus->setPanelText(1, {});
        txtWordToFind->clear();
        AllowAllNavigation = true;
        // The empty page is written first, because the view then loads it from that path.
        ResultPage::emptyPage(StyleSheetName).writeTo(ResultPagePath);
        Browser->navigate(ResultPagePath);
    });
}

}  // namespace sonorix
