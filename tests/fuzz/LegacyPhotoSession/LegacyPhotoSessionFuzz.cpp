/*
 * Writes the input to one file and drives three independent stages over that path. No stage looks
 * at the result of an earlier one, so a file the session reader refuses still reaches the
 * converter. Return values are ignored, which leaves a crash as the only failure. The output and
 * the numbered work folder are removed at the end of each run.
 */
#include "formats/vxmlegacy/LegacyParameters.h"
#include "formats/vxmlegacy/PhotoSessionFile.h"
#include "formats/vxmlegacy/SessionProbes.h"
#include "formats/vxmlegacy/VexaFormatConverter.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/fuzz/MeshImportSupport/FuzzFiles.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

// Each input is a legacy photo session: every probe looks at it, the reader
// reads each photo chunk, and the converter turns it into a container.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int runs = 0;
    const std::string path = fuzzfiles::Write("photo.vxm", data, size);
    {
        using namespace vexaformat::legacy;
        vexaformat::SessionFileInfo info;
        info.path = path;
        GetSessionFileInfo(info);
        int category = 0;
        GetLegacySessionInfo(path, category);
        std::string sku;
        ReadSessionSku(path, sku);
        bool flag = true;
        ProbeIsStaticObject(path, flag);
        QImage image;
        ReadLegacyPreview(path, image);
        IsLegacyPhotoSession(path);
    }
    {
        vexaformat::legacy::PhotoSessionFile file;
        if (file.Open(QString::fromStdString(path))) {
            vexaformat::legacy::LegacyPhotoParameters parameters;
            vexaformat::legacy::ReadLegacyParameters(file, parameters);
            vexaformat::legacy::BuildFilterJson(parameters);
            vexaformat::legacy::BuildTransformJson(parameters);
            std::vector<int32_t> order;
            file.ReadFramesOrder(order);
        }
    }
    const std::string output = fuzzfiles::Folder() + "/out.vxm";
    {
        // The counter goes up here and is only read in the cleanup below, so both name the same
        // folder: the first run makes and removes tmp1.
        auto folder = vstreams::MakeTempFolder(fuzzfiles::Folder() + "/tmp" + std::to_string(++runs));
        auto converter = vexaformat::CreateVexaFormatConverter(folder);
        if (converter)
            converter->Convert(path, output, {});
    }
    // The converter and its folder object have left their scope by now, so this function holds
    // neither while their files are deleted.
    vstreams::RemoveFile(output);
    vstreams::RemoveDirectory(fuzzfiles::Folder() + "/tmp" + std::to_string(runs));
    return 0;
}
