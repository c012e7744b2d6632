#pragma once

// Full-text search over the topics of a help file, as the help window's
// Search tab offers it: every topic page with a title is read once, as
// plain text, when the file opens.

#include "shell/help/chm_file.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sonorix {

struct HelpTopicText {
    QString path;   // the object path, e.g. "/saving.htm"
    QString title;  // the page's title
    QString text;   // title and body as plain text, lower-cased
};

struct HelpSearchHit {
    QString path;
    QString title;
};

class HelpSearch {
public:
    HelpSearch() = default;
    // Reads every page of `file` that has a title.
    explicit HelpSearch(const ChmFile& file);

    // The topics holding every word of `query` (letters and digits; case
    // does not count), each word matching the start of a word in the
    // topic: most occurrences first, a word in the title counting more,
    // then by title. Empty for a query without words.
    std::vector<HelpSearchHit> find(const QString& query) const;

    // The words of a query as find() takes them, lower-cased.
    static QStringList queryWords(const QString& query);

    bool isEmpty() const { return m_topics.empty(); }

private:
    std::vector<HelpTopicText> m_topics;
};

}  // namespace sonorix
