#pragma once

// Which of a stem's pronunciations its family uses. "lead" is L EH1 D and
// L IY1 D; "leader", "leading", "leadership" start L IY1 D, so "leads"
// made from it starts so too. The dictionary's other words spelt with the
// stem at their start tell: each pronunciation of the stem counts the
// words with a pronunciation that begins with it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

struct KnownWords;

class WordFamilies {
public:
    explicit WordFamilies(const KnownWords& known);

    // `pronunciations` of `stem`, those that more of its family begin with
    // first (stable otherwise); `ignored` and the words that begin with it
    // are no members (a word measured as if the dictionary lacked it).
    // `known` is the dictionary the families were made of.
    std::vector<std::string> orderedByFamily(const KnownWords& known, const std::string& stem,
                                             std::vector<std::string> pronunciations,
                                             std::string_view ignored) const;

private:
    std::vector<std::string> m_sortedWords;
};

}  // namespace sonorix
