// The Search button rule, the Search command, `Search` and `SearchRhyme`.

#include "shell/main/frm_main.h"

#include "engine/stopped_holder.h"
#include "lookup/collation.h"
#include "lookup/database.h"
#include "lookup/rhyme_search.h"
#include "lookup/text8.h"
#include "shell/main/result_view.h"
#include "shell/main/status_panels.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace sonorix {
namespace {

constexpr int kSearchPanelMinimum = 120;
constexpr int kSearchPanelPadding = 10;
// A search still running after the lock timeout waits for something the
// timeout does not cover: most likely another process of the user's that
// holds the dictionary and cannot give it back, being stopped.
constexpr std::chrono::milliseconds kEngineWaitNotice{1000 * (Transaction::lockTimeout() + 1)};

QString displayText(const std::string& text8)
{
    return QString::fromStdString(cp1251ToUtf8(text8));
}

// The first character of `typed` that WIN1251 cannot hold.
QString firstUnencodable(const QString& typed)
{
    for (const char32_t codePoint : typed.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (!utf8ToCp1251(character.toStdString()))
            return character;
    }
    return typed.left(1);
}

}  // namespace

void TfrmMain::SetVisibleComponents()
{
    btnSearch->setEnabled(!txtWordToFind->text().isEmpty());
}

void TfrmMain::txtWordToFindChange()
{
    SetVisibleComponents();
}

void TfrmMain::btnSearchClick()
{
    if (m_searching)
        return;
    runCommand([this] {
        ReplayingHistory = false;
        AllowAllNavigation = false;
        const std::optional<std::string> word = wordFromBox();
        if (!word)
            return;
        Search(*word, {}, {}, 0, 0);
        applyAfterSearchRule();
    });
}

std::optional<std::string> TfrmMain::wordFromBox()
{
    const QString typed = txtWordToFind->text();
    if (std::optional<std::string> word = utf8ToCp1251(typed.toStdString()))
        return word;
    const QString message = QStringLiteral("The dictionary cannot hold the character \"%1\", so \"%2\" "
                                           "cannot be searched for.")
                                .arg(firstUnencodable(typed), typed);
    m_environment.dialogs->showMessage(message.toStdString());
    return std::nullopt;
}

void TfrmMain::Search(const std::string& SearchWord, const std::string& ExtraText1,
                      const std::string& ExtraText2, std::int32_t ExtraValue1, std::int32_t ExtraValue2)
{
    const QString text = QStringLiteral("Rhyme search for \"%1\"").arg(displayText(SearchWord));
    // Never so wide that the count beside it leaves the bar: a long word
    // is shortened in the panel instead. (The bar is as wide as the window,
    // which has its size before it is first shown.)
    const int room = width() - sbStatus->textWidth(QStringLiteral("99999 words found."))
                     - 4 * kSearchPanelPadding;
    sbStatus->setPanelWidth(
        0, std::max(kSearchPanelMinimum, std::min(sbStatus->textWidth(text) + kSearchPanelPadding, room)));
    sbStatus->setPanelText(0, text);
    sbStatus->setPanelText(1, {});
    if (!ReplayingHistory)
        AddHistoryItem(SearchWord, ExtraText1, ExtraText2, ExtraValue1, ExtraValue2);
    SearchRhyme(SearchWord);
}

void TfrmMain::SearchRhyme(const std::string& SearchWord)
{
    ShowBusyCursor();
    InternalNavigation = true;
    m_searching = true;
    const int countPanelWidth = sbStatus->panelWidth(1);
    // A lookup that fails still gives the cursor back and stops counting
    // the view's next navigation as one of ours.
    struct Finish {
        TfrmMain& window;
        int countPanelWidth;
        bool completed = false;
        ~Finish()
        {
            window.m_searching = false;
            window.sbStatus->setPanelWidth(1, countPanelWidth);
            if (!completed) {
                window.InternalNavigation = false;
                window.RestoreCursor();
            }
        }
    } finish{*this, countPanelWidth};

    PageSettings settings{ResultPagePath, StyleSheetName, m_environment.login.makerAddress,
                          mnuOptionsHighlight->isChecked()};
    settings.scratchPage = true;
    // The lookup runs on the engine's thread and may outlive this call (the
    // window closed while it waited): it keeps what it uses.
    auto outcome = std::make_shared<SearchOutcome>();
    DictionarySession* const session = m_session.get();
    const bool finished = m_engineWork.run(
        [session, outcome, word = SearchWord, settings](const OnUserInterfaceThread& onUserInterfaceThread) {
            *outcome = session->search(word, settings,
                                       [&] { onUserInterfaceThread([] { pumpMessages(); }); });
        },
        waitNotice(Db.databaseName(), m_session->openedFile()));
    if (!finished)
        return;
    sbStatus->setPanelWidth(1, countPanelWidth);
    sbStatus->setPanelText(1, QString::fromStdString(countText(outcome->rowCount)));
    Browser->navigate(outcome->pageShown ? ResultPagePath : NoResultPagePath);
    pumpMessages();
    InternalNavigation = false;
    RestoreCursor();
    finish.completed = true;
}

// Says in the count panel, widened for it, what a search that has not
// ended waits for: the dictionary, and the stopped program that holds it
// when there is one.
EngineWaitNotice TfrmMain::waitNotice(const std::string& dictionary, const std::filesystem::path& openedFile)
{
    EngineWaitNotice notice;
    notice.firstNotice = kEngineWaitNotice;
    notice.say = [this, dictionary, openedFile] {
        std::string text = "Waiting for the dictionary \"" + dictionary + "\".";
        if (const auto holder = openedFile.empty() ? std::nullopt : findStoppedHolder(openedFile))
            text += " " + stoppedHolderText(*holder) + ".";
        const QString shown = QString::fromStdString(text);
        if (sbStatus->panelText(1) == shown)
            return;
        const int room = width() - sbStatus->panelWidth(0) - 4 * kSearchPanelPadding;
        sbStatus->setPanelWidth(1, std::max(sbStatus->panelWidth(1), room));
        sbStatus->setPanelText(1, shown);
    };
    return notice;
}

void TfrmMain::ShowBusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmMain::RestoreCursor()
{
    QApplication::restoreOverrideCursor();
}

}  // namespace sonorix
