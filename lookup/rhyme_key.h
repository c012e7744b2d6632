#pragma once

// The rhyme key of a pronunciation. Pronunciations are stored as phoneme
// symbols written backwards, separated by single blanks; the rhyme key is the
// leading run of symbols up to and including the first stressed one. All
// three routines are pure functions on 8-bit text and cannot fail.

#include <string>
#include <string_view>

namespace sonorix {

// Splits the first token off `source` at the first `separator`. The token is
// the text before it (untrimmed) and `source` keeps at most 9999 characters
// of what follows. Without a separator the token is the whole source with
// characters below code 33 trimmed from both ends, and `source` empties.
void NextToken(std::string& source, char separator, std::string& token);

// True when the symbol contains the character '1' or '2'.
bool IsStressedPhoneme(std::string_view symbol);

// The rhyme key of one reversed phoneme text; see the header comment.
// Without a stressed symbol every symbol is followed by one blank.
std::string ExtractRhymeKey(std::string_view reversedPhonemes);

// The symbols in the other order, single blanks between them: the stored
// form from the spoken one ("K AE1 T" gives "T AE1 K") and back.
std::string reverseSymbolOrder(std::string_view phonemes);

}  // namespace sonorix
