// Reading a help file's contents, index and default topic.

#include "shell/help/help_book.h"

#include "lookup/error.h"

namespace sonorix {

// The contents are required, while a missing or unreadable index just leaves book.index empty.
// Errors from opening the file pass through to the caller.
HelpBook openHelpBook(const std::string& path)
{
    HelpBook book;
    auto file = std::make_shared<const ChmFile>(path);
    const ChmProject project = file->project();

    const auto contents = project.contentsFile.empty() ? std::nullopt : file->read(project.contentsFile);
    if (contents)
        book.contents = parseSitemap(*contents);
    // Catches three cases at once: no contents file is known, it cannot be read, or it parses to
    // no entries.
    if (book.contents.empty())
        throw Error("The help file " + path + " is damaged: it holds no table of contents.");

    if (!project.indexFile.empty())
        if (const auto index = file->read(project.indexFile))
            book.index = parseSitemap(*index);

    book.title = project.title;
    book.defaultTopic = project.defaultTopic;
    // Falls back to the first contents entry that has a target; if none has, the recorded topic
    // stays as it was.
    if (book.defaultTopic.empty() || !file->contains(book.defaultTopic)) {
        for (const SitemapEntry* entry : flattenSitemap(book.contents)) {
            if (!entry->locals.empty()) {
                book.defaultTopic = entry->firstLocal();
                break;
            }
        }
    }
    book.file = std::move(file);
    return book;
}

}  // namespace sonorix
