/*
 * Writes one finished RhymeReport to a stream as plain text, a bare word list or a JSON object.
 * The report holds 8-bit text, which is converted to UTF-8 on its way out: the text formats take
 * it through shown(), which also makes control characters visible, and the JSON writer through
 * utf8(). The writers only read the report and share no state. They treat empty groups
 * differently: the text report leaves them out, the JSON object lists them.
 */
#include "tools/report_formats.h"

#include "lookup/text8.h"
#include "tools/terminal_text.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace sonorix {

namespace {

std::string utf8(const std::string& bytes)
{
    return cp1251ToUtf8(bytes);
}

// For the text formats, read on a terminal: JSON escapes control
// characters itself.
std::string shown(const std::string& bytes)
{
    return withVisibleControls(cp1251ToUtf8(bytes));
}

std::string quoted(const std::string& bytes)
{
    return "\"" + shown(bytes) + "\"";
}

std::string_view nearRhymeHeading(NearRhymeKind kind)
{
    switch (kind) {
    case NearRhymeKind::Family:
        return "Family rhymes";
    case NearRhymeKind::AdditiveSubtractive:
        return "Additive and subtractive rhymes";
    case NearRhymeKind::Assonance:
        return "Assonance";
    }
    // Reached only by a value outside the kinds above; running off the end without a return would
    // be undefined behaviour.
    return "";
}

// Words separated by ", ", in lines of at most 78 characters indented by two.
void writeWrapped(std::ostream& out, const std::vector<std::string>& words)
{
    // Each entry brings its own leading blank, so this one makes the indent two.
    std::string line = " ";
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string entry = " " + shown(words[i]) + (i + 1 < words.size() ? "," : "");
        // A line of 70 takes an entry of 8, making 78, but an entry of 9 starts a new line. The
        // first test keeps an entry too long for any line from leaving an empty line before it.
        if (line.size() > 1 && line.size() + entry.size() > 78) {
            out << line << "\n";
            line = " ";
        }
        line += entry;
    }
    out << line << "\n";
}

std::string joinedPronunciations(const RhymeReport& report)
{
    std::string text;
    for (const auto& pronunciation : report.pronunciations)
        text += (text.empty() ? "" : " or ") + shown(pronunciation);
    return text;
}

// Empty text becomes JSON null, where atoi would give a misleading 0; "3" becomes the number 3.
nlohmann::json syllablesValue(const std::string& syllablesText)
{
    if (syllablesText.empty())
        return nullptr;
    return std::atoi(syllablesText.c_str());
}

}  // namespace

// Found is tested before guessed, so a report with both set reads as a dictionary hit.
std::string reportHeadline(const RhymeReport& report)
{
    const std::string subject = report.lastWordOfPhrase ? "the last word, " + quoted(report.word)
                                                        : quoted(report.word);
    if (report.found)
        return "Rhymes for " + subject + ": " + countText(report.rowCount);
    if (report.guessed)
        return "Rhymes for " + subject + ", not in the dictionary, by a guessed pronunciation ("
               + joinedPronunciations(report) + "): " + countText(report.rowCount);
    if (report.lastWordOfPhrase)
        return "The last word, " + quoted(report.word) + ", is not in the dictionary.";
    return quoted(report.word) + " is not in the dictionary.";
}

void writeTextReport(std::ostream& out, const RhymeReport& report)
{
    out << reportHeadline(report) << "\n";
    for (const auto& group : report.groups) {
        if (group.words.empty())
            continue;
        // A group without a count prints as "? syllables:"; only the exact text "1" takes the
        // singular.
        out << "\n"
            << (group.syllables.empty() ? std::string("?") : group.syllables)
            << (group.syllables == "1" ? " syllable:\n" : " syllables:\n");
        std::vector<std::string> words;
        for (const auto& w : group.words)
            words.push_back(w.text);
        writeWrapped(out, words);
    }
    for (const auto& group : report.nearGroups) {
        if (group.words.empty())
            continue;
        out << "\n" << nearRhymeHeading(group.kind) << ":\n";
        std::vector<std::string> words;
        for (const auto& w : group.words)
            words.push_back(w.word);
        writeWrapped(out, words);
    }
    if (!report.idioms.empty()) {
        out << "\nIdioms, phrases and proverbs:\n";
        for (const auto& idiom : report.idioms)
            out << "  " << shown(idiom) << "\n";
    }
}

// Empty groups need no test here, as there is no heading to leave out.
void writeWordsReport(std::ostream& out, const RhymeReport& report)
{
    for (const auto& group : report.groups)
        for (const auto& w : group.words)
            out << shown(w.text) << "\n";
    for (const auto& group : report.nearGroups)
        for (const auto& w : group.words)
            out << shown(w.word) << "\n";
}

void writeJsonReport(std::ostream& out, const RhymeReport& report)
{
    // The ordered kind keeps the fields in the order they are set here; plain json would sort them
    // by name.
    nlohmann::ordered_json object;
    object["input"] = utf8(report.input);
    object["word"] = utf8(report.word);
    object["lastWordOfPhrase"] = report.lastWordOfPhrase;
    object["found"] = report.found;
    object["guessed"] = report.guessed;
    // Set as an array first, so that a report without pronunciations gives [] and not a missing
    // field.
    object["pronunciations"] = nlohmann::json::array();
    for (const auto& pronunciation : report.pronunciations)
        object["pronunciations"].push_back(utf8(pronunciation));
    object["count"] = report.rowCount;
    object["rhymes"] = nlohmann::json::array();
    for (const auto& group : report.groups) {
        nlohmann::ordered_json g;
        g["syllables"] = syllablesValue(group.syllables);
        g["words"] = nlohmann::json::array();
        for (const auto& w : group.words)
            g["words"].push_back(nlohmann::ordered_json{{"word", utf8(w.text)}, {"frequency", w.frequency}});
        object["rhymes"].push_back(std::move(g));
    }
    // With near unset the field is absent; with near set and no groups it is an empty array, so a
    // reader can tell the two apart.
    if (report.near) {
        object["near"] = nlohmann::json::array();
        for (const auto& group : report.nearGroups) {
            nlohmann::ordered_json g;
            g["kind"] = nearRhymeKindName(group.kind);
            g["words"] = nlohmann::json::array();
            for (const auto& w : group.words)
                g["words"].push_back(nlohmann::ordered_json{
                    {"word", utf8(w.word)}, {"syllables", w.syllables}, {"frequency", w.frequency}});
            object["near"].push_back(std::move(g));
        }
    }
    object["idioms"] = nlohmann::json::array();
    for (const auto& idiom : report.idioms)
        object["idioms"].push_back(utf8(idiom));
    out << object.dump(2) << "\n";
}

}  // namespace sonorix
