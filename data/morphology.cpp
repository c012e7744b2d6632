#include "data/morphology.h"

#include "data/compound_stress.h"
#include "data/phonemes.h"
#include "data/spelling_variants.h"
#include "data/word_endings.h"
#include "data/word_families.h"
#include "lookup/rhyme_form.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace sonorix {

namespace {

using Symbols = std::vector<std::string>;

struct Prefix {
    std::string_view spelling;
    std::string_view sound;
};

constexpr std::array kPrefixes = {
    Prefix{"under", "AH2 N D ER0"}, Prefix{"over", "OW2 V ER0"}, Prefix{"out", "AW2 T"},
    Prefix{"mis", "M IH0 S"},       Prefix{"un", "AH0 N"},       Prefix{"re", "R IY0"},
};

// The position of the first primary stress among the vowels; -1 for a
// weak form without one ("did" D IH0 D, "can" K AH0 N), which a derived
// word never has.
int primaryStressVowel(std::string_view pronunciation)
{
    int vowel = 0;
    for (const std::string& symbol : phonemeSymbols(pronunciation)) {
        const char last = symbol.back();
        if (last == '1')
            return vowel;
        if (last == '0' || last == '2')
            ++vowel;
    }
    return -1;
}

// A stem's weak forms go last: "canned" K AE1 N D, not K AH0 N D.
void weakFormsLast(std::vector<std::string>& pronunciations)
{
    std::stable_partition(pronunciations.begin(), pronunciations.end(),
                          [](const std::string& p) { return primaryStressVowel(p) >= 0; });
}

// -ed and -ing make verbs: of a stem that is a noun and a verb, the verb's
// pronunciation goes first (for -s, which makes plurals too, that measured
// worse). Verbs of two syllables
// stress the later one (conduct: noun K AA1 N D AH0 K T, verb
// K AH0 N D AH1 K T, so "conducted" ... D AH1 K T AH0 D), and "-ate" verbs
// sound EY2 T where the adjective has AH0 T ("appropriated").
void preferVerbSounding(std::vector<std::string>& pronunciations, std::string_view stem, Ending ending)
{
    if (ending == Ending::Ed || ending == Ending::Ing)
        std::stable_sort(pronunciations.begin(), pronunciations.end(),
                         [](const std::string& a, const std::string& b) {
                             return primaryStressVowel(a) > primaryStressVowel(b);
                         });
    // A verb voices the S its noun has: use Y UW1 S and Y UW1 Z, "used"
    // Y UW1 Z D; house, housing; abuse, abusing.
    if (ending == Ending::Ed || ending == Ending::Ing) {
        const std::vector<std::string> all = pronunciations;
        std::stable_partition(pronunciations.begin(), pronunciations.end(), [&](const std::string& p) {
            return p.ends_with(" Z")
                   && std::find(all.begin(), all.end(), p.substr(0, p.size() - 1) + "S") != all.end();
        });
    }
    if (stem.ends_with("ate") && (ending == Ending::Ed || ending == Ending::Ing || ending == Ending::S))
        std::stable_partition(pronunciations.begin(), pronunciations.end(), [](const std::string& p) {
            return p.ends_with("EY2 T") || p.ends_with("EY1 T");
        });
    // -ly and -ness make the adjective's forms: "approximately" AH0 T.
    if (stem.ends_with("ate") && (ending == Ending::Ly || ending == Ending::Ness))
        std::stable_partition(pronunciations.begin(), pronunciations.end(), [](const std::string& p) {
            return p.ends_with("AH0 T") || p.ends_with("IH0 T");
        });
}

int frequencyClassOf(const std::string& word, const KnownWords& known)
{
    const auto it = known.frequencyClasses.find(word);
    return it == known.frequencyClasses.end() ? 10 : it->second;
}

// The frequency class of SCOWL size 70.
constexpr int kCommonListClass = 8;

// Endings after which no -er or -est follows ("-ly" does: "churchlier").
constexpr std::array<std::string_view, 4> kEndedStems = {"ing", "est", "ed", "er"};

// How many frequency classes a known stem may be rarer than its word.
constexpr int kRarerStem = 2;

class Deriver {
public:
    Deriver(const KnownWords& known, std::string_view ignored) : m_known(known), m_ignored(ignored) {}

