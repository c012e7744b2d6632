// A small tag scanner for help sitemaps: only UL, LI, OBJECT and PARAM
// matter, everything else is skipped.

#include "shell/help/sitemap.h"

#include "lookup/text8.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace sonorix {

namespace {

// Builds a tree of entries from sitemap text in a single pass. parseSitemap looks for each '<' and
// has readTag split the tag into a name and decoded attributes; UL tags set the nesting, and an
// OBJECT with its PARAMs becomes one entry. readTag moves the position forward even when it
// returns nothing, which is what keeps the scan going to the end of the text. The entries own
// copies of their strings, while flattenSitemap only points into a finished tree.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// "&amp;", "&#39;", "&#x27;" and the few names help files use.
std::string decodeReferences(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            decoded += text[i];
            continue;
        }
        const std::size_t semicolon = text.find(';', i + 1);
        // An '&' with no ';' within the next 10 characters is ordinary text. Here and for unknown
        // names only the '&' is copied and the rest follows as usual, so "&foo;" comes out
        // unchanged.
        if (semicolon == std::string_view::npos || semicolon - i > 10) {
            decoded += text[i];
            continue;
        }
        const std::string name = lowerAscii(text.substr(i + 1, semicolon - i - 1));
        std::optional<std::uint32_t> code;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string digits = name.substr(hex ? 2 : 1);
            std::uint32_t value = 0;
            bool valid = !digits.empty();
            for (char c : digits) {
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                // The limit is tested before each multiplication, so value cannot overflow 32 bits
                // however many digits follow. For "&#x27;" it goes from 2 to 2 * 16 + 7 = 39, the
                // apostrophe.
                if (digit < 0 || value > 0x10FFFF) {
                    valid = false;
                    break;
                }
                value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            }
            if (valid)
                code = value;
        } else if (name == "amp") {
            code = '&';
        } else if (name == "lt") {
            code = '<';
        } else if (name == "gt") {
            code = '>';
        } else if (name == "quot") {
            code = '"';
        } else if (name == "apos") {
            code = '\'';
        } else if (name == "nbsp") {
            code = 0xA0;
        } else if (name == "copy") {
            code = 0xA9;
        }
        if (!code) {
            decoded += text[i];
            continue;
        }
        // The result holds one byte per character, so zero and codes above 0xFF become '?', as
        // "&#8217;" does. The loop's own step then moves past the semicolon.
        decoded += (*code >= 1 && *code <= 0xFF) ? static_cast<char>(*code) : '?';
        i = semicolon;
    }
    return decoded;
}

// One tag as read from the text. Attributes keep their order, repeated ones included.
struct Tag {
    std::string name;                                             // lower case, "/ul" for an end tag
    std::vector<std::pair<std::string, std::string>> attributes;  // names lower case

    // The wanted name must be in lower case. The first of several equal names wins, and a missing
    // attribute looks the same as an empty one.
    std::string attribute(std::string_view wanted) const
    {
        for (const auto& [name, value] : attributes)
            if (name == wanted)
                return value;
        return {};
    }
};

