#pragma once

// The contents (.hhc) and index (.hhk) files of a help project: HTML lists
// of <OBJECT type="text/sitemap"> entries, nested by <UL>. The parser is
// forgiving, like the viewers these files were written for: tags in any
// case, quoted or bare attribute values, missing end tags.

#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

struct SitemapEntry {
    // The first "Name" parameter: a topic title in the contents, a keyword
    // in the index.
    std::string name;
    // Every "Local" parameter in order; an index keyword may name several
    // topics. Empty for a book without a page of its own.
    std::vector<std::string> locals;
    std::vector<SitemapEntry> children;

    std::string firstLocal() const { return locals.empty() ? std::string() : locals.front(); }
};

// The top-level entries of a sitemap text. Texts keep the file's 8-bit
// bytes; character references are decoded to Latin-1 (others become '?').
std::vector<SitemapEntry> parseSitemap(std::string_view text);

// Every entry of a tree, depth first, parents before their children.
std::vector<const SitemapEntry*> flattenSitemap(const std::vector<SitemapEntry>& entries);

}  // namespace sonorix
