#pragma once

#include "Sources/Utils/vzip/IZipArchive.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <functional>
#include <memory>
#include <string>

namespace vexaformat {

// Turns a legacy photo session into a container. Neither file is deleted,
// renamed or changed in place: the container is written beside its path and
// moved there only once complete.
class IVexaFormatConverter
{
public:
    virtual ~IVexaFormatConverter() = default;
    // The written container opened again for reading; null on any failure.
    // An empty progress function reports nothing.
    virtual std::shared_ptr<vzip::IZipArchive> Convert(const std::string& legacyPath, const std::string& containerPath,
                                                       std::function<void(double)> progress) = 0;
};

// One converter per conversion; null without a folder.
std::shared_ptr<IVexaFormatConverter> CreateVexaFormatConverter(std::shared_ptr<const vstreams::ITempFolder> folder);

} // namespace vexaformat
