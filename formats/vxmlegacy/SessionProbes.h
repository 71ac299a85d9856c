#pragma once

#include <string>

class QImage;

// Quick looks at a session file of either format, legacy chunked file or
// container, without opening the session. Every probe opens and closes its
// own file objects and answers false on any failure, logging nothing.
namespace vexaformat {

struct SessionFileInfo
{
    std::string path;
    std::string sku;
    std::string version;     // the container's info "version"; empty for legacy files
    int category = -1;       // 0 3D View, 1 imported model, 2 scan
    bool isStaticObject = true;
};

// The container half of GetSessionFileInfo.
bool GetContainerSessionInfo(SessionFileInfo& info);

namespace legacy {

constexpr int kCategory3DView = 0;
constexpr int kCategoryImportedModel = 1;
constexpr int kCategoryScan = 2;

bool IsLegacySessionFile(const std::string& path);
// The kind field of the first 12 bytes is 4; the magic is not examined.
bool IsLegacyPhotoSession(const std::string& path);
bool GetLegacySessionInfo(const std::string& path, int& category);
bool GetSessionFileInfo(SessionFileInfo& info);
bool ReadLegacyPreview(const std::string& path, QImage& image);
bool ReadSessionSku(const std::string& path, std::string& sku);
bool ProbeIsStaticObject(const std::string& path, bool& flag);

} // namespace legacy
} // namespace vexaformat
