#pragma once

// A program folder for the process tests: the built program's style sheet
// and no-result page, and a copy of the built dictionary in Bd/, in a
// temporary folder; and the window probe run on it.

#include "tests/kit/child_process.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sonorix::testing {

class NormalUser;

struct ProgramCopy {
    ProgramCopy();

    TempFolder temp;
    std::filesystem::path folder;      // the program folder
    std::filesystem::path dictionary;  // Bd/SonorixFREE.fdb in it
    std::filesystem::path home;        // settings and data go here
    std::filesystem::path settings;
    std::filesystem::path data;

    // The probe's command line on this folder, then `actions`.
    std::vector<std::string> probe(const std::vector<std::string>& actions) const;
    // Runs the probe, as `user` when given; `name` names the output file.
    ChildResult run(const std::string& name, const std::vector<std::string>& actions,
                    const NormalUser* user = nullptr,
                    std::chrono::milliseconds limit = std::chrono::seconds(90)) const;
    std::filesystem::path output(const std::string& name) const;
};

// The result page of `word` on the built dictionary, made by the lookup
// library alone (once per word and process).
const std::string& referencePage(const std::string& word);

// The status panels after a search of `word` found `count` rhymes.
std::string statusLine(const std::string& word, int count);
int referenceCount(const std::string& word);

}  // namespace sonorix::testing
