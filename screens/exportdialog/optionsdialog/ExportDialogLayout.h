#pragma once

#include <array>

// Which controls the export options dialog shows. Entries 0 to 23 each set
// one control or group (0 shown, 1 hidden, 2 shown but disabled); entry 24
// is the mode (2 normal, 0 remeshing).
struct ExportDialogLayout
{
    enum State { kShown = 0, kHidden = 1, kDisabled = 2 };
    enum Mode { kRemeshingMode = 0, kNormalMode = 2 };
    static constexpr int kModeEntry = 24;

    ExportDialogLayout() { entries.fill(kShown); entries[kModeEntry] = kNormalMode; }

    std::array<int, 25> entries;
};