    // Pronunciations of `word`: the known ones, or derived ones with at most
    // `depth` further steps for the stems.
    std::vector<std::string> pronounce(const std::string& word, int depth, std::string* how = nullptr) const
    {
        if (const std::vector<std::string>* known = find(word))
            return *known;
        if (depth < 0)
            return {};
        return derive(word, depth, how);
    }

    // A stem (depth 0) is made by an ending or a prefix only: splitting it
    // into words as well finds too many false compounds.
    // An ending or a prefix on a known word comes before one on a made
    // word: "unchanged" is un- before "changed", not "unchang" with -ed.
    // Without `compounds`, no split into two words written together is
    // tried for the word itself.
    std::vector<std::string> derive(const std::string& word, int depth, std::string* how,
                                    bool compounds = true) const
    {
        std::vector<std::string> result = byEnding(word, 0, how);
        if (result.empty())
            result = byPrefix(word, 0, how);
        if (result.empty() && depth > 0)
            result = byEnding(word, depth, how);
        if (result.empty() && depth > 0)
            result = byPrefix(word, depth, how);
        if (result.empty() && depth > 0)
            result = byHyphenatedParts(word, depth, how);
        if (result.empty() && depth > 0 && compounds)
            result = byCompound(word, depth, how);
        return result;
    }

private:
    const std::vector<std::string>* find(const std::string& word) const
    {
        if (word == m_ignored)
            return nullptr;
        const auto it = m_known.pronunciations.find(word);
        return it == m_known.pronunciations.end() ? nullptr : &it->second;
    }

    int frequencyClass(const std::string& word) const { return frequencyClassOf(word, m_known); }

    static void addUnique(std::vector<std::string>& list, std::string pronunciation)
    {
        if (std::find(list.begin(), list.end(), pronunciation) == list.end())
            list.push_back(std::move(pronunciation));
    }

