#pragma once

// Locale-aware, case-insensitive ordering of 8-bit (WIN1251) texts, as the
// idiom list is sorted: the user's default locale, case ignored. On Windows
// this is CompareStringA; elsewhere the C library's collation of the user's
// locale over the texts' Unicode forms.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

class TextCollator {
public:
    virtual ~TextCollator() = default;
    // Negative, zero or positive, as a sorts before, with or after b.
    virtual int compare(std::string_view a, std::string_view b) const = 0;
    // A key whose byte order is the collator's order, when the platform can
    // make one; sorting by keys spares converting each text at every
    // comparison. Empty when there is none.
    virtual std::optional<std::string> sortKey(std::string_view) const { return std::nullopt; }
};

// The platform's collator for the user's default locale, ignoring case.
std::unique_ptr<TextCollator> makeUserLocaleCollator();

// Sorts ascending by the collator; equal entries stay (and stay together).
void sortTexts(std::vector<std::string>& texts, const TextCollator& collator);

}  // namespace sonorix
