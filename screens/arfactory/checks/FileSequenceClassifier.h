#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

// One numbered sequence: names "<prefix>_<digits><suffix>" (or a bare
// "<digits><suffix>") with the same prefix, suffix and number of digits.
// "img_7.png" and "img_007.png" belong to different sequences.
struct SequenceKey
{
    std::string prefix;
    int64_t digitCount = 0;
    std::string suffix;

    bool operator<(const SequenceKey& other) const;
};

// One parsed name; number -1 when it carries no usable number.
struct SequenceName
{
    std::string prefix;
    int64_t digitCount = 0;
    std::string suffix;
    int64_t number = -1;
};

// A sequence found among the names; all empty when there is none.
struct SequenceInfo
{
    std::string prefix;
    int64_t digitCount = 0;
    std::string suffix;
    size_t fileCount = 0;
};

struct SequenceSelection
{
    // The chosen sequence's names in ascending number order, as given.
    std::vector<std::string> files;
    // Base name of the first expected frame that is missing; empty when
    // none is.
    std::string missingFile;
    // Base names of everything recognised but not used.
    std::vector<std::string> extraFiles;
};

// Sorts an unordered bag of file names (an edited export coming back) into
// numbered sequences and picks the one that stands for the session's
// frames. Works on names only, never opens a file. One object per check.
class FileSequenceClassifier
{
public:
    FileSequenceClassifier(const std::string& extension, bool caseSensitive);

    void SetExpectedCount(size_t count);
    void SetPreferredPrefix(const std::string& prefix);

    // True when the name was taken into a sequence or one of the lists,
    // false when it is ignored (archive housekeeping, hidden files, names
    // without the extension).
    bool AddFile(const std::string& name);

    SequenceSelection SelectBest() const;

    // Longer base names are never matched against the pattern: the
    // regular expression engine recurses per character.
    static constexpr size_t kMaxMatchedNameLength = 1024;

private:
    using Sequence = std::map<int64_t, std::string>;

    SequenceName ParseName(const std::string& name) const;
    int Classify(const std::string& name);
    bool ContainsExtension(const std::string& name) const;
    std::string Folded(const std::string& text) const;
    std::string FileNameFor(const SequenceKey& key, int64_t number) const;
    std::string FirstMissingName(const SequenceKey& key) const;
    std::vector<std::string> FilesOf(const SequenceKey& key) const;
    std::vector<std::string> FilesOfOtherSequences(const SequenceKey& key) const;
    std::vector<SequenceInfo> SequencesWithPrefix(const std::string& prefix) const;
    SequenceInfo LargestSequence() const;
    SequenceSelection Select(const SequenceInfo& info) const;

    std::regex m_pattern;
    bool m_patternValid = false;
    bool m_caseSensitive = false;
    std::map<SequenceKey, Sequence> m_sequences;
    std::string m_extension;
    std::vector<std::string> m_duplicateNames;
    std::vector<std::string> m_otherNames;
    size_t m_expectedCount = 1;
    std::string m_preferredPrefix;
};

// The part after the last '/' or '\'; empty for a name ending in one.
std::string SequenceBaseName(const std::string& name);
