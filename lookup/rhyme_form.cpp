#include "lookup/rhyme_form.h"

#include <initializer_list>
#include <vector>

namespace sonorix {

namespace {

bool isStressed(const std::string& symbol)
{
    return !symbol.empty() && (symbol.back() == '1' || symbol.back() == '2');
}

bool isOneOf(std::string_view symbol, std::initializer_list<std::string_view> set)
{
    for (std::string_view member : set)
        if (symbol == member)
            return true;
    return false;
}

bool isUnstressedVowel(const std::string& symbol)
{
    return isVowelSymbol(symbol) && symbol.back() == '0';
}

// Whether the vowel at `i`, marked unstressed, is a full vowel that
// speakers stress and rhyme on: the dictionary marks the second word of
// many compounds and the last syllable of many longer words 0 where their
// twins have 2 ("airboat" B OW0 T, "houseboat" B OW2 T; "validate" EY0 T,
// "liquidate" EY2 T; "combat" AE0 T). Not the weak vowels (AH, IH, ER,
// IY), nor OW, UW and EH of an ending ("pillows" OW0 Z, "valued" UW0 D,
// "tranches" EH0 Z, "-ness" EH0 S, "-ment" EH0 N T, "yokel" EH0 L;
// "burritos" OW0 S,
// "cosmos"), nor a vowel at the
// end that is mostly weak there ("borrow" OW0, "tofu" UW0, "Dante" EY0).
bool isFullVowelStressedAfterAll(const std::vector<std::string>& symbols, std::size_t i)
{
    const std::string& symbol = symbols[i];
    if (!isUnstressedVowel(symbol))
        return false;
    const std::string_view vowel = std::string_view(symbol).substr(0, symbol.size() - 1);
    const bool closed = i + 1 < symbols.size() && !isVowelSymbol(symbols[i + 1]);
    if (!closed)
        return isOneOf(vowel, {"AE", "AO", "AW", "AY", "OY"});
    if (isOneOf(vowel, {"AA", "AE", "AO", "AW", "AY", "EY", "OY", "UH"}))
        return true;
    const std::string& next = symbols[i + 1];
    if (next == "Z" || next == "D")
        return false;
    if (vowel == "OW" || vowel == "UW")
        return !(next == "S" && i + 2 == symbols.size());
    return vowel == "EH" && !((next == "S" || next == "L") && i + 2 == symbols.size())
           && !(next == "N" && i + 2 < symbols.size() && symbols[i + 2] == "T");
}

// Rewrites `symbols` to the stored form; returns the index of the last
// stressed vowel, or the size when there is none.
std::size_t normalise(std::vector<std::string>& symbols, ReducedVowels reduced)
{
    std::size_t last = symbols.size();
    for (std::size_t i = symbols.size(); i-- > 0;)
        if (isStressed(symbols[i])) {
            last = i;
            break;
        }
    if (last == symbols.size())
        return last;
    for (std::size_t i = symbols.size(); i-- > last + 1;)
        if (isFullVowelStressedAfterAll(symbols, i)) {
            last = i;
            break;
        }
    symbols[last].back() = '1';
    // Before F, TH, S, NG and G the dictionary has AO now, AA then, for
    // one vowel ("fog" F AA1 G and F AO1 G, "dog" D AO1 G, "log" L AO1 G
    // and L AA1 G; "long", "cost", "cloth"): one vowel.
    if (symbols[last] == "AO1" && last + 1 < symbols.size()
        && isOneOf(symbols[last + 1], {"F", "TH", "S", "NG", "G"}))
        symbols[last] = "AA1";
    // "fire" F AY1 ER0 and "hire" HH AY1 R, "flower" and "flour", "drawer"
    // D R AO1 ER0 and D R AO1 R: one sound.
    if (last + 1 < symbols.size() && symbols[last + 1] == "ER0"
        && isOneOf(symbols[last], {"AY1", "AW1", "AO1"}))
        symbols[last + 1] = "R";
    // A final S, Z, T or D after a consonant sounds as that consonant is
    // voiced: the dictionary writes some plurals and pasts otherwise
    // ("bobcats" ... T Z, "cads" K AE1 D S, "eloped" ... P D).
    if (symbols.size() >= last + 3) {
        std::string& end = symbols.back();
        const std::string& before = symbols[symbols.size() - 2];
        if (isOneOf(before, {"P", "T", "K", "F", "TH", "S", "SH", "CH"}))
            end = end == "Z" ? "S" : end == "D" ? "T" : end;
        else if (isOneOf(before, {"B", "G", "V", "DH", "ZH", "JH"}))
            end = end == "S" ? "Z" : end == "T" ? "D" : end;
        else if (before == "D" && end == "S")
            end = "Z";
    }
    // Before R, IY and IH are one vowel, and so are UW and UH, EY and EH:
    // "bier" B IY1 R and "beer" B IH1 R, "amour" and "allure".
    if (last + 1 < symbols.size() && symbols[last + 1] == "R") {
        std::string& vowel = symbols[last];
        vowel = vowel == "IY1" ? "IH1" : vowel == "UW1" ? "UH1" : vowel == "EY1" ? "EH1" : vowel;
    }
    if (reduced == ReducedVowels::Kept)
        return last;
    for (std::size_t i = last + 1; i < symbols.size(); ++i)
        if (symbols[i] == "IH0" || symbols[i] == "EH0")
            symbols[i] = "AH0";
    // "fuel" F Y UW1 AH0 L and F Y UW1 L, "trial", "towel", "real": AH0
    // before a final L after a long vowel is left out.
    if (last + 2 < symbols.size() && symbols[last + 1] == "AH0" && symbols[last + 2] == "L"
        && (last + 3 == symbols.size() || !isVowelSymbol(symbols[last + 3]))
        && isOneOf(symbols[last], {"AY1", "AW1", "UW1", "OY1", "IY1"}))
        symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(last + 1));
    for (std::size_t i = last + 2; i + 1 < symbols.size(); ++i) {
        const std::string& before = symbols[i - 1];
        // N CH and N SH are one sound ("tension" T EH1 N SH AH0 N and
        // T EH1 N CH AH0 N), and so are Y UW0 and UW0 after T, D, N, S,
        // Z, L and TH ("annual" AE1 N Y UW0 AH0 L and AE1 N UW0 AH0 L).
        if (symbols[i] == "CH" && before == "N")
            symbols[i] = "SH";
        else if (symbols[i] == "Y" && isOneOf(symbols[i + 1], {"UW0", "UH0"})
                 && isOneOf(before, {"T", "D", "N", "S", "Z", "L", "TH"}))
            symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Before another unstressed vowel, UW0 and AH0 W are W and IY0 after a
    // consonant is Y ("actually" CH UW0 AH0 L and CH AH0 W AH0 L,
    // "visually" ZH W AH0 L; "copious" P IY0 AH0 S and P Y AH0 S).
    for (std::size_t i = last + 1; i + 1 < symbols.size(); ++i) {
        if (symbols[i] == "AH0" && symbols[i + 1] == "W" && i + 2 < symbols.size()
            && isUnstressedVowel(symbols[i + 2]) && !isVowelSymbol(symbols[i - 1]))
            symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(i));
        else if (!isUnstressedVowel(symbols[i + 1]))
            continue;
        else if (symbols[i] == "UW0")
            symbols[i] = "W";
        else if (symbols[i] == "IY0" && !isVowelSymbol(symbols[i - 1]))
            symbols[i] = "Y";
    }
    // An unstressed vowel that speakers may leave out is left out: between
    // a consonant and L, R or N before a vowel ("swindlers" S W IH1 N D AH0
    // L ER0 Z and S W IH1 N D L ER0 Z, "evening"), and ER0 before a vowel
    // as R ("beverages" V ER0 IH0 JH and V R IH0 JH).
    for (std::size_t i = last + 2; i + 1 < symbols.size(); ++i) {
        if (isVowelSymbol(symbols[i - 1]))
            continue;
        if (symbols[i] == "ER0" && isVowelSymbol(symbols[i + 1]))
            symbols[i] = "R";
        else if (symbols[i] == "AH0" && i + 2 < symbols.size()
                 && (symbols[i + 1] == "L" || symbols[i + 1] == "R" || symbols[i + 1] == "N")
                 && isVowelSymbol(symbols[i + 2]))
            symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return last;
}

// The symbols from `from` on, joined.
std::string joinedFrom(const std::vector<std::string>& symbols, std::size_t from)
{
    return joinedSymbols(
        std::vector<std::string>(symbols.begin() + static_cast<std::ptrdiff_t>(from), symbols.end()));
}

}  // namespace

bool isVowelSymbol(std::string_view symbol)
{
    return !symbol.empty() && symbol.back() >= '0' && symbol.back() <= '2';
}

std::string withoutStress(std::string_view phonemes)
{
    std::string text;
    for (char c : phonemes)
        if (c < '0' || c > '2')
            text += c;
    return text;
}

std::vector<std::string> phonemeSymbols(std::string_view phonemes)
{
    std::vector<std::string> symbols;
    while (!phonemes.empty()) {
        // Two blanks in a row give an empty symbol between them, while a single blank at the end
        // adds none.
        const std::size_t blank = phonemes.find(' ');
        symbols.emplace_back(phonemes.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        phonemes.remove_prefix(blank + 1);
    }
    return symbols;
}

std::string joinedSymbols(const std::vector<std::string>& symbols)
{
    std::string text;
    for (const std::string& symbol : symbols) {
        if (!text.empty())
            text += ' ';
        text += symbol;
    }
    return text;
}

std::string storedRhymeForm(std::string_view phonemes, ReducedVowels reduced)
{
    std::vector<std::string> symbols = phonemeSymbols(phonemes);
    normalise(symbols, reduced);
    return joinedSymbols(symbols);
}

std::string rhymingPart(std::string_view phonemes, ReducedVowels reduced)
{
    std::vector<std::string> symbols = phonemeSymbols(phonemes);
    const std::size_t last = normalise(symbols, reduced);
    // When no vowel is stressed, the whole word counts as the rhyming part.
    return joinedFrom(symbols, last == symbols.size() ? 0 : last);
}

}  // namespace sonorix
