#pragma once

#include "Sources/Utils/ExportSettings/DimensionPresets.h"

class QString;

// Reads a presets document ({"defaultIndex": n, "presets": [{"displayName",
// "width", "height"}, ...]}; a built-in resource or a file). A document that
// cannot be opened or is empty is reported to the user as a translated
// error and gives no presets and defaultIndex 0; malformed JSON counts as
// the empty object. Missing keys give 0 or empty.
DimensionPresets ReadDimensionPresets(const QString& path);
