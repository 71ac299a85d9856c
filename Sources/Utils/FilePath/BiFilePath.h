#pragma once

#include "Sources/Utils/BiVector/BiString.h"

// A file path kept in its stored form, with backslashes between components
// (slashes are accepted and turned into backslashes), and split into
// folder, file name, base name and extension whenever it is set. Files are
// opened through the binary streams, which take this form.
//
// Split rules: the folder is everything before the last backslash; the
// extension dot is the last full stop after it that is followed by neither a
// backslash nor a full stop (a full stop at the very end counts, but gives no
// extension). A path ending in a backslash has an empty base name.
class BiFilePath
{
public:
    BiFilePath();
    explicit BiFilePath(const BiString& text);
    explicit BiFilePath(const char* text);

    void Set(const BiString& text);
    // Joins with one backslash between the two, none when this path ends in
    // one or `other` is a bare extension (".rbv"); an empty path takes
    // `other` as it is.
    void Append(const BiFilePath& other);
    // Everything up to the base name is kept; the extension (given without
    // the dot) replaces the old one, and an empty one removes it.
    void SetExtension(const BiString& ext);

    // folder joined with the local date and time as "YYMMDD_hhmmss", with
    // the extension ext.
    static BiFilePath NewTimestamped(const BiString& folder, const BiString& ext);

    // Exactly one trailing backslash.
    BiFilePath WithTrailingSeparator() const;
    void AddTrailingSeparator();
    void RemoveTrailingSeparators();
    static BiFilePath FromTextWithoutTrailingSeparators(const BiString& text);

    static char Separator() { return '\\'; }
    static char AlternativeSeparator() { return '/'; }
    static char ExtensionMark() { return '.'; }
    static bool EndsWithSeparator(const BiString& text);
    static void ReplaceChar(BiString& text, char from, char to);
    static void ToBackslashes(BiString& text);

    const BiString& Full() const { return m_full; }
    const BiString& Folder() const { return m_folder; }
    const BiString& FileName() const { return m_fileName; }
    const BiString& BaseName() const { return m_baseName; }
    const BiString& Extension() const { return m_extension; }

private:
    bool IsBareExtension() const;

    BiString m_full{260};
    BiString m_folder{260};
    BiString m_fileName{256};
    BiString m_baseName{256};
    BiString m_extension{8};
};
