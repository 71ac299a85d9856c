// The downloaded version list: parsed, the newest entry chosen and every
// installer address judged.
#include "Sources/Utils/VersionChecker/VersionList.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "versions.csv");
    std::vector<VersionEntry> entries;
    // An input that yields no entries still reaches SelectNewest with an empty list; only the loop
    // is skipped.
    VersionList::Parse(QString::fromStdString(path), entries);
    int selected = -1;
    VersionList::SelectNewest(entries, QStringLiteral("1.0.0"), selected);
    // The loop goes through the whole list in place of using selected, so addresses of entries
    // that were not chosen are judged too.
    for (const VersionEntry& entry : entries) {
        VersionList::Checksum(entry);
        VersionList::IsAcceptableInstallerUrl(entry.url, QStringLiteral("https://updates.example/v.csv"));
        VersionList::IsAcceptableListUrl(entry.url);
    }
    return 0;
}
