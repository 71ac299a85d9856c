// The storage links of a 3D View upload request's reply from arbitrary
// bytes (inflated when compressed): valid only with an id and one link per
// file; never a crash.
#include "Module/Cloud/Common/Model3DView/Uploading.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}),
                               true);
    (void)quiet;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (size_t files : {size_t(0), size_t(1), size_t(3)}) {
        const cloud::model3dview::StorageLinks links = cloud::model3dview::ReadStorageLinks(body, files);
        if (links.valid && (links.id.isEmpty() || links.links.size() != files || files == 0))
            std::abort();
    }
    return 0;
}