    // Of the stems a suffix may have been added to, the most common known
    // word wins (aching: ache, not the letters "ach"; died: die, not "di");
    // a stem made by a further step counts as rarer than every known word.
    std::vector<std::string> byEnding(const std::string& word, int depth, std::string* how) const
    {
        for (const Suffix& suffix : suffixes()) {
            if (word.size() <= suffix.spelling.size() + 1 || !word.ends_with(suffix.spelling))
                continue;
            const std::string_view base = std::string_view(word).substr(0,
                                                                        word.size() - suffix.spelling.size());
            // A superlative has its comparative among the words of the lists
            // up to SCOWL size 70: "finest", "finer"; "honest" and "modest"
            // are none (the rare "honer" and "moder" are other words).
            if (suffix.ending == Ending::Est && frequencyClass(std::string(base) + "er") > kCommonListClass)
                continue;
            std::string bestStem;
            std::vector<std::string> bestPronunciations;
            int bestClass = 12;
            const int wordClass = frequencyClass(word);
            // The spelling rule comes before frequency: "faring" is from
            // "fare", since "far" would have doubled its r.
            // So does the verb in -the: "bathed" is from "bathe", "clothing"
            // from "clothe".
            // A rare word in -e is no stem, and a base of one syllable
            // without the e would have doubled its consonant or sounded DH:
            // "paper" is neither pape-r nor pap-er, "rather" no rathe-r;
            // "rosined" is rosin-ed, as a longer word doubles nothing.
            std::string rareWithE;
            bool baseOfOneSyllable = false;
            if (startsWithVowel(suffix.ending)
                && (endsConsonantVowelConsonant(base) || base.ends_with("th"))) {
                const std::string withE = std::string(base) + "e";
                if (const std::vector<std::string>* known = find(withE)) {
                    if (frequencyClass(withE) > wordClass + kRarerStem) {
                        rareWithE = withE;
                        baseOfOneSyllable = countSyllables(known->front()) <= 1;
                    } else {
                        bestStem = withE;
                        bestPronunciations = *known;
                        bestClass = 0;
                    }
                }
            }
            // A base that is a word ending in ss, ll, ff or zz, as English
            // words do, is the stem ("caressed" is caress-ed, not cares
            // doubled), and an ending goes on no plural or third person
            // ("cleansed" is not cleans-ed).
            const bool baseIsDoubledWord = base.size() >= 3 && base.back() == base[base.size() - 2]
                                           && std::string_view("slfz").find(base.back())
                                                  != std::string_view::npos
                                           && find(std::string(base));
            const auto isInflected = [&](const std::string& stem) {
                return suffix.ending != Ending::S && suffix.ending != Ending::Ves && stem.ends_with('s')
                       && !stem.ends_with("ss") && find(stem.substr(0, stem.size() - 1));
            };
            for (const std::string& stem : stemSpellings(base, suffix)) {
                // A word of two letters takes no ending here: be-er, di-s.
                if (stem.size() < 3 || (baseIsDoubledWord && stem.size() < base.size()) || isInflected(stem)
                    || stem == rareWithE || (baseOfOneSyllable && stem == base))
                    continue;
                // A word in -eer or -ier is seldom -er on a word in -ee or
                // -ie: "beer", "peer", "career", "pier", "tier" sound IH1 R.
                if (suffix.ending == Ending::Er && stem.size() == base.size() + 1
                    && (stem.ends_with("ee") || stem.ends_with("ie")))
                    continue;
                const std::vector<std::string>* known = find(stem);
                const int stemClass = known ? frequencyClass(stem) : 11;
                // A word much commoner than a stem is not made from it:
                // "danger" is no dang-er, "ever" no eve-r.
                if (stemClass >= bestClass || (known && stemClass > wordClass + kRarerStem))
                    continue;
                // -er and -est go on no made word with an ending of its own
                // but -ly: "jokester" is no jokest-er.
                if (!known && (suffix.ending == Ending::Er || suffix.ending == Ending::Est)
                    && std::any_of(kEndedStems.begin(), kEndedStems.end(),
                                   [&](std::string_view end) { return stem.ends_with(end); }))
                    continue;
                std::vector<std::string> pronunciations = known ? *known : pronounce(stem, depth - 1);
                if (pronunciations.empty())
                    continue;
                bestStem = stem;
                bestPronunciations = std::move(pronunciations);
                bestClass = stemClass;
            }
            if (bestPronunciations.empty())
                continue;
            // "-ther" sounds DH: "mother", "bother", "heather" are no moth-er,
            // both-er, heath-er; a stem ending in TH takes no -er.
            if (suffix.ending == Ending::Er
                && std::any_of(bestPronunciations.begin(), bestPronunciations.end(),
                               [](const std::string& p) { return p.ends_with(" TH"); }))
                continue;
            if (m_known.families)
                bestPronunciations = m_known.families->orderedByFamily(
                    m_known, bestStem, std::move(bestPronunciations), m_ignored);
            preferVerbSounding(bestPronunciations, bestStem, suffix.ending);
            weakFormsLast(bestPronunciations);
            std::vector<std::string> result;
            for (const std::string& pronunciation : bestPronunciations)
                addUnique(result, withEnding(pronunciation, suffix.ending, bestStem));
            if (how)
                *how = "-" + std::string(suffix.spelling) + " from " + bestStem;
            return result;
        }
        return {};
    }

