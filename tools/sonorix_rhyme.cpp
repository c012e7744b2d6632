// sonorix-rhyme: the rhyming dictionary for the terminal and the editor.
// It runs the same lookup as the desktop program and prints the rhymes of a
// word, grouped by syllable count, with the idioms that rhyme.

#include "engine/engine_environment.h"
#include "lookup/dictionary_session.h"
#include "lookup/error.h"
#include "lookup/maker.h"
#include "lookup/text8.h"
#include "platform/login_settings.h"
#include "platform/program_files.h"
#include "platform/program_folder.h"
#include "platform/user_folders.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kFailure = 2;

const char* const kUsage =
    "Usage: sonorix-rhyme [--db NAME] [--no-highlight] [--page FILE] WORD\n"
    "       sonorix-rhyme --store-login USER   (reads the password from standard input)\n"
    "\n"
    "Prints the words that rhyme with WORD, grouped by syllable count, and the\n"
    "idioms, phrases and proverbs that rhyme with it.\n"
    "\n"
    "  --db NAME       dictionary database: a file path, or host:path or\n"
    "                  host/port:path on a Firebird server (default: Bd/SonorixFREE.fdb\n"
    "                  beside this program)\n"
    "  --page FILE     also write the result page the desktop program would show\n"
    "  --no-highlight  style every word alike on that page\n"
    "  --store-login USER\n"
    "                  store the database user name and password (from standard\n"
    "                  input) in the per-user login settings, readable only by you\n"
    "  --help          show this help\n"
    "\n"
    "The user name and password come from the login settings file\n"
    "(~/.config/Bluefinch/Sonorix FREE login.conf).\n"
    "Exit status: 0 the word is in the dictionary, 1 it is not, 2 an error.\n";

struct Options {
    std::string database;
    std::string pageFile;
    std::string word;
    std::string storeLoginUser;
    bool highlight = true;
    bool help = false;
    bool haveWord = false;
};

bool parse(int argc, char** argv, Options& options, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                problem = arg + " needs a value";
                return false;
            }
            target = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--db") {
            if (!value(options.database))
                return false;
        } else if (arg == "--page") {
            if (!value(options.pageFile))
                return false;
        } else if (arg == "--store-login") {
            if (!value(options.storeLoginUser))
                return false;
        } else if (arg == "--no-highlight") {
            options.highlight = false;
        } else if (arg == "--") {
            if (i + 1 < argc) {
                options.word = argv[++i];
                options.haveWord = true;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            problem = "unknown option " + arg;
            return false;
        } else if (!options.haveWord) {
            options.word = arg;
            options.haveWord = true;
        } else {
            problem = "only one word can be looked up at a time";
            return false;
        }
    }
    if (!options.help && options.storeLoginUser.empty() && !options.haveWord) {
        problem = "no word given";
        return false;
    }
    return true;
}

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

void printListing(const std::string& word, const sonorix::SearchOutcome& outcome,
                  const sonorix::RhymeListing& listing)
{
    std::cout << "Rhymes for \"" << sonorix::cp1251ToUtf8(word) << "\": "
              << sonorix::countText(outcome.rowCount) << "\n";
    for (const auto& group : listing.groups) {
        if (group.words.empty())
            continue;
        std::cout << "\n" << (group.syllables.empty() ? std::string("?") : group.syllables)
                  << (group.syllables == "1" ? " syllable:\n" : " syllables:\n");
        std::string line = " ";
        for (std::size_t i = 0; i < group.words.size(); ++i) {
            const std::string entry = " " + sonorix::cp1251ToUtf8(group.words[i])
                                      + (i + 1 < group.words.size() ? "," : "");
            if (line.size() + entry.size() > 78) {
                std::cout << line << "\n";
                line = " ";
            }
            line += entry;
        }
        std::cout << line << "\n";
    }
    if (!listing.idioms.empty()) {
        std::cout << "\nIdioms, phrases and proverbs:\n";
        for (const auto& idiom : listing.idioms)
            std::cout << "  " << sonorix::cp1251ToUtf8(idiom) << "\n";
    }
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

int main(int argc, char** argv)
{
    sonorix::prepareEngineEnvironment();
    reportEngineFolder();
    Options options;
    std::string problem;
    if (!parse(argc, argv, options, problem)) {
        std::cerr << "sonorix-rhyme: " << problem << " (see --help)\n";
        return kFailure;
    }
    if (options.help) {
        std::cout << kUsage;
        return kFound;
    }
    try {
        if (!options.storeLoginUser.empty())
            return storeLogin(options.storeLoginUser);

        const auto word = sonorix::utf8ToCp1251(options.word);
        if (!word)
            throw sonorix::Error("the word holds a character the dictionary cannot hold");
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
        const sonorix::SearchOutcome outcome = dictionary.search(*word, page, {}, &listing);
        dictionary.release();

        if (!outcome.pageWritten) {
            std::cout << "\"" << options.word << "\" is not in the dictionary.\n";
            return kNotFound;
        }
        printListing(*word, outcome, listing);
        return kFound;
    } catch (const std::exception& e) {
        std::string message = e.what();
        for (char& c : message)
            if (c == '\n')
                c = ' ';
        std::cerr << "sonorix-rhyme: " << message << "\n";
        return kFailure;
    }
}
