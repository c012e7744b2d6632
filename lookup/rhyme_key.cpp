/*
 * Builds a rhyme key by splitting tokens off a working copy of the reversed text until one is
 * stressed or empty. The splitter consumes its source, hence the copy. Symbol reversal shares no
 * state with this.
 */
#include "lookup/rhyme_key.h"

namespace sonorix {

namespace {
constexpr std::size_t kMaxRest = 9999;

bool isBlankOrControl(char c)
{
    // Without the cast, bytes from 0x80 up would count as blanks where char is signed.
    return static_cast<unsigned char>(c) < 33;
}
}  // namespace

void NextToken(std::string& source, char separator, std::string& token)
{
    const auto p = source.find(separator);
    if (p != std::string::npos) {
        token.assign(source, 0, p);
        source = source.substr(p + 1, kMaxRest);
        return;
    }
    std::size_t begin = 0;
    std::size_t end = source.size();
    while (begin < end && isBlankOrControl(source[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(source[end - 1]))
        --end;
    token.assign(source, begin, end - begin);
    source.clear();
}

bool IsStressedPhoneme(std::string_view symbol)
{
    return symbol.find_first_of("12") != std::string_view::npos;
}

std::string ExtractRhymeKey(std::string_view reversedPhonemes)
{
    std::string rest(reversedPhonemes);
    std::string key;
    std::string token;
    for (;;) {
        NextToken(rest, ' ', token);
        // An empty token means the text is used up or two blanks meet. "T AE1 K" stops at AE1 and
        // gives "T AE1".
        if (token.empty() || IsStressedPhoneme(token))
            break;
        key += token;
        key += ' ';
    }
    key += token;
    return key;
}

std::string reverseSymbolOrder(std::string_view phonemes)
{
    std::string reversed;
    std::size_t end = phonemes.size();
    while (end > 0) {
        std::size_t begin = phonemes.find_last_of(' ', end - 1);
        begin = begin == std::string_view::npos ? 0 : begin + 1;
        if (begin < end) {
            if (!reversed.empty())
                reversed += ' ';
            reversed.append(phonemes.substr(begin, end - begin));
        }
        // Steps over the blank found; neighbouring blanks give begin == end and add nothing.
        end = begin == 0 ? 0 : begin - 1;
    }
    return reversed;
}

}  // namespace sonorix
