#pragma once

// The help window's Search tab: a box for the words, a List Topics button
// and the topics that hold them; choosing one asks for it to be shown.

#include "shell/help/help_search.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace sonorix {

class HelpSearchPane : public QWidget {
    Q_OBJECT
public:
    explicit HelpSearchPane(QWidget* parent = nullptr);

    // The topics searched from now on; the box and the list are emptied.
    void setTopics(HelpSearch search);

    // Lists the topics that hold the words in the box.
    void listTopics();

    QLineEdit* searchBox() const { return m_box; }
    QListWidget* results() const { return m_results; }
    QLabel* status() const { return m_status; }

signals:
    // A listed topic was chosen; `words` are the words searched for.
    void topicChosen(const QString& path, const QStringList& words);

private:
    void choose(QListWidgetItem* item);

    HelpSearch m_search;
    QStringList m_words;
    QLineEdit* m_box = nullptr;
    QPushButton* m_list = nullptr;
    QLabel* m_status = nullptr;
    QListWidget* m_results = nullptr;
};

}  // namespace sonorix
