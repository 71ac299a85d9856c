#pragma once

#include <QString>

#include <vector>

// One published version: "version;CRC-32;installer URL[;...]".
struct VersionEntry
{
    QString version;  // dotted decimal numbers
    QString checksum; // CRC-32 of the installer, unsigned decimal
    QString url;      // where the installer is
};

namespace VersionList {

// Reads the version list file (UTF-8, a line at a time, each trimmed, empty
// lines skipped, fields split at ";") and appends each good line's entry.
// False when the file does not open, is larger than any version list, or at
// the first line with fewer than four fields: the entries before that line
// stay appended.
bool Parse(const QString& path, std::vector<VersionEntry>& entries);

// The index of the newest entry that is newer than current, scanning in list
// order (of equal versions the first wins); selected is left as it was when
// none is newer.
void SelectNewest(const std::vector<VersionEntry>& entries, const QString& current, int& selected);

// The published checksum as unsigned 32-bit; 0 when it is not a number.
quint32 Checksum(const VersionEntry& entry);

// Whether the version list may be fetched from url: an https address, or
// plain http to this machine's loopback (test servers).
bool IsAcceptableListUrl(const QString& url);

// Whether an installer may be fetched from url for a list fetched from
// listUrl: an https address, or plain http to the loopback when the list
// came that way too.
bool IsAcceptableInstallerUrl(const QString& url, const QString& listUrl);

} // namespace VersionList
