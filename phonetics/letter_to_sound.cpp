#include "phonetics/letter_to_sound.h"

// The engine's headers declare C functions without saying so to C++.
extern "C" {
#include <flite/cst_lexicon.h>
#include <flite/cst_val.h>
cst_lexicon* cmu_lex_init(void);
}

#include <algorithm>
#include <cctype>
#include <mutex>

namespace sonorix {

namespace {

// The engine's lexicon is set up once and shared; its look-ups allocate
// from global pools, so one call runs at a time.
std::mutex& engineMutex()
{
    static std::mutex mutex;
    return mutex;
}

const cst_lexicon* lexicon()
{
    static const cst_lexicon* const lex = cmu_lex_init();
    return lex;
}

bool isVowelPhone(std::string_view phone)
{
    return !phone.empty() && std::isdigit(static_cast<unsigned char>(phone.back()));
}

// One engine phone ("ay1", "ax0", "ng") as an ARPAbet symbol ("AY1",
// "AH0", "NG"). The engine's schwa "ax" is ARPAbet's unstressed "AH".
std::string arpabetSymbol(std::string_view phone)
{
    std::string symbol;
    if (phone.starts_with("ax"))
        symbol = "AH" + std::string(phone.substr(2));
    else
        for (char c : phone)
            symbol += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return symbol;
}

// Appends the engine's phones for one hyphen-free part of a word, letters
// a-z only. False when the engine gives nothing.
bool appendPart(const std::string& part, GuessFrom from, std::vector<std::string>& symbols)
{
    const cst_lexicon* lex = lexicon();
    cst_val* phones = from == GuessFrom::RulesOnly ? lts_apply(part.c_str(), "", lex->lts_rule_set)
                                                   : lex_lookup(lex, part.c_str(), nullptr, nullptr);
    bool any = false;
    for (const cst_val* v = phones; v; v = val_cdr(v)) {
        const std::string_view phone = val_string(val_car(v));
        if (phone.empty() || phone == "pau" || phone == "_epsilon_")
            continue;
        symbols.push_back(arpabetSymbol(phone));
        any = true;
    }
    delete_val(phones);
    return any;
}

}  // namespace

std::vector<std::string> guessPronunciations(std::string_view word, GuessFrom from)
{
    // Split at hyphens; apostrophes are silent to the rules. An empty part
    // (a hyphen at either end or two in a row) is no word.
    std::vector<std::string> parts(1);
    for (char c : word) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '-')
            parts.emplace_back();
        else if (u < 0x80 && std::isalpha(u))
            parts.back() += static_cast<char>(std::tolower(u));
        else if (c != '\'')
            return {};
    }

    std::vector<std::string> symbols;
    {
        std::lock_guard lock(engineMutex());
        for (const std::string& part : parts)
            if (part.empty() || !appendPart(part, from, symbols))
                return {};
    }

    bool stressed = false;
    bool vowel = false;
    for (const std::string& symbol : symbols) {
        vowel = vowel || isVowelPhone(symbol);
        stressed = stressed || (isVowelPhone(symbol) && symbol.back() != '0');
    }
    // The rules sometimes sound "ir", "er" and "ur" as a bare R ("whirred"
    // W R D, "erg" R G): the first such R is the vowel ER.
    if (!vowel) {
        const auto r = std::find(symbols.begin(), symbols.end(), "R");
        if (r == symbols.end())
            return {};
        *r = "ER0";
    }
    std::string pronunciation;
    for (std::string& symbol : symbols) {
        if (!stressed && isVowelPhone(symbol)) {
            symbol.back() = '1';
            stressed = true;
        }
        if (!pronunciation.empty())
            pronunciation += ' ';
        pronunciation += symbol;
    }
    return {pronunciation};
}

}  // namespace sonorix
