// sonorix-rhyme: the rhyming dictionary for the terminal and the editor.
// It runs the same lookup as the desktop program and prints the rhymes of a
// word, grouped by syllable count, with the idioms that rhyme: as text, one
// word per line, or JSON, with the near rhymes when asked.

#include "engine/engine_environment.h"
#include "lookup/dictionary_session.h"
#include "lookup/error.h"
#include "lookup/maker.h"
#include "lookup/near_rhyme_search.h"
#include "lookup/rhyme_key.h"
#include "lookup/text8.h"
#include "platform/login_settings.h"
#include "platform/program_files.h"
#include "platform/program_folder.h"
#include "platform/user_folders.h"
#include "tools/companion_end.h"
#include "tools/pronunciation_guess.h"
#include "tools/report_formats.h"
#include "tools/rhyme_options.h"
#include "tools/terminal_text.h"

#include <iostream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kFailure = 2;

int storeLogin(const std::string& user)
{
    std::string password;
    if (isatty(STDIN_FILENO))
        std::cerr << "Password for " << user << ": " << std::flush;
    std::getline(std::cin, password);
    // A refused file (a link, another user's) is replaced, never read.
    sonorix::LoginSettings settings{{}, {}, sonorix::kDefaultMakerAddress};
    try {
        settings = sonorix::readLoginSettings();
    } catch (const sonorix::Error&) {
    }
    settings.userName = user;
    settings.password = password;
    sonorix::writeLoginSettings(settings);
    std::cout << "Stored the login for " << user << " in " << sonorix::defaultLoginSettingsPath() << "\n";
    return kFound;
}

// Searches the report's word: in the dictionary, else by a guessed
// pronunciation; then its near rhymes when asked.
void search(const sonorix::RhymeOptions& options, sonorix::RhymeReport& report)
{
    const auto login = sonorix::readLoginSettings();
    sonorix::DictionarySession dictionary;
    dictionary.setLogin(login.userName, login.password);
    // A dictionary this user cannot write (a system-wide install) is
    // searched through the user's own copy, as the desktop program does.
    dictionary.open(options.database.empty() ? sonorix::defaultDictionaryPath() : options.database,
                    sonorix::userDataFolder());

    sonorix::PageSettings page;
    page.styleSheetName = sonorix::kStyleSheetFileName;
    page.makerAddress = login.makerAddress;
    page.highlightCommonWords = options.highlight;
    // Without --page no page file is written at all: the listing is
    // printed from memory. --page may name a device or a pipe.
    page.resultPagePath = options.pageFile;
    page.pageIntoDevice = true;

    sonorix::RhymeListing listing;
    auto outcome = dictionary.search(report.word, page, {}, &listing);
    report.found = outcome.pageWritten;
    const std::string loweredWord = sonorix::lowerAscii(report.word);
    auto& qryRhymes = dictionary.connection().qryRhymes;
    if (!report.found) {
        // The page of a word the dictionary lacks stays as it was.
        const auto guesses = sonorix::guessStoredPronunciations(loweredWord);
        if (!guesses.empty()) {
            page.resultPagePath.clear();
            listing = {};
            outcome = sonorix::runRhymeSearchWithPronunciations(qryRhymes, report.word, guesses,
                                                                dictionary.withScratchOrder(page),
                                                                dictionary.collator(), {}, &listing);
            report.guessed = true;
        }
    }
    if (options.near && (report.found || report.guessed)) {
        std::set<std::string> perfect;
        for (const auto& group : listing.groups)
            for (const auto& w : group.words)
                perfect.insert(w.text);
        report.near = true;
        report.nearGroups = sonorix::findNearRhymes(qryRhymes, listing.pronunciations, loweredWord, perfect);
    }
    dictionary.release();

    report.rowCount = outcome.rowCount;
    for (const auto& pronunciation : listing.pronunciations)
        report.pronunciations.push_back(sonorix::reverseSymbolOrder(pronunciation));
    report.groups = std::move(listing.groups);
    report.idioms = std::move(listing.idioms);
}

// A full cache folder moved the engine's lock files elsewhere: say where.
// (When no folder had room, opening the dictionary says so.)
void reportEngineFolder()
{
    const std::string& notice = sonorix::engineEnvironmentNotice();
    try {
        sonorix::checkEngineFolder();
        if (!notice.empty())
            std::cerr << "sonorix-rhyme: " << notice << "\n";
    } catch (const sonorix::Error&) {
    }
}

}  // namespace

static int run(int argc, char** argv)
{
    sonorix::prepareEngineEnvironment();
    reportEngineFolder();
    sonorix::RhymeOptions options;
    if (const auto problem = sonorix::parseRhymeOptions(argc, argv, options)) {
        std::cerr << "sonorix-rhyme: " << *problem << " (see --help)\n";
        return kFailure;
    }
    if (options.help) {
        std::cout << sonorix::kRhymeUsage;
        return kFound;
    }
    if (options.version) {
        std::cout << "sonorix-rhyme " SONORIX_VERSION "\n";
        return kFound;
    }
    try {
        if (!options.storeLoginUser.empty())
            return storeLogin(options.storeLoginUser);

        if (!sonorix::isValidUtf8(options.word))
            throw sonorix::Error("the word is not valid UTF-8 text (is the terminal set to another"
                                 " character set?)");
        const auto input = sonorix::utf8ToCp1251(options.word);
        if (!input)
            throw sonorix::Error("the word holds a character the dictionary cannot hold");
        sonorix::RhymeReport report;
        report.input = *input;
        report.word = sonorix::wordToSearch(*input, report.lastWordOfPhrase);
        {
            const sonorix::DictionaryWaitLimit limit(
                options.database.empty() ? sonorix::defaultDictionaryPath() : options.database);
            search(options, report);
        }
        sonorix::applyFilters(report, options.syllables, options.common);

        switch (options.format) {
        case sonorix::OutputFormat::Text:
            sonorix::writeTextReport(std::cout, report);
            break;
        case sonorix::OutputFormat::Words:
            // Standard output holds only words; what they are goes here.
            if (!report.found)
                std::cerr << "sonorix-rhyme: " << sonorix::reportHeadline(report) << "\n";
            sonorix::writeWordsReport(std::cout, report);
            break;
        case sonorix::OutputFormat::Json:
            sonorix::writeJsonReport(std::cout, report);
            break;
        }
        return report.found ? kFound : kNotFound;
    } catch (const std::exception& e) {
        std::string message = e.what();
        for (char& c : message)
            if (c == '\n')
                c = ' ';
        std::cerr << "sonorix-rhyme: " << message << "\n";
        return kFailure;
    }
}

int main(int argc, char** argv)
{
    sonorix::beginCompanion();
    sonorix::endCompanion(run(argc, argv));
}
