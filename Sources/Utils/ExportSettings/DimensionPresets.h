#pragma once

#include <QString>

#include <vector>

// A named size of a dimensions widget's preset list.
struct DimensionPreset
{
    QString displayName;
    int width = 0;
    int height = 0;
};

struct DimensionPresets
{
    int defaultIndex = 0; // zero-based index of the preselected preset
    std::vector<DimensionPreset> presets;
};

// The built-in preset documents (embedded in the program).
inline constexpr const char* kPhotoExportPresetsResource = ":/app/Jsons/Settings/Revidovuz/photo_export_options.json";
inline constexpr const char* kVideoExportPresetsResource = ":/app/Jsons/Settings/Revidovuz/video_export_options.json";
