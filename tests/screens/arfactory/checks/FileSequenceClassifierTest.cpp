/*
 * Feeds file names to the classifier one at a time and checks which numbered sequence it picks,
 * which frame it reports as missing and what it lists as extra. The table test passes each row
 * through Classify, which sets the expected count and preferred prefix before adding names and
 * asking for the best sequence. The other tests call the classifier directly for the return value
 * of AddFile, very long names and case sensitivity.
 */
#include "screens/arfactory/checks/FileSequenceClassifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Pads with zeros on the left and never shortens: Padded(7, 3) gives 007, while Padded(10, 1)
// stays 10. The size comparison keeps the unsigned subtraction from wrapping when the number is
// wider than the width.
std::string Padded(int number, int width)
{
    std::string digits = std::to_string(number);
    return std::string(digits.size() < static_cast<size_t>(width) ? width - digits.size() : 0, '0') + digits;
}

// prefix_<from..to padded to width><suffix>
Names Numbered(const std::string& prefix, int from, int to, int width, const std::string& suffix = ".png")
{
    // An empty prefix also drops the underscore, giving bare names such as 0000.png. Both ends of
    // the range are included.
    Names names;
    for (int n = from; n <= to; ++n)
        names.push_back((prefix.empty() ? std::string() : prefix + "_") + Padded(n, width) + suffix);
    return names;
}

