#include "data/spelling_variants.h"

#include <algorithm>
#include <array>

namespace sonorix {

namespace {

enum class Where {
    Inside,        // anywhere but the first letters
    BeforeEnding,  // what follows is nothing or an ending (colours, centred)
    BeforeConsonant,
    AtEnd,  // nothing follows
};

struct Rewrite {
    std::string_view from;
    std::string_view to;
    Where where;
    std::size_t lettersBefore;  // at least this many letters come before
};

// Endings after which a rewrite at the end of a stem still applies.
constexpr std::array<std::string_view, 13> kEndings = {"",   "s",    "d",   "ed",   "ing",   "er",    "ers",
                                                       "ly", "able", "ite", "ites", "ation", "ations"};

constexpr std::array kRewrites = {
    Rewrite{"our", "or", Where::BeforeEnding, 3},   // colour, honoured, favourite; not tour, flour
    Rewrite{"tre", "ter", Where::BeforeEnding, 2},  // centre, theatres
    Rewrite{"tred", "tered", Where::AtEnd, 3},      // centred; not hatred
    Rewrite{"tring", "tering", Where::AtEnd, 3},    // centring; not string
    Rewrite{"bre", "ber", Where::BeforeEnding, 2},  // fibre, sabres
    Rewrite{"vre", "ver", Where::BeforeEnding, 3},  // manoeuvre
    Rewrite{"vred", "vered", Where::AtEnd, 3},
    Rewrite{"gre", "ger", Where::BeforeEnding, 3},  // meagre; not ogre
    Rewrite{"isation", "ization", Where::Inside, 2},
    Rewrite{"ise", "ize", Where::BeforeEnding, 3},  // realise, realised; not rise
    Rewrite{"ising", "izing", Where::BeforeEnding, 3},
    Rewrite{"ysed", "yzed", Where::BeforeEnding, 3},  // analysed; "analyses" is a plural
    Rewrite{"ysing", "yzing", Where::BeforeEnding, 3},
    Rewrite{"ence", "ense", Where::BeforeEnding, 3},  // defence, licences; not fence
    Rewrite{"ogue", "og", Where::BeforeEnding, 4},    // catalogue, dialogues; not rogue
    Rewrite{"lled", "led", Where::BeforeEnding, 3},   // travelled
    Rewrite{"lling", "ling", Where::BeforeEnding, 3},
    Rewrite{"ller", "ler", Where::BeforeEnding, 3},
    Rewrite{"gramme", "gram", Where::BeforeEnding, 2},
    Rewrite{"cheque", "check", Where::BeforeEnding, 0},
    Rewrite{"ae", "e", Where::BeforeConsonant, 1},  // anaemia, mediaeval; not formulae
    Rewrite{"oe", "e", Where::BeforeConsonant, 1},  // foetus; not shoe, poet
    Rewrite{"oeuv", "euv", Where::Inside, 1},       // manoeuvre
    Rewrite{"mould", "mold", Where::Inside, 0},
    Rewrite{"moult", "molt", Where::Inside, 0},
    Rewrite{"smoulder", "smolder", Where::Inside, 0},
    Rewrite{"plough", "plow", Where::Inside, 0},
    Rewrite{"draught", "draft", Where::Inside, 0},  // draughty, draughtsman
};

bool isVowelLetter(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

bool applies(std::string_view word, std::size_t found, const Rewrite& rewrite)
{
    if (found < rewrite.lettersBefore)
        return false;
    const std::size_t end = found + rewrite.from.size();
    switch (rewrite.where) {
    case Where::Inside:
        return true;
    case Where::BeforeEnding: {
        const std::string_view rest = word.substr(end);
        // "-re" before "d" is the "-red" of its own rule: centred, centered.
        if (rewrite.from.ends_with("re") && rest.starts_with('d'))
            return false;
        return std::find(kEndings.begin(), kEndings.end(), rest) != kEndings.end();
    }
    case Where::AtEnd:
        return end == word.size();
    case Where::BeforeConsonant:
        // Only in longer words: "poet", "aloe" keep their vowels.
        return word.size() >= 6 && end < word.size() && !isVowelLetter(word[end]);
    }
    return false;
}

// `word` with every occurrence of the rewrite that qualifies replaced.
std::string rewritten(std::string_view word, const Rewrite& rewrite)
{
    std::string result;
    std::size_t at = 0;
    for (;;) {
        const std::size_t found = word.find(rewrite.from, at);
        if (found == std::string_view::npos) {
            result += word.substr(at);
            return result;
        }
        result += word.substr(at, found - at);
        result += applies(word, found, rewrite) ? rewrite.to : rewrite.from;
        at = found + rewrite.from.size();
    }
}

}  // namespace

std::vector<std::string> americanSpellings(std::string_view word)
{
    std::vector<std::string> spellings;
    std::string all(word);
    for (const Rewrite& rewrite : kRewrites) {
        const std::string one = rewritten(word, rewrite);
        if (one != word && std::find(spellings.begin(), spellings.end(), one) == spellings.end())
            spellings.push_back(one);
        all = rewritten(all, rewrite);
    }
    if (all != word && std::find(spellings.begin(), spellings.end(), all) == spellings.end())
        spellings.push_back(all);
    return spellings;
}

}  // namespace sonorix