    std::vector<std::string> byPrefix(const std::string& word, int depth, std::string* how) const
    {
        for (const Prefix& prefix : kPrefixes) {
            if (!word.starts_with(prefix.spelling))
                continue;
            std::string stem = word.substr(prefix.spelling.size());
            if (stem.starts_with('-'))
                stem.erase(0, 1);
            // As with endings, a word much commoner than a stem is not made
            // from it: "reach" is no re-ach, "relish" no re-lish.
            if (stem.size() < 3 || (find(stem) && frequencyClass(stem) > frequencyClass(word) + kRarerStem))
                continue;
            std::vector<std::string> stems = pronounce(stem, depth - 1);
            if (stems.empty())
                continue;
            // re-, mis- and out- make verbs: "recombine" K AH0 M B AY1 N,
            // "reincarnate" EY2 T, as -ed and -ing do.
            if (prefix.spelling == "re" || prefix.spelling == "mis" || prefix.spelling == "out")
                preferVerbSounding(stems, stem, Ending::Ed);
            weakFormsLast(stems);
            std::vector<std::string> result;
            for (const std::string& pronunciation : stems)
                addUnique(result, std::string(prefix.sound) + " " + pronunciation);
            if (how)
                *how = std::string(prefix.spelling) + "- before " + stem;
            return result;
        }
        return {};
    }

    std::vector<std::string> byHyphenatedParts(const std::string& word, int depth, std::string* how) const
    {
        if (word.find('-') == std::string::npos)
            return {};
        std::string pronunciation;
        std::size_t start = 0;
        for (;;) {
            const std::size_t hyphen = word.find('-', start);
            const std::string part = word.substr(start, hyphen - start);
            if (part.empty())
                return {};
            const std::vector<std::string> parts = pronounce(part, depth - 1);
            if (parts.empty())
                return {};
            pronunciation += (pronunciation.empty() ? "" : " ") + parts.front();
            if (hyphen == std::string::npos)
                break;
            start = hyphen + 1;
        }
        if (how)
            *how = "parts of " + word;
        return {pronunciation};
    }

    // Two words written together: the first one known, the second known or
    // made from a known one by an ending. Of several splits, the one whose
    // rarer part is the more common wins; the second word sounds as such
    // words do at the end of the dictionary's words (compound_stress.h).
    std::vector<std::string> byCompound(const std::string& word, int depth, std::string* how) const
    {
        constexpr std::size_t kShortestPart = 3;
        std::optional<std::size_t> best;
        int bestClass = 11;
        std::vector<std::string> bestSecond;
        for (std::size_t split = kShortestPart; split + kShortestPart <= word.size(); ++split) {
            // A doubled letter is not split: britten, bobbin, beattie.
            if (word[split - 1] == word[split])
                continue;
            const std::string first = word.substr(0, split);
            const std::string second = word.substr(split);
            if (!find(first) || !isCompoundPart(first, m_known) || !isCompoundPart(second, m_known))
                continue;
            std::vector<std::string> seconds;
            if (const std::vector<std::string>* known = find(second))
                seconds = *known;
            else if (depth > 0)
                seconds = byEnding(second, 0, nullptr);
            if (seconds.empty())
                continue;
            const int rarer = std::max(frequencyClass(first), frequencyClass(second));
            if (rarer < bestClass) {
                best = split;
                bestClass = rarer;
                bestSecond = std::move(seconds);
            }
        }
        if (!best || isSplitAcrossEnding(word, word.substr(*best), m_known, m_ignored))
            return {};
        const std::string first = word.substr(0, *best);
        const SecondPartStress stress = m_known.compoundStress
                                            ? m_known.compoundStress->choose(word.substr(*best), m_ignored)
                                            : SecondPartStress::Kept;
        if (stress == SecondPartStress::NoCompound
            || (m_known.compoundStress && !m_known.compoundStress->beginsCompounds(first, m_ignored)))
            return {};
        if (m_known.compoundStress)
            bestSecond = m_known.compoundStress->orderedTails(word.substr(*best), std::move(bestSecond),
                                                              stress, m_ignored);
        keepPastTenseSound(first, word.substr(*best), bestSecond);
        std::vector<std::string> result;
        for (const std::string& head : *find(first))
            for (const std::string& tail : bestSecond)
                addUnique(result, head + " " + asSecondPart(tail, stress));
        if (how)
            *how = "compound of " + first + " and " + word.substr(*best)
                   + (stress == SecondPartStress::Unstressed ? ", unstressed"
                      : stress == SecondPartStress::Reduced  ? ", reduced"
                                                             : "");
        return result;
    }

