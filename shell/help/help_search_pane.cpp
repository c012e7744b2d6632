/*
 * Lets the user type words, lists the matching topics and reports the one picked. The pane owns
 * its HelpSearch, which setTopics() replaces whenever another set of topics is to be searched.
 * listTopics() runs the query and stores each object path in its list item; choose() sends that
 * path on with the words of the query.
 */
#include "shell/help/help_search_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonorix {

namespace {

// Item data slot for the object path, since the row itself shows only the title.
constexpr int kPathRole = Qt::UserRole;

}  // namespace

HelpSearchPane::HelpSearchPane(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* label = new QLabel(tr("Type in the &word(s) to search for:"));
    m_box = new QLineEdit;
    m_box->setObjectName(QStringLiteral("SearchBox"));
    m_box->setClearButtonEnabled(true);
    label->setBuddy(m_box);
    m_list = new QPushButton(tr("&List Topics"));
    m_list->setObjectName(QStringLiteral("ListTopics"));
    m_list->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(m_box, 1);
    row->addWidget(m_list);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("SearchStatus"));
    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("SearchResults"));
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(m_status);
    layout->addWidget(m_results, 1);

    // Uses the same word splitting as the search, so a box holding only spaces or punctuation
    // leaves the button disabled.
    connect(m_box, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_list->setEnabled(!HelpSearch::queryWords(text).isEmpty()); });
    // Return works even while the button is disabled, which is why listTopics() checks for an
    // empty query itself.
    connect(m_box, &QLineEdit::returnPressed, this, &HelpSearchPane::listTopics);
    connect(m_list, &QPushButton::clicked, this, &HelpSearchPane::listTopics);
    connect(m_results, &QListWidget::itemClicked, this, &HelpSearchPane::choose);
    connect(m_results, &QListWidget::itemActivated, this, &HelpSearchPane::choose);
}

// Old results must go along with the old search, as their paths belong to it. Clearing a filled
// box also disables the button through textChanged.
void HelpSearchPane::setTopics(HelpSearch search)
{
    m_search = std::move(search);
    m_words.clear();
    m_box->clear();
    m_results->clear();
    m_status->clear();
}

void HelpSearchPane::listTopics()
{
    m_results->clear();
    // Kept from the moment of the search, so typing on in the box does not alter the words sent
    // with a result.
    m_words = HelpSearch::queryWords(m_box->text());
    if (m_words.isEmpty()) {
        m_status->clear();
        return;
    }
    const std::vector<HelpSearchHit> hits = m_search.find(m_box->text());
    for (const HelpSearchHit& hit : hits) {
        // Giving the list as parent appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(hit.title, m_results);
        item->setData(kPathRole, hit.path);
    }
    m_status->setText(hits.empty()       ? tr("No topics found.")
                      : hits.size() == 1 ? tr("1 topic found.")
                                         : tr("%1 topics found.").arg(hits.size()));
    // Selects the first hit for the keyboard without opening it, since only a click or activation
    // leads to choose().
    if (!hits.empty())
        m_results->setCurrentRow(0);
}

void HelpSearchPane::choose(QListWidgetItem* item)
{
    if (item)
        emit topicChosen(item->data(kPathRole).toString(), m_words);
}

}  // namespace sonorix
