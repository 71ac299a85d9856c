#pragma once

#include <array>
#include <cstdint>

// How a caller shapes the export options dialog for one call. Entries 0 to
// 23 each address one control or one row of the form; entry 24 is no
// control but the presentation switch of the rebuild operation.
struct ExportOptionsControlStates
{
    enum ControlState : int32_t { kShown = 0, kHidden = 1, kDisabled = 2 };
    // Entry 24 at 0 asks for the remeshing presentation with the
    // "Recommended" mark; any other value does not.
    enum Presentation : int32_t { kRemeshingPresentation = 0, kPlainPresentation = 2 };
    static constexpr int kPresentationEntry = 24;
    static constexpr int kCount = 25;

    ExportOptionsControlStates()
    {
        entries.fill(kShown);
        entries[kPresentationEntry] = kPlainPresentation;
    }

    std::array<int32_t, kCount> entries;
};