    // A compound that is the past of a listed compound verb in -i-e
    // ("nosedove", "skydove": nosedive, skydive) means the verb's past, so
    // of a second word with several sounds ("dove" D AH1 V, the bird, and
    // D OW1 V) it keeps the past's OW.
    void keepPastTenseSound(const std::string& first, const std::string& second,
                            std::vector<std::string>& tails) const
    {
        const std::size_t o = second.rfind('o');
        if (tails.size() < 2 || o == std::string::npos || o + 3 != second.size() || !second.ends_with('e'))
            return;
        std::string verb = first + second;
        verb[first.size() + o] = 'i';
        if (!m_known.frequencyClasses.contains(verb) && !find(verb))
            return;
        std::vector<std::string> past;
        for (const std::string& tail : tails)
            if (tail.find("OW1") != std::string::npos)
                past.push_back(tail);
        if (!past.empty())
            tails = std::move(past);
    }

    const KnownWords& m_known;
    std::string_view m_ignored;
};

}  // namespace

bool isCompoundPart(const std::string& part, const KnownWords& known)
{
    static const std::unordered_set<std::string> kSuffixLike = {
        "ion",   "ions", "ism",  "ist",  "ise",  "ize",  "ine",   "ous",   "ity",   "ian",  "ant",
        "ent",   "ate",  "ure",  "ery",  "ory",  "ary",  "ling",  "ette",  "ess",   "less", "ness",
        "ment",  "able", "ible", "ally", "ings", "ley",  "lie",   "son",   "sen",   "ton",  "man",
        "men",   "er",   "ers",  "ling", "land", "burg", "berg",  "stein", "ville", "wood", "worth",
        "field", "ford", "well", "age",  "ages", "ward", "wards", "some",  "her",   "his",  "him",
        "our",   "one",  "ill",  "ken",  "very", "the",  "and",   "any",   "ants",  "ate",  "est"};
    const int maxClass = part.size() <= 3 ? 3 : 5;
    return part.size() >= 3 && frequencyClassOf(part, known) <= maxClass && !kSuffixLike.contains(part);
}

bool isListedWordWithEnding(std::string_view word, const KnownWords& known, std::string_view ignored)
{
    for (const Suffix& suffix : suffixes()) {
        if ((suffix.ending != Ending::Ed && suffix.ending != Ending::Ing)
            || word.size() <= suffix.spelling.size() || !word.ends_with(suffix.spelling))
            continue;
        // Of three letters at least before the ending: "shed" is no she-d.
        const std::string_view base = word.substr(0, word.size() - suffix.spelling.size());
        if (base.size() < 3)
            continue;
        for (const std::string& stem : stemSpellings(base, suffix))
            if (stem != ignored
                && (known.frequencyClasses.contains(stem) || known.pronunciations.contains(stem)))
                return true;
    }
    return false;
}

bool isSplitAcrossEnding(std::string_view word, std::string_view second, const KnownWords& known,
                         std::string_view ignored)
{
    return isListedWordWithEnding(word, known, ignored) && !isListedWordWithEnding(second, known, ignored);
}

Derivation derivePronunciations(std::string_view word, const KnownWords& known, std::string_view ignored)
{
    // One step for the word and one more for its stem.
    constexpr int kDepth = 1;
    Derivation derivation;
    const Deriver deriver(known, ignored);
    derivation.pronunciations = deriver.derive(std::string(word), kDepth, &derivation.how, false);
    // A British spelling sounds like the American one, before a split into
    // words: "candour" is candor, no can-dour.
    for (const std::string& spelling : americanSpellings(word)) {
        if (!derivation.pronunciations.empty())
            break;
        derivation.pronunciations = deriver.pronounce(spelling, kDepth, &derivation.how);
        if (!derivation.pronunciations.empty())
            derivation.how = "spelt " + spelling;
    }
    if (derivation.pronunciations.empty())
        derivation.pronunciations = deriver.derive(std::string(word), kDepth, &derivation.how);
    return derivation;
}

}  // namespace sonorix
