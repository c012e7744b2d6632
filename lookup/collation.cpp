#include "lookup/collation.h"

#include "lookup/text8.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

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

    // The collation weights of the folded text, each as four big-endian
    // bytes, so that comparing keys byte by byte orders as wcscoll does.
    std::optional<std::string> sortKey(std::string_view text) const override
    {
        if (!m_locale)
            return std::nullopt;
        const std::wstring wide = folded(text);
        const std::size_t length = wcsxfrm_l(nullptr, wide.c_str(), 0, m_locale);
        std::wstring weights(length + 1, L'\0');
        wcsxfrm_l(weights.data(), wide.c_str(), weights.size(), m_locale);
        weights.resize(length);
        std::string key;
        key.reserve(weights.size() * 4);
        for (const wchar_t w : weights) {
            const auto value = static_cast<std::uint32_t>(w);
            for (int shift = 24; shift >= 0; shift -= 8)
                key += static_cast<char>((value >> shift) & 0xFF);
        }
        return key;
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
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const auto& text : texts) {
        std::optional<std::string> key = collator.sortKey(text);
        if (!key) {
            std::stable_sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
                const int order = collator.compare(a, b);
                return order != 0 ? order < 0 : a < b;
            });
            return;
        }
        keys.push_back(std::move(*key));
    }
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return keys[a] != keys[b] ? keys[a] < keys[b] : texts[a] < texts[b];
    });
    std::vector<std::string> sorted;
    sorted.reserve(texts.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}

}  // namespace sonorix
