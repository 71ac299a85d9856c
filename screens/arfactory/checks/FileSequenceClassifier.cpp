#include "screens/arfactory/checks/FileSequenceClassifier.h"

#include "Sources/Utils/Helpers/StringUtils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <tuple>

namespace {

// Every character the ECMAScript grammar treats specially, so that an
// extension is always taken literally.
std::string EscapedForPattern(const std::string& text)
{
    static const std::string kSpecial = R"(\^$.|?*+()[]{}/-)";
    std::string escaped;
    for (char c : text) {
        if (kSpecial.find(c) != std::string::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The digits as a 32-bit signed number; -1 when they do not fit.
int64_t ParseNumber(const std::string& digits)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(digits.c_str(), &end, 10);
    if (errno == ERANGE || end != digits.c_str() + digits.size() || value > INT32_MAX || value < 0)
        return -1;
    return value;
}

} // namespace

bool SequenceKey::operator<(const SequenceKey& other) const
{
    return std::tie(prefix, suffix, digitCount) < std::tie(other.prefix, other.suffix, other.digitCount);
}

std::string SequenceBaseName(const std::string& name)
{
    const size_t separator = name.find_last_of("/\\");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

FileSequenceClassifier::FileSequenceClassifier(const std::string& extension, bool caseSensitive)
    : m_caseSensitive(caseSensitive)
    , m_extension(extension)
{
    if (extension.empty())
        return;
    const std::string pattern = "^(?:(.+)_)?(\\d+)(" + EscapedForPattern(extension) + ")$";
    auto flags = std::regex::ECMAScript;
    if (!caseSensitive)
        flags |= std::regex::icase;
    try {
        m_pattern = std::regex(pattern, flags);
        m_patternValid = true;
    } catch (const std::regex_error&) {
        m_patternValid = false;
    }
}

void FileSequenceClassifier::SetExpectedCount(size_t count)
{
    m_expectedCount = count;
}

void FileSequenceClassifier::SetPreferredPrefix(const std::string& prefix)
{
    m_preferredPrefix = prefix;
}

std::string FileSequenceClassifier::Folded(const std::string& text) const
{
    return m_caseSensitive ? text : StringUtils::ToLower(text);
}

SequenceName FileSequenceClassifier::ParseName(const std::string& name) const
{
    SequenceName parsed;
    if (!m_patternValid || name.size() > kMaxMatchedNameLength)
        return parsed;
    std::smatch match;
    bool matched = false;
    try {
        matched = std::regex_match(name, match, m_pattern);
    } catch (const std::regex_error&) {
        // The engine gives up on names it cannot walk (its stack or
        // complexity limits): such a name is no sequence member.
        matched = false;
    }
    if (!matched)
        return parsed;
    parsed.prefix = Folded(match[1].matched ? match[1].str() : std::string());
    parsed.digitCount = static_cast<int64_t>(match[2].length());
    parsed.suffix = Folded(match[3].str());
    parsed.number = ParseNumber(match[2].str());
    return parsed;
}

int FileSequenceClassifier::Classify(const std::string& name)
{
    const SequenceName parsed = ParseName(SequenceBaseName(name));
    if ((parsed.prefix.empty() && parsed.suffix.empty() && parsed.digitCount == 0) || parsed.number < 0)
        return 2;
    Sequence& sequence = m_sequences[SequenceKey{parsed.prefix, parsed.digitCount, parsed.suffix}];
    return sequence.emplace(parsed.number, name).second ? 0 : 1;
}

bool FileSequenceClassifier::ContainsExtension(const std::string& name) const
{
    if (m_extension.empty())
        return true;
    return Folded(name).find(Folded(m_extension)) != std::string::npos;
}

bool FileSequenceClassifier::AddFile(const std::string& name)
{
    if (name.empty())
        return false;
    if (name.find("__MACOSX") != std::string::npos || name.find("DS_Store") != std::string::npos || name[0] == '.')
        return false;
    switch (Classify(name)) {
    case 0:
        return true;
    case 1:
        m_duplicateNames.push_back(name);
        return true;
    default:
        if (!ContainsExtension(name))
            return false;
        m_otherNames.push_back(name);
        return true;
    }
}

std::string FileSequenceClassifier::FileNameFor(const SequenceKey& key, int64_t number) const
{
    std::string name = key.prefix.empty() ? std::string() : key.prefix + "_";
    name += StringUtils::ZeroPadNumber(static_cast<uint64_t>(number), static_cast<int32_t>(key.digitCount));
    return name + key.suffix;
}

std::string FileSequenceClassifier::FirstMissingName(const SequenceKey& key) const
{
    const auto found = m_sequences.find(key);
    for (size_t n = 0; n < m_expectedCount; ++n) {
        const auto number = static_cast<int64_t>(n);
        if (found == m_sequences.end() || found->second.count(number) == 0)
            return FileNameFor(key, number);
    }
    return {};
}

std::vector<std::string> FileSequenceClassifier::FilesOf(const SequenceKey& key) const
{
    std::vector<std::string> files;
    const auto found = m_sequences.find(key);
    if (found == m_sequences.end())
        return files;
    for (const auto& entry : found->second)
        files.push_back(entry.second);
    return files;
}

std::vector<std::string> FileSequenceClassifier::FilesOfOtherSequences(const SequenceKey& key) const
{
    std::vector<std::string> files;
    for (const auto& sequence : m_sequences) {
        if (!(sequence.first < key) && !(key < sequence.first))
            continue;
        for (const auto& entry : sequence.second)
            files.push_back(entry.second);
    }
    return files;
}

std::vector<SequenceInfo> FileSequenceClassifier::SequencesWithPrefix(const std::string& prefix) const
{
    const std::string wanted = Folded(prefix);
    std::vector<SequenceInfo> found;
    for (const auto& sequence : m_sequences) {
        if (sequence.first.prefix == wanted)
            found.push_back({sequence.first.prefix, sequence.first.digitCount, sequence.first.suffix,
                             sequence.second.size()});
    }
    return found;
}

SequenceInfo FileSequenceClassifier::LargestSequence() const
{
    SequenceInfo largest;
    for (const auto& sequence : m_sequences) {
        if (sequence.second.size() > largest.fileCount)
            largest = {sequence.first.prefix, sequence.first.digitCount, sequence.first.suffix, sequence.second.size()};
    }
    return largest;
}

SequenceSelection FileSequenceClassifier::Select(const SequenceInfo& info) const
{
    SequenceSelection selection;
    if (info.fileCount == 0 || (info.prefix.empty() && info.suffix.empty() && info.digitCount == 0))
        return selection;
    const SequenceKey key{info.prefix, info.digitCount, info.suffix};
    selection.missingFile = FirstMissingName(key);
    selection.files = FilesOf(key);
    if (selection.files.size() >= m_expectedCount) {
        const auto firstExtra = selection.files.begin() + static_cast<std::ptrdiff_t>(m_expectedCount);
        selection.extraFiles.assign(firstExtra, selection.files.end());
        selection.files.erase(firstExtra, selection.files.end());
    }
    for (const std::string& name : FilesOfOtherSequences(key))
        selection.extraFiles.push_back(name);
    selection.extraFiles.insert(selection.extraFiles.end(), m_duplicateNames.begin(), m_duplicateNames.end());
    selection.extraFiles.insert(selection.extraFiles.end(), m_otherNames.begin(), m_otherNames.end());
    selection.missingFile = SequenceBaseName(selection.missingFile);
    for (std::string& name : selection.extraFiles)
        name = SequenceBaseName(name);
    return selection;
}

SequenceSelection FileSequenceClassifier::SelectBest() const
{
    SequenceInfo preferred;
    if (!m_preferredPrefix.empty()) {
        for (const SequenceInfo& info : SequencesWithPrefix(m_preferredPrefix)) {
            if (info.fileCount > preferred.fileCount)
                preferred = info;
        }
    }
    SequenceSelection fromPreferred = Select(preferred);
    if (!fromPreferred.files.empty() && fromPreferred.missingFile.empty())
        return fromPreferred;
    SequenceSelection fromLargest = Select(LargestSequence());
    if (!fromLargest.files.empty() && fromLargest.missingFile.empty())
        return fromLargest;
    return fromPreferred.files.size() == fromLargest.files.size() ? fromPreferred : fromLargest;
}
