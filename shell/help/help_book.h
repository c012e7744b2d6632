#pragma once

// A help file opened for the viewer: the file itself with its contents
// tree, index and default topic read out of it.

#include "shell/help/chm_file.h"
#include "shell/help/sitemap.h"

#include <memory>
#include <string>
#include <vector>

namespace sonorix {

struct HelpBook {
    std::shared_ptr<const ChmFile> file;
    std::string title;
    std::string defaultTopic;  // a link target, e.g. "/welcome.htm"
    std::vector<SitemapEntry> contents;
    std::vector<SitemapEntry> index;
};

// Opens the help file at `path`; throws sonorix::Error naming the file when
// it is missing, is not a help file, or holds no table of contents.
HelpBook openHelpBook(const std::string& path);

}  // namespace sonorix
