#include "collation.h"

#include "text8.h"

#include <algorithm>

#ifndef _WIN32
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wchar.h>
#include <wctype.h>
#endif

namespace sonorix {

#ifndef _WIN32
namespace {

// The C library's collation of the user's locale (LC_ALL / LC_COLLATE /
// LANG), over the texts' Unicode forms with case folded away.
class LocaleCollator final : public TextCollator {
public:
    LocaleCollator()
    {
        m_locale = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (!m_locale)
            m_locale = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!m_locale)
            m_locale = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }
    ~LocaleCollator() override
    {
        if (m_locale)
            freelocale(m_locale);
    }
    LocaleCollator(const LocaleCollator&) = delete;
    LocaleCollator& operator=(const LocaleCollator&) = delete;

    int compare(std::string_view a, std::string_view b) const override
    {
        const std::wstring wa = folded(a);
        const std::wstring wb = folded(b);
        const int result = m_locale ? wcscoll_l(wa.c_str(), wb.c_str(), m_locale)
                                    : wcscmp(wa.c_str(), wb.c_str());
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }

private:
    std::wstring folded(std::string_view text) const
    {
        std::wstring wide;
        wide.reserve(text.size());
        for (const char c : text) {
            // A NUL byte would end the C string early; it sorts first anyway.
            wchar_t w = static_cast<wchar_t>(cp1251ToCodePoint(static_cast<unsigned char>(c)));
            if (w == 0)
                w = 1;
            wide += m_locale ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(w), m_locale))
                             : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(w)));
        }
        return wide;
    }

    locale_t m_locale = static_cast<locale_t>(0);
};

}  // namespace

std::unique_ptr<TextCollator> makeUserLocaleCollator()
{
    return std::make_unique<LocaleCollator>();
}
#endif

void sortTexts(std::vector<std::string>& texts, const TextCollator& collator)
{
    // Texts the collator holds equal are ordered by their bytes, so exact
    // duplicates always end up next to each other.
    std::stable_sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

}  // namespace sonorix
