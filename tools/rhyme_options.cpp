/*
 * Turns the argument list into a RhymeOptions, or into one line that says why it cannot.
 * parseRhymeOptions() lets getopt_long walk the options, checks values as they come and stops at
 * the first problem, which leaves the options filled in up to that point. What remains is joined
 * into the phrase to look up. The helpers above it word the messages, since getopt_long's own are
 * switched off. Parsing uses getopt_long's global variables, so two calls must not run at once.
 */
#include "tools/rhyme_options.h"

#include <charconv>
#include <getopt.h>
#include <vector>

namespace sonorix {

// Visible to other files only because the header declares it extern first; a const at namespace
// scope is otherwise local to its file.
const char* const kRhymeUsage =
    "Usage: sonorix-rhyme [OPTION]... WORD...\n"
    "       sonorix-rhyme --store-login USER   (reads the password from standard input)\n"
    "\n"
    "Prints the words that rhyme with WORD, grouped by syllable count, and the\n"
    "idioms, phrases and proverbs that rhyme with it. Of a phrase, the last word\n"
    "is looked up; a word the dictionary lacks is rhymed by a guessed\n"
    "pronunciation.\n"
    "\n"
    "  -d, --db=NAME        dictionary database: a file path, or host:path or\n"
    "                       host/port:path on a Firebird server (default:\n"
    "                       Bd/SonorixFREE.fdb beside this program)\n"
    "  -w, --words          one rhyme per line and nothing else\n"
    "  -j, --json           one JSON object (see the manual page for its fields)\n"
    "  -n, --near           also the near rhymes: family, additive and\n"
    "                       subtractive, assonance\n"
    "  -s, --syllables=N    only the words of N syllables\n"
    "  -c, --common=K       only the words of frequency classes 1 to K (1 the most\n"
    "                       common, 10 in no word list)\n"
    "      --page=FILE      also write the result page the desktop program would show\n"
    "      --no-highlight   style every word alike on that page\n"
    "      --store-login=USER\n"
    "                       store the database user name and password (from standard\n"
    "                       input) in the per-user login settings, readable only by you\n"
    "  -h, --help           show this help\n"
    "  -V, --version        show the program's version\n"
    "\n"
    "The user name and password come from the login settings file\n"
    "(~/.config/Bluefinch/Sonorix FREE login.conf).\n"
    "Exit status: 0 the word is in the dictionary, 1 it is not, 2 an error.\n";

namespace {

// Numbers from 256 up lie above every character code, so a long-only option cannot be taken for a
// short one.
enum LongOnly { kPage = 256, kNoHighlight, kStoreLogin };

// The entry of nulls ends the table, both for getopt_long and for the loop in unknownLongOption().
const option kOptions[] = {
    {"db", required_argument, nullptr, 'd'},
    {"words", no_argument, nullptr, 'w'},
    {"json", no_argument, nullptr, 'j'},
    {"near", no_argument, nullptr, 'n'},
    {"syllables", required_argument, nullptr, 's'},
    {"common", required_argument, nullptr, 'c'},
    {"page", required_argument, nullptr, kPage},
    {"no-highlight", no_argument, nullptr, kNoHighlight},
    {"store-login", required_argument, nullptr, kStoreLogin},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};
// The leading colon makes getopt_long return ':' for a missing value, which it would otherwise
// report as '?' like an unknown option. A colon after a letter means that option takes a value.
const char* const kShortOptions = ":d:wjns:c:hV";

// The name of the option an argument spells, for messages: "--db" for
// "--db=x", "-s" for "-s3".
std::string spelledOption(const char* argument, int shortOption)
{
    std::string text = argument ? argument : "";
    if (text.rfind("--", 0) == 0)
        return text.substr(0, text.find('='));
    return std::string("-") + static_cast<char>(shortOption);
}

// Why getopt_long refused a long option: unknown, or an abbreviation of
// several.
std::string unknownLongOption(const std::string& spelled)
{
    // Needs text that begins with two dashes, which the caller tests. "--n" begins both near and
    // no-highlight and gives "ambiguous option --n (--near, --no-highlight)".
    const std::string given = spelled.substr(2);
    std::vector<std::string> matches;
    for (const option* o = kOptions; o->name; ++o)
        if (std::string(o->name).rfind(given, 0) == 0)
            matches.push_back(std::string("--") + o->name);
    if (matches.size() < 2)
        return "unknown option " + spelled;
    std::string text = "ambiguous option " + spelled + " (";
    for (std::size_t i = 0; i < matches.size(); ++i)
        text += (i ? ", " : "") + matches[i];
    return text + ")";
}

std::optional<int> wholeNumber(const char* text, int lowest, int highest)
{
    const std::string_view view(text);
    int value = 0;
    // from_chars refuses empty text, a leading blank or plus sign, and a number too large for int.
    // It stops quietly at the "x" of "3x", so the end is checked too; "-5" is read but falls below
    // the lowest.
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> parseRhymeOptions(int argc, char** argv, RhymeOptions& options)
{
    opterr = 0;
    optind = 0;  // a full new start, also when called before
    int c = 0;
    auto chooseFormat = [&](OutputFormat format) {
        // Text is the default and counts as no choice yet. Giving -w twice is no clash; -w and -j
        // together are, in either order.
        const bool clash = options.format != OutputFormat::Text && options.format != format;
        options.format = format;
        return !clash;
    };
    while ((c = getopt_long(argc, argv, kShortOptions, kOptions, nullptr)) != -1) {
        const std::string spelled = spelledOption(argv[optind - 1], optopt);
        switch (c) {
        case 'd':
            options.database = optarg;
            break;
        case 'w':
        case 'j':
            if (!chooseFormat(c == 'w' ? OutputFormat::Words : OutputFormat::Json))
                return std::string("--words and --json cannot be used together");
            break;
        case 'n':
            options.near = true;
            break;
        case 's':
            // A refused value leaves the optional empty, which the next line reports; when the
            // option is repeated the last one counts.
            options.syllables = wholeNumber(optarg, 1, 99);
            if (!options.syllables)
                return "--syllables needs a whole number from 1 to 99, not \"" + std::string(optarg) + "\"";
            break;
        case 'c':
            options.common = wholeNumber(optarg, 1, 10);
            if (!options.common)
                return "--common needs a frequency class from 1 to 10, not \"" + std::string(optarg) + "\"";
            break;
        case kPage:
            options.pageFile = optarg;
            break;
        case kNoHighlight:
            options.highlight = false;
            break;
        case kStoreLogin:
            options.storeLoginUser = optarg;
            break;
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
            break;
        case ':':
            return spelled + " needs a value";
        default:
            if (spelled.rfind("--", 0) == 0)
                return unknownLongOption(spelled);
            return "unknown option " + spelled;
        }
    }
    // The words, which getopt_long has moved behind the options.
    for (int i = optind; i < argc; ++i) {
        // haveWord, not an empty phrase, decides on the blank, so an empty first argument still
        // counts: "" and "day" give " day". The words are appended, so the caller must pass
        // options whose word is still empty.
        options.word += (options.haveWord ? " " : "") + std::string(argv[i]);
        options.haveWord = true;
    }
    // Help, version and storing a login need no word. An empty --store-login value counts as not
    // given.
    if (options.help || options.version || !options.storeLoginUser.empty() || options.haveWord)
        return std::nullopt;
    return std::string("no word given");
}

}  // namespace sonorix
