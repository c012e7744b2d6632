#include "lookup/near_rhyme_search.h"

#include "lookup/database.h"
#include "lookup/rhyme_key.h"
#include "lookup/text8.h"

#include <algorithm>
#include <unordered_map>

namespace sonorix {

namespace {

// True when `text`, lowered, begins with `prefix`: the rows the search's
// rhyme copy takes for a perfect rhyme.
bool startsWithLowered(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(text[i]) != prefix[i])
            return false;
    return true;
}

struct Candidate {
    NearRhymeKind kind;
    NearRhymeWord entry;
};

}  // namespace

std::vector<NearRhymeGroup> findNearRhymes(Statement& statement,
                                           const std::vector<std::string>& reversePhonemes,
                                           const std::string& loweredWord,
                                           const std::set<std::string>& perfectRhymes)
{
    NearRhymeClassifier classifier;
    std::vector<std::string> keys;
    std::vector<std::string> perfectKeys;
    for (const auto& pronunciation : reversePhonemes) {
        // A secondary mark on the last stressed vowel counts as a primary one.
        std::string primary = pronunciation;
        std::replace(primary.begin(), primary.end(), '2', '1');
        const auto key = nearRhymeKey(primary);
        if (!key || !classifier.addPronunciation(pronunciation))
            continue;
        if (std::find(keys.begin(), keys.end(), *key) == keys.end())
            keys.push_back(*key);
        perfectKeys.push_back(lowerAscii(ExtractRhymeKey(pronunciation)));
    }
    std::vector<NearRhymeGroup> groups;
    for (NearRhymeKind kind : kNearRhymeKinds)
        groups.push_back({kind, {}});
    if (keys.empty())
        return groups;

    // One query for each key: an OR of them would have the engine compute
    // the key expression several times for every row. The word itself and
    // the rows of perfect rhymes are left out here rather than by the engine,
    // which would lower every row's text to find them; so are the words the
    // search listed through another pronunciation.
    std::unordered_map<std::string, Candidate> best;
    for (const auto& key : keys) {
        statement.close();
        statement.setStatement({"SELECT Word, ReversePhonemes, SyllableCount, Frequency FROM Rhymes",
                                "WHERE " + nearRhymeKeyExpression() + " = CAST(? AS VARCHAR(8))"},
                               {key});
        statement.query();
        for (; !statement.atEnd(); statement.next()) {
            std::string word = lowerAscii(statement.readText("Word"));
            if (word == loweredWord || perfectRhymes.count(word))
                continue;
            const std::string stored = statement.readText("ReversePhonemes");
            if (std::any_of(perfectKeys.begin(), perfectKeys.end(), [&](const std::string& perfectKey) {
                    return startsWithLowered(stored, perfectKey);
                }))
                continue;
            const auto kind = classifier.classify(stored);
            if (!kind)
                continue;
            auto found = best.find(word);
            if (found == best.end())
                best.emplace(word, Candidate{*kind,
                                             {word, statement.readInteger("SyllableCount"),
                                              statement.readInteger("Frequency")}});
            else if (*kind < found->second.kind)
                found->second = {
                    *kind,
                    {word, statement.readInteger("SyllableCount"), statement.readInteger("Frequency")}};
        }
    }
    statement.close();

    for (auto& [word, candidate] : best)
        groups[static_cast<std::size_t>(candidate.kind)].words.push_back(std::move(candidate.entry));
    for (auto& group : groups)
        std::sort(group.words.begin(), group.words.end(), [](const NearRhymeWord& a, const NearRhymeWord& b) {
            return a.syllables != b.syllables ? a.syllables < b.syllables : a.word < b.word;
        });
    return groups;
}

std::vector<std::string> nearRhymeIndexStatement()
{
    return {"CREATE INDEX RhymesNearRhymeKey ON Rhymes", "COMPUTED BY (" + nearRhymeKeyExpression() + ")"};
}

}  // namespace sonorix
