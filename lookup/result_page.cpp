#include "lookup/result_page.h"

#include "lookup/error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sonorix {

ResultPage::ResultPage(std::string styleSheetName) : m_styleSheetName(std::move(styleSheetName)) {}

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
    m_lines.push_back("<P><B>" + syllableCountText + " syllable words</B></P><P>");
}

void ResultPage::addWordEntry(const std::string& frequencyClass, const std::string& lowerWord)
{
    m_lines.push_back("<SPAN CLASS=\"" + frequencyClass + "\">" + lowerWord + "</SPAN>");
}

void ResultPage::appendEntrySeparator()
{
    if (!m_lines.empty())
        m_lines.back() += ", ";
}

void ResultPage::addWordListEnd() { m_lines.emplace_back("</P>"); }

void ResultPage::addIdiomSectionStart()
{
    m_lines.emplace_back("<P><B>Idioms/Phrases/Proverbs</B></P><UL>");
}

void ResultPage::addIdiomEntry(const std::string& lowerIdiom)
{
    m_lines.push_back("<LI>" + lowerIdiom + "</LI>");
}

void ResultPage::addIdiomSectionEnd() { m_lines.emplace_back("</UL>"); }

void ResultPage::addFooter(const std::string& makerAddress)
{
    m_lines.push_back(
        "<H4><hr>Discover the ultimate rhyming dictionary! Download a free 30-day trial of the "
        "full version of Sonorix at <A HREF=\""
        + makerAddress + "\">" + makerAddress + "</A></H4>");
}

void ResultPage::addClosing() { m_lines.emplace_back("</BODY></HTML>"); }

std::string ResultPage::bytes() const
{
    std::string out;
    for (const auto& line : m_lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

void ResultPage::writeTo(const std::string& path) const { writeFileBytes(path, bytes()); }

ResultPage ResultPage::emptyPage(const std::string& styleSheetName)
{
    ResultPage page(styleSheetName);
    page.begin();
    page.addClosing();
    return page;
}

void writeFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw Error("Cannot create file \"" + path + "\". " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw Error("Cannot write file \"" + path + "\"");
}

std::string readFileBytes(const std::string& path)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw Error("Cannot read file \"" + path + "\". It is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        throw Error("Cannot read file \"" + path + "\"");
    return buffer.str();
}

}  // namespace sonorix