Names Join(std::initializer_list<Names> parts)
{
    Names all;
    for (const Names& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Names Reversed(Names names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

// One row of the selection table: the names in the order they are added, the two settings, and the
// three parts of the selection expected back. The order of files and extraFiles counts, because
// whole vectors are compared.
struct Case
{
    const char* name;
    Names input;
    size_t expectedCount;
    std::string preferredPrefix;
    Names files;
    // Empty when no frame is missing, and also when no sequence was found at all.
    std::string missingFile;
    Names extraFiles;
};

SequenceSelection Classify(const Case& c)
{
    // The classifier is created without case sensitivity, so the preferred prefix Scan in many
    // rows still finds names beginning with scan.
    FileSequenceClassifier classifier(".png", false);
    classifier.SetExpectedCount(c.expectedCount);
    classifier.SetPreferredPrefix(c.preferredPrefix);
    for (const std::string& name : c.input)
        classifier.AddFile(name);
    return classifier.SelectBest();
}

TEST(FileSequenceClassifier, SelectionTable)
{
    const Names scan36 = Numbered("scan", 0, 35, 3);
    // The number of digits is part of a sequence's identity. In the unpadded row, 0 to 9 and 10 to
    // 35 form two sequences; the 26 two-digit names win, scan_00.png is the first gap, and the ten
    // one-digit names become extras. Names numbered 1 to 36 are all kept although scan_000.png is
    // missing, so the name numbered 36 is not surplus there. Of two names with the same number the
    // first added stays, and the duplicate is listed without its folder.
    const Case cases[] = {
        {"complete sequence", scan36, 36, "Scan", scan36, "", {}},
        {"reverse order", Reversed(scan36), 36, "Scan", scan36, "", {}},
        {"case folds into one sequence", {"SCAN_000.PNG", "scan_001.png"}, 2, "scan", {"SCAN_000.PNG", "scan_001.png"},
         "", {}},
        {"equal sequences: fewer digits first", Join({scan36, Numbered("scan", 0, 35, 4)}), 36, "Scan", scan36, "",
         Numbered("scan", 0, 35, 4)},
        {"unpadded numbers make two sequences", Numbered("scan", 0, 35, 1), 36, "Scan", Numbered("scan", 10, 35, 2),
         "scan_00.png", Numbered("scan", 0, 9, 1)},
        {"numbers beyond the count", Numbered("scan", 0, 39, 3), 36, "Scan", scan36, "", Numbered("scan", 36, 39, 3)},
        {"numbering starts at 0", Numbered("scan", 1, 36, 3), 36, "Scan", Numbered("scan", 1, 36, 3), "scan_000.png",
         {}},
        {"bare numbers through the largest", Numbered("", 0, 35, 4), 36, "Scan", Numbered("", 0, 35, 4), "", {}},
        {"duplicate from two folders", {"a/scan_000.png", "a/scan_001.png", "b/scan_001.png"}, 2, "scan",
         {"a/scan_000.png", "a/scan_001.png"}, "", {"scan_001.png"}},
        {"names outside the scheme carrying the extension",
         Join({Numbered("scan", 0, 1, 3), {"scan.png", "scan_01.png.bak", "x_99999999999.png"}}), 2, "scan",
         Numbered("scan", 0, 1, 3), "", {"scan.png", "scan_01.png.bak", "x_99999999999.png"}},
        {"ignored names",
         Join({Numbered("scan", 0, 1, 3), {"notes.txt", "__MACOSX/scan_001.png", "folder/.DS_Store", ".hidden_001.png"}}),
         2, "scan", Numbered("scan", 0, 1, 3), "", {}},
        {"no preferred prefix: the largest", Join({Numbered("a", 0, 2, 2), Numbered("b", 0, 3, 2)}), 4, "",
         Numbered("b", 0, 3, 2), "", Numbered("a", 0, 2, 2)},
        {"nothing recognised", {"readme.txt", "photo.jpg", "folder/"}, 36, "scan", {}, "", {}},
        {"preferred prefix wins over a larger sequence", Join({Numbered("scan", 0, 1, 3), Numbered("other", 0, 5, 3)}),
         2, "scan", Numbered("scan", 0, 1, 3), "", Numbered("other", 0, 5, 3)},
        {"extras in order: surplus, other sequences, duplicates, others",
         {"scan_001.png", "scan_000.png", "scan_002.png", "zz_00.png", "scan_000.png", "odd.png"}, 2, "scan",
         {"scan_000.png", "scan_001.png"}, "", {"scan_002.png", "zz_00.png", "scan_000.png", "odd.png"}},
    };
    for (const Case& c : cases) {
        const SequenceSelection selection = Classify(c);
        // EXPECT lets the remaining rows run after a failure, and the row's name tells which one
        // failed.
        EXPECT_EQ(selection.files, c.files) << c.name;
        EXPECT_EQ(selection.missingFile, c.missingFile) << c.name;
        EXPECT_EQ(selection.extraFiles, c.extraFiles) << c.name;
    }
}

// The return value says whether the name was kept for the selection, not whether it is a frame:
// other.png has no number and is still taken, to appear later among the extras. A wrong extension,
// a folder entry or a housekeeping name is turned away.
TEST(FileSequenceClassifier, WhatAddFileTakes)
{
    FileSequenceClassifier classifier(".png", false);
    struct Row
    {
        std::string name;
        bool taken;
    };
    const Row rows[] = {
        {"", false},
        {"scan_000.png", true},
        {"scan_000.png", true}, // a duplicate is taken into its list
        {"other.png", true},
        {"notes.txt", false},
        {"pics/", false},
        {"__MACOSX/._scan_000.png", false},
        {".DS_Store", false},
        {"x/DS_Store", false},
        {".scan_001.png", false},
        {"dir/.scan_001.png", true}, // only the first character counts
    };
    for (const Row& row : rows)
        EXPECT_EQ(classifier.AddFile(row.name), row.taken) << row.name;
}

// The pattern is never run over a name that long: the regular expression
// engine recurses per character.
TEST(FileSequenceClassifier, VeryLongNamesAreNeverMatched)
{
    // The ending _000.png has eight characters, so 4992 letters bring the name to exactly 5000. It
    // is built like a frame name, yet must end up among the extras.
    const std::string longName = std::string(5000 - 8, 'a') + "_000.png";
    ASSERT_EQ(longName.size(), 5000u);
    FileSequenceClassifier classifier(".png", false);
    classifier.SetExpectedCount(1);
    classifier.SetPreferredPrefix("scan");
    EXPECT_TRUE(classifier.AddFile(longName));
    EXPECT_TRUE(classifier.AddFile("scan_0.png"));
    const SequenceSelection selection = classifier.SelectBest();
    EXPECT_EQ(selection.files, Names{"scan_0.png"});
    EXPECT_EQ(selection.extraFiles, Names{longName});

    FileSequenceClassifier digits(".png", false);
    // Without the extension even a name of this length is refused outright.
    EXPECT_FALSE(digits.AddFile(std::string(5000, '7')));
}

TEST(FileSequenceClassifier, CaseSensitiveKeepsCaseApart)
{
    FileSequenceClassifier classifier(".png", true);
    classifier.SetExpectedCount(2);
    classifier.SetPreferredPrefix("Scan");
    // With case kept apart, scan_0.png forms a sequence of its own and becomes an extra.
    // Scan_2.PNG does not carry the extension .png, so it appears in neither list, not even as a
    // surplus frame.
    for (const char* name : {"Scan_0.png", "Scan_1.png", "scan_0.png", "Scan_2.PNG"})
        classifier.AddFile(name);
    const SequenceSelection selection = classifier.SelectBest();
    EXPECT_EQ(selection.files, (Names{"Scan_0.png", "Scan_1.png"}));
    EXPECT_EQ(selection.extraFiles, Names{"scan_0.png"});
}

} // namespace
