#pragma once

#include <functional>

// The scan type chosen on the scan chooser: 0 none, 1 head, 2 full body,
// 3 object. Installed by the scan chooser's mode; may be empty.
using ChosenScanTypeProvider = std::function<int()>;

// Where the next-step action of a wizard screen leads from the given
// view-mode id; 0 when it leads nowhere. From 25 it asks the provider (no
// provider counts as no choice).
int NextViewModeIdOf(int viewId, const ChosenScanTypeProvider& chosenScanType);
