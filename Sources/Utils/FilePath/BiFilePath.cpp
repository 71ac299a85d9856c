/*
 * Stores a path with backslashes and derives its parts from that text. Set does the splitting, and
 * the methods that change a path build a new full text and pass it to Set, so the parts cannot
 * drift from the full path. Changing m_full without Set would break that.
 */
#include "Sources/Utils/FilePath/BiFilePath.h"

#include "Sources/Utils/Threads/TimestampName.h"

#include <QByteArray>
#include <QString>

BiFilePath::BiFilePath()
{
    Set(BiString());
}

BiFilePath::BiFilePath(const BiString& text)
{
    Set(text);
}

BiFilePath::BiFilePath(const char* text)
{
    Set(BiString(text));
}

// For "C:/a/b.txt" the separator is found at 4 and the dot at 6, giving folder "C:\a", base name
// "b" and extension "txt".
void BiFilePath::Set(const BiString& text)
{
    m_full.Assign(text);
    // Cleared first because the assignments below are conditional and would otherwise leave parts
    // of the previous path.
    m_folder.Assign("");
    m_fileName.Assign("");
    m_baseName.Assign("");
    m_extension.Assign("");
    ToBackslashes(m_full);

    const char* chars = m_full.CStr();
    const int32_t count = m_full.CharCount();
    int32_t sepIndex = -1;
    int32_t dotIndex = -1;
    // Scanning from the end stops at the last separator, so a full stop in a folder name is not
    // taken for the extension mark.
    for (int32_t i = count - 1; i >= 0; --i) {
        const char c = chars[i];
        if (c == Separator()) {
            sepIndex = i;
            break;
        }
        if (c == ExtensionMark() && dotIndex < 0) {
            const bool last = i == count - 1;
            if (last || (chars[i + 1] != Separator() && chars[i + 1] != ExtensionMark()))
                dotIndex = i;
        }
    }
    // "name." has its dot at the very end: the base name is "name", the extension stays empty, and
    // the full path keeps the dot.
    const bool hasExtension = dotIndex != -1 && dotIndex != count - 1;

    // Mid takes inclusive first and last indices. A separator at 0 leaves the folder empty, so
    // "\b" and "b" differ only in the full path.
    if (sepIndex > 0)
        m_full.Mid(m_folder, 0, sepIndex - 1);
    if (count > 0 && chars[count - 1] != Separator())
        m_full.Mid(m_baseName, sepIndex + 1, dotIndex != -1 ? dotIndex - 1 : count - 1);
    if (hasExtension)
        m_full.Mid(m_extension, dotIndex + 1, count - 1);

    m_fileName.Assign(m_baseName);
    if (!m_extension.IsEmpty()) {
        m_fileName += ExtensionMark();
        m_fileName += m_extension;
    }
}

bool BiFilePath::IsBareExtension() const
{
    return !m_extension.IsEmpty() && m_folder.IsEmpty() && m_baseName.IsEmpty();
}

void BiFilePath::Append(const BiFilePath& other)
{
    // An empty left side would otherwise put a separator in front and turn
    // a relative name into one at the root.
    if (m_full.IsEmpty()) {
        Set(other.m_full);
        return;
    }
    BiString joined(m_full);
    // A bare extension is attached directly: "a\b" and ".rbv" give "a\b.rbv".
    if (!EndsWithSeparator(m_full) && !other.IsBareExtension())
        joined += Separator();
    joined += other.m_full;
    Set(joined);
}

void BiFilePath::SetExtension(const BiString& ext)
{
    // The part before the base name is kept as it is, so a file at the
    // root keeps its leading separator.
    const int32_t count = m_full.CharCount();
    int32_t sepIndex = -1;
    for (int32_t i = count - 1; i >= 0 && sepIndex < 0; --i) {
        if (m_full.CStr()[i] == Separator())
            sepIndex = i;
    }
    BiString rebuilt;
    if (sepIndex >= 0)
        m_full.Mid(rebuilt, 0, sepIndex);
    rebuilt += m_baseName;
    if (!ext.IsEmpty()) {
        rebuilt += ExtensionMark();
        rebuilt += ext;
    }
    Set(rebuilt);
}

BiFilePath BiFilePath::NewTimestamped(const BiString& folder, const BiString& ext)
{
    BiFilePath path(folder);
    // The stamp has no full stop, so SetExtension adds the extension without cutting part of the
    // name.
    path.Append(BiFilePath(TimestampName(QStringLiteral("_")).toLatin1().constData()));
    path.SetExtension(ext);
    return path;
}

BiFilePath BiFilePath::WithTrailingSeparator() const
{
    BiFilePath path(*this);
    path.AddTrailingSeparator();
    return path;
}

void BiFilePath::AddTrailingSeparator()
{
    BiString text(m_full);
    text.TrimRight(Separator());
    text += Separator();
    Set(text);
}

// A path of separators alone, such as "\", becomes empty.
void BiFilePath::RemoveTrailingSeparators()
{
    BiString text(m_full);
    text.TrimRight(Separator());
    Set(text);
}

BiFilePath BiFilePath::FromTextWithoutTrailingSeparators(const BiString& text)
{
    BiFilePath path(text);
    path.RemoveTrailingSeparators();
    return path;
}

bool BiFilePath::EndsWithSeparator(const BiString& text)
{
    const int32_t count = text.CharCount();
    return count > 0 && text.CStr()[count - 1] == Separator();
}

void BiFilePath::ReplaceChar(BiString& text, char from, char to)
{
    char* chars = text.Data();
    const int32_t count = text.CharCount();
    for (int32_t i = 0; i < count; ++i) {
        if (chars[i] == from)
            chars[i] = to;
    }
}

void BiFilePath::ToBackslashes(BiString& text)
{
    ReplaceChar(text, AlternativeSeparator(), Separator());
}
