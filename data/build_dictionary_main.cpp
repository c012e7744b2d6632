// sonorix-build-dictionary: builds the dictionary database from a folder of
// source tables.
//
//   sonorix-build-dictionary <source-folder> <output.fdb>

#include "data/dictionary_builder.h"
#include "engine/engine_environment.h"
#include "lookup/error.h"

#include <iostream>

// Returns 2 for a wrong number of arguments, 1 when the build throws and 0 when the dictionary is
// in place.
int main(int argc, char** argv)
{
    sonorix::prepareEngineEnvironment();
    if (argc != 3) {
        std::cerr << "usage: sonorix-build-dictionary <source-folder> <output.fdb>\n";
        return 2;
    }
    try {
        // The summary arrives after the new file has been renamed into place, so the figures below
        // describe a finished dictionary.
        const sonorix::BuildSummary summary = sonorix::buildDictionary(argv[1], argv[2]);
        std::cout << argv[2] << ": " << summary.rhymeRows << " rhyme rows, " << summary.idiomRows
                  << " idioms; listed words pronounced by word formation: " << summary.derivedWords
                  << ", by letter-to-sound: " << summary.guessedWords << '\n';
        // Words without a pronunciation do not fail the build: they are named on standard output,
        // where whoever maintains the source tables can see them, and the exit status stays 0.
        if (!summary.unpronounced.empty()) {
            std::cout << summary.unpronounced.size()
                      << " listed words have no pronunciation and are left out:";
            for (const std::string& word : summary.unpronounced)
                std::cout << ' ' << word;
            std::cout << '\n';
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "sonorix-build-dictionary: " << e.what() << '\n';
        return 1;
    }
}
