/*
 * Loads the three source tables, one reader each, into a single DictionarySources. A reader steps
 * a TsvFile through its lines, checks the field count before touching a field, and sends text
 * through textField, so later stages can count on nonempty text that fits its column. Words of the
 * frequency table are lower-cased here, while pronunciations and idioms keep their case.
 */
#include "data/dictionary_sources.h"

#include "data/phonemes.h"
#include "data/tsv_file.h"
#include "lookup/text8.h"

#include <charconv>
#include <unordered_set>

namespace sonorix {

namespace {

// A text field as WIN1251: not empty, representable, no control
// characters, at most `width` characters.
std::string textField(const TsvFile& file, std::string_view field, std::string_view what, std::size_t width)
{
    if (field.empty())
        file.fail("empty " + std::string(what));
    // Relies on fail not returning, since `*text` is read straight after the check.
    std::optional<std::string> text = utf8ToCp1251(field);
    if (!text)
        file.fail(std::string(what) + " \"" + std::string(field) + "\" has no WIN1251 form");
    for (unsigned char c : *text)
        if (c < 0x20 || c == 0x7f)
            file.fail(std::string(what) + " holds a control character");
    // Measured after conversion, when one byte is one character; in UTF-8 a Cyrillic letter would
    // count as two.
    if (text->size() > width)
        file.fail(std::string(what) + " is longer than " + std::to_string(width) + " characters");
    return std::move(*text);
}

}  // namespace

std::optional<int> frequencyClassOfSize(int scowlSize)
{
    switch (scowlSize) {
    case 10:
        return 1;
    case 20:
        return 2;
    case 35:
        return 3;
    case 40:
        return 4;
    case 50:
        return 5;
    case 55:
        return 6;
    case 60:
        return 7;
    case 70:
        return 8;
    case 80:
    case 95:
        return 9;
    default:
        return std::nullopt;
    }
}

std::vector<Pronunciation> readPronunciations(const std::filesystem::path& path)
{
    TsvFile file(path);
    std::vector<Pronunciation> pronunciations;
    while (file.next()) {
        file.expectFields(2);
        Pronunciation p;
        p.word = textField(file, file.fields()[0], "word", kWordWidth);
        const std::string_view phonemes = file.fields()[1];
        // A result means the field is bad: an empty string stands for a missing symbol, anything
        // else is the unknown symbol itself.
        if (std::optional<std::string> bad = firstBadSymbol(phonemes))
            file.fail(bad->empty() ? "pronunciation is empty or has a stray blank"
                                   : "unknown phoneme symbol \"" + *bad + "\"");
        if (phonemes.size() > kPhonemesWidth)
            file.fail("pronunciation is longer than " + std::to_string(kPhonemesWidth) + " characters");
        p.phonemes = phonemes;
        // Repeated words are kept on purpose, as each line is a further pronunciation.
        pronunciations.push_back(std::move(p));
    }
    return pronunciations;
}

std::vector<ListedWord> readFrequencyClasses(const std::filesystem::path& path)
{
    TsvFile file(path);
    std::vector<ListedWord> words;
    std::unordered_set<std::string> seen;
    while (file.next()) {
        file.expectFields(2);
        std::string word = lowerAscii(textField(file, file.fields()[0], "word", kWordWidth));
        const std::string_view sizeText = file.fields()[1];
        int size = 0;
        const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
        // "-" is tested first because it would fail to parse. The whole field must be a number:
        // "35" gives class 3, "35x" stops before the x and is refused, and so is "36", which is no
        // known size.
        const std::optional<int> frequencyClass = sizeText == "-" ? 10
                                                  : error == std::errc()
                                                          && end == sizeText.data() + sizeText.size()
                                                      ? frequencyClassOfSize(size)
                                                      : std::nullopt;
        if (!frequencyClass)
            file.fail("\"" + std::string(sizeText) + "\" is not a SCOWL size");
        // Compared after lower-casing, so "Polish" and "polish" count as the same word. The set
        // takes a copy, which leaves `word` free to be moved below.
        if (!seen.insert(word).second)
            file.fail("word \"" + std::string(file.fields()[0]) + "\" is listed twice");
        words.push_back({std::move(word), *frequencyClass});
    }
    return words;
}

std::vector<std::string> readIdioms(const std::filesystem::path& path)
{
    TsvFile file(path);
    std::vector<std::string> idioms;
    while (file.next()) {
        file.expectFields(1);
        std::string idiom = textField(file, file.fields()[0], "idiom", kIdiomWidth);
        // front and back need a nonempty string, which textField ensures. A trailing blank would
        // leave makeDictionaryRows with an empty last word.
        if (idiom.front() == ' ' || idiom.back() == ' ')
            file.fail("idiom begins or ends with a blank");
        idioms.push_back(std::move(idiom));
    }
    return idioms;
}

DictionarySources readDictionarySources(const std::filesystem::path& folder)
{
    DictionarySources sources;
    sources.pronunciations = readPronunciations(folder / "pronunciations.tsv");
    for (ListedWord& listed : readFrequencyClasses(folder / "frequency.tsv")) {
        // Copies the word into the map before the next line moves it away, so these two must stay
        // in order. emplace would keep the first of two equal words, but readFrequencyClasses has
        // already refused duplicates.
        sources.frequencyClasses.emplace(listed.word, listed.frequencyClass);
        sources.listedWords.push_back(std::move(listed.word));
    }
    sources.idioms = readIdioms(folder / "idioms.tsv");
    return sources;
}

}  // namespace sonorix
