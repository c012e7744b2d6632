/*
 * Builds an in-memory list of a help file's titled pages and answers word queries from it. The
 * constructor does all the reading and markup stripping, so find() never goes back to the help
 * file. Text and query are both lower-cased beforehand, which lets the matching use plain
 * case-sensitive comparison. A query is split into words, topics lacking one of them are dropped,
 * and the rest are ranked by score.
 */
#include "shell/help/help_search.h"

#include "lookup/text8.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

namespace sonorix {

namespace {

// Compares from the end backwards. Only the path's characters are lowered, so the suffixes passed
// in must be lower case; "/A.HTM" then matches ".htm".
bool isTopicPage(const std::string& path)
{
    const auto endsWith = [&path](const char* suffix) {
        const std::string s(suffix);
        return path.size() >= s.size() && std::equal(s.rbegin(), s.rend(), path.rbegin(), [](char a, char b) {
                   return a == lowerAscii(b);
               });
    };
    return endsWith(".htm") || endsWith(".html");
}

// Passing the captured text through an HTML fragment decodes entities, so "Cut &amp; Paste"
// becomes "Cut & Paste", and simplified() joins a title broken over lines. Returns an empty text
// when there is no title.
QString pageTitle(const QString& html)
{
    static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    return match.hasMatch() ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified()
                            : QString();
}

// Occurrences of `word` at the start of a word of `text`.
int countWordStarts(const QString& text, const QString& word)
{
    // In "saving a save unsaved" the word "sav" counts twice, at 0 and 9; the match inside
    // "unsaved" follows a letter and is passed over.
    int count = 0;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        if (at == 0 || !text.at(at - 1).isLetterOrNumber())
            ++count;
    return count;
}

}  // namespace

HelpSearch::HelpSearch(const ChmFile& file)
{
    for (const std::string& path : file.filePaths()) {
        if (!isTopicPage(path))
            continue;
        const std::optional<std::string> bytes = file.read(path);
        if (!bytes)
            continue;
        // The help pages are 8-bit Latin-1 text.
        const QString html = QString::fromLatin1(bytes->data(), static_cast<qsizetype>(bytes->size()));
        const QString title = pageTitle(html);
        if (title.isEmpty())
            continue;
        // The body as a reader sees it: no markup, no style sheet.
        QString body = html;
        // The title goes out with the head and is added back once below, so it is not counted
        // twice. The back-reference makes the closing tag match the one that opened.
        body.remove(QRegularExpression(QStringLiteral("<(head|style|script)[^>]*>.*?</\\1>"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption));
        const QString text = QTextDocumentFragment::fromHtml(body).toPlainText();
        // The line break keeps the title's last word from running into the body's first. The
        // separate title keeps its case for display.
        m_topics.push_back(
            {QString::fromStdString(path), title, (title + QLatin1Char('\n') + text).toLower()});
    }
}

// "Save-as, PDF" gives "save", "as" and "pdf"; a query of punctuation alone gives an empty list.
QStringList HelpSearch::queryWords(const QString& query)
{
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return query.toLower().split(separators, Qt::SkipEmptyParts);
}

std::vector<HelpSearchHit> HelpSearch::find(const QString& query) const
{
    const QStringList words = queryWords(query);
    if (words.isEmpty())
        return {};
    // Points into m_topics, which find() cannot change, so the pointers hold until it returns.
    struct Ranked {
        int score;
        const HelpTopicText* topic;
    };
    std::vector<Ranked> ranked;
    for (const HelpTopicText& topic : m_topics) {
        const QString title = topic.title.toLower();
        int score = 0;
        bool all = true;
        for (const QString& word : words) {
            const int inText = countWordStarts(topic.text, word);
            if (inText == 0) {
                all = false;
                break;
            }
            // The text includes the title, so a title match is worth 1 + 4 = 5. A word once in the
            // title and twice in the body scores 3 + 4 = 7.
            score += inText + 4 * countWordStarts(title, word);
        }
        if (all)
            ranked.push_back({score, &topic});
    }
    // Equal scores sort by title in the user's locale; topics equal in both keep the order of the
    // help file.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return QString::localeAwareCompare(a.topic->title, b.topic->title) < 0;
    });
    std::vector<HelpSearchHit> hits;
    for (const Ranked& r : ranked)
        hits.push_back({r.topic->path, r.topic->title});
    return hits;
}

}  // namespace sonorix
