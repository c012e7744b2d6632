/*
 * Builds an HTML page in memory and moves whole files to and from disk. The add methods append to
 * m_lines, so the order of calls is the order on the page: begin comes first, addClosing last, and
 * each word list or idiom list needs its end call. bytes joins the lines, and writeTo passes them
 * on to writeFileBytes and so to replaceFile. readFileBytes is independent of the page.
 */
#include "lookup/result_page.h"

#include "lookup/error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sonorix {

ResultPage::ResultPage(std::string styleSheetName) : m_styleSheetName(std::move(styleSheetName))
{}

void ResultPage::begin()
{
    m_lines.emplace_back("<HTML>");
    m_lines.push_back("<HEAD><LINK REL=STYLESHEET HREF=\"" + m_styleSheetName + "\"></HEAD>");
    m_lines.emplace_back("<BODY>");
}

void ResultPage::addHeading(const std::string& searchWord)
{
    m_lines.push_back("<P><B><SPAN>" + searchWord + "</SPAN></B></P>");
}

void ResultPage::addGroupHeader(const std::string& syllableCountText)
{
    // The second <P> stays open to hold the word entries that follow, until addWordListEnd closes
    // it.
    m_lines.push_back("<P><B>" + syllableCountText + " syllable words</B></P><P>");
}

void ResultPage::addWordEntry(const std::string& frequencyClass, const std::string& lowerWord)
{
    m_lines.push_back("<SPAN CLASS=\"" + frequencyClass + "\">" + lowerWord + "</SPAN>");
}

void ResultPage::appendEntrySeparator()
{
    // Calling back() on an empty vector is undefined, so without a line the call does nothing.
    if (!m_lines.empty())
        m_lines.back() += ", ";
}

void ResultPage::addWordListEnd()
{
    m_lines.emplace_back("</P>");
}

void ResultPage::addIdiomSectionStart()
{
    m_lines.emplace_back("<P><B>Idioms/Phrases/Proverbs</B></P><UL>");
}

void ResultPage::addIdiomEntry(const std::string& lowerIdiom)
{
    m_lines.push_back("<LI>" + lowerIdiom + "</LI>");
}

void ResultPage::addIdiomSectionEnd()
{
    m_lines.emplace_back("</UL>");
}

void ResultPage::addFooter(const std::string& makerAddress)
{
    m_lines.push_back("<H4><hr>Discover the ultimate rhyming dictionary! Download a free 30-day trial of the "
                      "full version of Sonorix at <A HREF=\""
                      + makerAddress + "\">" + makerAddress + "</A></H4>");
}

void ResultPage::addClosing()
{
    m_lines.emplace_back("</BODY></HTML>");
}

std::string ResultPage::bytes() const
{
    std::string out;
    for (const auto& line : m_lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

void ResultPage::writeTo(const std::string& path) const
{
    writeFileBytes(path, bytes());
}

ResultPage ResultPage::emptyPage(const std::string& styleSheetName)
{
    ResultPage page(styleSheetName);
    page.begin();
    page.addClosing();
    return page;
}

void writeFileBytes(const std::string& path, const std::string& bytes, const ReplaceOptions& options)
{
    replaceFile(path, bytes, options);
}

std::string readFileBytes(const std::string& path)
{
    // O_NONBLOCK: a FIFO planted at the name must not hold the program.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    // The checks use the open descriptor rather than the path, so they describe the very file that
    // is read, even if the name is replaced meanwhile.
    struct stat info {};
    // Empty means no failure so far. A failure is noted here and thrown only after the close, so
    // the descriptor is released first and close cannot change the errno being reported.
    std::string problem;
    if (::fstat(descriptor, &info) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        problem = "It is a folder";
    else if (!S_ISREG(info.st_mode))
        problem = "It is not a regular file";
    std::string bytes;
    char buffer[65536];
    while (problem.empty()) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        // A signal interrupted the call before any data came, so the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            problem = std::strerror(errno);
        // Zero is the end of the file; a negative result has its message noted just above.
        if (got <= 0)
            break;
        // A read may return less than the buffer holds, so only the bytes received are added, zero
        // bytes included.
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    if (!problem.empty())
        throw Error("Cannot read file \"" + path + "\". " + problem);
    return bytes;
}

}  // namespace sonorix
