#pragma once

// The three ways sonorix-rhyme prints a report:
// - text, for people: a count line, the syllable groups, the near-rhyme
//   kinds and the idioms;
// - words: one rhyme per line, perfect rhymes first, then the near rhymes
//   closest kind first, and nothing else, for editors and shell pipes;
// - JSON: one object, its fields described in the manual page.
// All three write UTF-8.

#include "tools/rhyme_report.h"

#include <ostream>

namespace sonorix {

void writeTextReport(std::ostream& out, const RhymeReport& report);
void writeWordsReport(std::ostream& out, const RhymeReport& report);
void writeJsonReport(std::ostream& out, const RhymeReport& report);

// The line the text report starts with, without its line end.
std::string reportHeadline(const RhymeReport& report);

}  // namespace sonorix
