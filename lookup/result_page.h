#pragma once

// The result page: an HTML text built in memory as an ordered list of lines
// and written in one go, every line followed by CR LF. Texts from the user
// and from the database are written byte for byte, unescaped; the view that
// shows the page runs no script.

#include "platform/replace_file.h"

#include <string>
#include <vector>

namespace sonorix {

class ResultPage {
public:
    explicit ResultPage(std::string styleSheetName);

    // Opening, Head and Body start.
    void begin();
    void addHeading(const std::string& searchWord);
    void addGroupHeader(const std::string& syllableCountText);
    void addWordEntry(const std::string& frequencyClass, const std::string& lowerWord);
    // Appends ", " to the last line (the entry just written).
    void appendEntrySeparator();
    void addWordListEnd();
    void addIdiomSectionStart();
    void addIdiomEntry(const std::string& lowerIdiom);
    void addIdiomSectionEnd();
    void addFooter(const std::string& makerAddress);
    void addClosing();

    const std::vector<std::string>& lines() const { return m_lines; }
    // The file's bytes: every line followed by CR LF.
    std::string bytes() const;
    // Creates or replaces the file. Throws Error naming the file on failure.
    void writeTo(const std::string& path) const;

    // The page the Clear command shows: Opening, Head, Body start, Closing.
    static ResultPage emptyPage(const std::string& styleSheetName);

private:
    std::string m_styleSheetName;
    std::vector<std::string> m_lines;
};

// Writes `bytes` to `path` through a temporary file renamed over it (see
// replace_file.h): a link at `path` is replaced, not followed, and a failure
// leaves the old file whole. Throws Error naming the file and the cause.
void writeFileBytes(const std::string& path, const std::string& bytes, const ReplaceOptions& options = {});

// Reads the whole file. Throws Error naming the file when it is missing,
// unreadable or not a regular file (a FIFO is refused, never waited on).
std::string readFileBytes(const std::string& path);

}  // namespace sonorix