// Reads the tag that starts at text[at] == '<'; moves `at` past it. Returns
// nothing for comments, declarations and a tag cut off by the end of text.
std::optional<Tag> readTag(std::string_view text, std::size_t& at)
{
    // Handled before anything else because a comment may contain '>' and whole tags. One that is
    // never closed takes up the rest of the text.
    if (text.substr(at, 4) == "<!--") {
        const std::size_t end = text.find("-->", at + 4);
        at = end == std::string_view::npos ? text.size() : end + 3;
        return std::nullopt;
    }
    std::size_t i = at + 1;
    const auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i]))
            ++i;
    };
    // A slash is accepted only as the first character: "/ul" is read whole, while "br/" gives
    // "br". At a '=' or '>' the name is empty and the position does not move.
    const auto readName = [&] {
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i]) && text[i] != '>' && text[i] != '='
               && !(text[i] == '/' && i > start))
            ++i;
        return lowerAscii(text.substr(start, i - start));
    };

    Tag tag;
    skipSpace();
    tag.name = readName();
    while (true) {
        skipSpace();
        if (i >= text.size()) {
            at = text.size();
            return std::nullopt;
        }
        if (text[i] == '>') {
            at = i + 1;
            break;
        }
        if (text[i] == '/') {
            ++i;
            continue;
        }
        std::string name = readName();
        if (name.empty()) {  // a stray '=' or the like
            // readName did not move, so without this step the loop would never end.
            ++i;
            continue;
        }
        skipSpace();
        std::string value;
        // An attribute without '=' is kept with an empty value.
        if (i < text.size() && text[i] == '=') {
            ++i;
            skipSpace();
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i];
                // A quoted value runs to the same kind of quote, so a '>' inside it does not end
                // the tag.
                const std::size_t end = text.find(quote, i + 1);
                if (end == std::string_view::npos) {
                    at = text.size();
                    return std::nullopt;
                }
                value = decodeReferences(text.substr(i + 1, end - i - 1));
                i = end + 1;
            } else {
                // Unlike in a name, a slash belongs to an unquoted value, so type=text/sitemap is
                // read whole.
                const std::size_t start = i;
                while (i < text.size() && !isSpace(text[i]) && text[i] != '>')
                    ++i;
                value = decodeReferences(text.substr(start, i - start));
            }
        }
        tag.attributes.emplace_back(std::move(name), std::move(value));
    }
    if (tag.name.empty() || tag.name[0] == '!' || tag.name[0] == '?')
        return std::nullopt;
    return tag;
}

}  // namespace

std::vector<SitemapEntry> parseSitemap(std::string_view text)
{
    std::vector<SitemapEntry> top;
    // The lists being filled, innermost last. A <UL> opens the children of
    // the entry before it; a <UL> with no entry before it adds to the list
    // it is in.
    std::vector<std::vector<SitemapEntry>*> lists{&top};
    // The first <UL> finds an empty list and stores false; one after entry A pushes A's children
    // and stores true. Their end tags then pop a list only for the second.
    std::vector<bool> opensChildren;  // per open <UL>: did it push a list?

    std::optional<SitemapEntry> current;  // inside <OBJECT type="text/sitemap">

    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::optional<Tag> tag = readTag(text, at);
        if (!tag)
            continue;
        if (tag->name == "ul") {
            std::vector<SitemapEntry>& list = *lists.back();
            const bool pushes = !list.empty();
            // The pointer stays valid because only the innermost list receives entries: the list
            // that holds this entry cannot grow, and so move it, until the child list is popped.
            if (pushes)
                lists.push_back(&list.back().children);
            opensChildren.push_back(pushes);
        } else if (tag->name == "/ul") {
            // An end tag with no open <UL> is ignored, so `top` is never removed.
            if (!opensChildren.empty()) {
                if (opensChildren.back() && lists.size() > 1)
                    lists.pop_back();
                opensChildren.pop_back();
            }
        } else if (tag->name == "object") {
            // Objects of other types leave current empty, so their parameters are skipped.
            if (lowerAscii(tag->attribute("type")) == "text/sitemap")
                current.emplace();
        } else if (tag->name == "param" && current) {
            // The first name that is not empty stays the entry's name; each link that is not empty
            // is added in order.
            const std::string name = lowerAscii(tag->attribute("name"));
            const std::string value = tag->attribute("value");
            if (name == "name" && current->name.empty())
                current->name = value;
            else if (name == "local" && !value.empty())
                current->locals.push_back(value);
        } else if (tag->name == "/object" && current) {
            // The entry joins the list only here, so a <UL> that follows finds it as the last one
            // and fills its children. An object with neither name nor link is dropped, as is one
            // still open when the text ends.
            if (!current->name.empty() || !current->locals.empty())
                lists.back()->push_back(std::move(*current));
            current.reset();
        }
    }
    return top;
}

// Lists each entry before its children: A with child B, followed by C, gives A, B, C. The pointers
// lead into `entries`, which must outlive them and stay unchanged.
std::vector<const SitemapEntry*> flattenSitemap(const std::vector<SitemapEntry>& entries)
{
    std::vector<const SitemapEntry*> flat;
    // The lambda cannot name itself, so it is passed in as an argument; the stated return type
    // lets it be called inside its own body.
    const auto walk = [&flat](const auto& self, const std::vector<SitemapEntry>& list) -> void {
        for (const SitemapEntry& entry : list) {
            flat.push_back(&entry);
            self(self, entry.children);
        }
    };
    walk(walk, entries);
    return flat;
}

}  // namespace sonorix
