/*
 * Thins three tab-separated tables, reading each once and copying the kept lines unchanged. The
 * pronunciations pass has to run first, because it fills the set of lower-cased words by which the
 * frequency and idiom passes choose their lines. A file that cannot be opened ends the work with
 * an Error.
 */
#include "tests/server/sampled_sources.h"

#include "lookup/error.h"
#include "lookup/text8.h"

#include <fstream>
#include <set>
#include <string>

namespace sonorix::testing {

namespace fs = std::filesystem;

namespace {

std::ifstream openSource(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error("cannot read " + file.string());
    return in;
}

std::ofstream createOutput(const fs::path& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw Error("cannot write " + file.string());
    return out;
}

std::string firstField(const std::string& line)
{
    // Without a tab, find returns npos and the whole line is the field.
    return line.substr(0, line.find('\t'));
}

}  // namespace

fs::path writeSampledSources(const fs::path& sources, const fs::path& output, int every)
{
    fs::create_directories(output);
    std::set<std::string> kept;  // lower-cased words

    {
        auto in = openSource(sources / "pronunciations.tsv");
        auto out = createOutput(output / "pronunciations.tsv");
        std::string line, previous;
        long index = -1;
        bool keep = false;
        while (std::getline(in, line)) {
            const std::string word = firstField(line);
            if (word != previous) {
                previous = word;
                // A word counts as new when it differs from the line before, so its pronunciations
                // must stand together. With `every` at 3, words 0, 3 and 6 are kept; 0 would
                // divide by zero.
                keep = ++index % every == 0;
                if (keep)
                    kept.insert(lowerAscii(word));
            }
            if (keep)
                out << line << '\n';
        }
    }
    {
        auto in = openSource(sources / "frequency.tsv");
        auto out = createOutput(output / "frequency.tsv");
        for (std::string line; std::getline(in, line);)
            if (kept.contains(lowerAscii(firstField(line))))
                out << line << '\n';
    }
    {
        auto in = openSource(sources / "idioms.tsv");
        auto out = createOutput(output / "idioms.tsv");
        for (std::string line; std::getline(in, line);) {
            const auto blank = line.find_last_of(' ');
            // "a b c" is looked up as "c", an idiom without a blank as a whole.
            const std::string last = blank == std::string::npos ? line : line.substr(blank + 1);
            if (kept.contains(lowerAscii(last)))
                out << line << '\n';
        }
    }
    return output;
}

}  // namespace sonorix::testing
