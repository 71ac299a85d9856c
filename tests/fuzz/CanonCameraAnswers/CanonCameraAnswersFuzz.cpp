// A camera whose property answers, description records and picture file
// names are arbitrary bytes: the commands store what fits, refuse names
// that leave the download folder, and give every handle back.
#include "Sources/Device/Canon/Commands/CommandProcessor.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace canon;

// Hands out the fuzz input piece by piece; zeros once it runs out.
struct Bytes
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    // Input bytes are used up in call order, so the same input gives the same answers only while
    // the calls keep their order.
    void Take(void* target, size_t count)
    {
        // Clearing the whole target first zeroes whatever the input can't fill: asking for four
        // bytes with one left gives that byte and three zeros.
        std::memset(target, 0, count);
        const size_t available = std::min(count, size - at);
        if (available == 0)
            return; // an empty input comes with a null data pointer
        std::memcpy(target, data + at, available);
        at += available;
    }
    // Two bytes keep a reported property size within 0 to 65535, so no answer can make a caller
    // ask for a huge buffer.
    uint32_t Small()
    {
        uint16_t value = 0;
        Take(&value, sizeof value);
        return value;
    }
};

// Only the answers are replaced; handles, sessions and events still come from the simulator, so
// its live handle count can be used to find leaks.
class FuzzEds : public sdk::SimEds
{
public:
    explicit FuzzEds(Bytes& bytes) : m_bytes(bytes) {}

    // Type and size are drawn separately, so a size may disagree with its type. A pick of 250 or
    // more also reports failure, after both outputs are written: 250 gives type 2, a size from the
    // input and code 0x50.
    sdk::EdsError GetPropertySize(sdk::EdsRef, uint32_t, int32_t, uint32_t* type, uint32_t* size) override
    {
        static const uint32_t kTypes[] = {2, 8, 9, 101, 3};
        uint8_t pick = 0;
        m_bytes.Take(&pick, 1);
        *type = kTypes[pick % 5];
        *size = m_bytes.Small();
        return pick >= 250 ? 0x50 : 0;
    }
    // Writes exactly the size the caller passes, so the caller's buffer must hold that many bytes.
    sdk::EdsError GetPropertyData(sdk::EdsRef, uint32_t, int32_t, uint32_t size, void* data) override
    {
        m_bytes.Take(data, size);
        return 0;
    }
    // The whole record is overwritten, element count included, so that count can be negative or
    // far larger than the record's array.
    sdk::EdsError GetPropertyDesc(sdk::EdsRef, uint32_t, sdk::EdsPropertyDesc* desc) override
    {
        m_bytes.Take(desc, sizeof *desc);
        return 0;
    }
    sdk::EdsError GetDirectoryItemInfo(sdk::EdsRef item, sdk::EdsDirectoryItemInfo* info) override
    {
        // The simulator fills the record first and then just the name is overwritten, so the other
        // fields stay plausible. The name may have no terminating zero.
        const sdk::EdsError code = SimEds::GetDirectoryItemInfo(item, info);
        m_bytes.Take(info->fileName, sizeof info->fileName);
        return code;
    }

private:
    // Held by reference, so the input reader must outlive this object and its position is shared
    // with it.
    Bytes& m_bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes bytes{data, size};
    QTemporaryDir root;
    const QString folder = root.filePath("downloads");
    QDir().mkpath(folder);
    {
        FuzzEds eds(bytes);
        sdk::EdsRef list = nullptr, camera = nullptr;
        eds.InitializeSdk();
        eds.GetCameraList(&list);
        eds.GetChildAtIndex(list, 0, &camera);
        eds.Release(list);
        // The baseline is taken with the list released and the camera still held; the final count
        // must return to exactly this number.
        const int handles = eds.LiveHandles();
        auto model = std::make_shared<CameraModel>(eds, camera);
        auto events = std::make_shared<EventProcessing>(eds);
        sdk::EdsRef item = nullptr;
        events->SetPictureItemHandler([&item](sdk::EdsRef offered) { item = offered; });
        events->ConnectCameraEvents(camera);
        {
            // The inner scope destroys the processor, and with it its shares of the model and
            // events, before the results are checked.
            CommandProcessor processor(model, events);
            processor.ExecuteNow(kOpenSessionToHost);
            for (uint32_t id : {0x2u, 0x15u, 0x406u, 0x502u, 0x104u, 0xFFFFu})
                processor.ExecuteNow(kGetProperty, id);
            for (uint32_t id : {0x406u, 0x502u, 0x999u})
                processor.ExecuteNow(kGetPropertyDesc, id);
            if (eds.SendCommand(camera, sdk::command::kTakePicture, sdk::command::kShutterFull) == 0)
                eds.GetEvent(camera);
            // The item stays null unless the picture handler was called, and then there is nothing
            // to download.
            if (item) {
                processor.PostDownloadPictureToFile(item, folder.toStdString() + "/");
                processor.Start();
                processor.Stop(); // runs it or drops it: the item goes back either way
            }
        }
        for (uint32_t id : {0x406u, 0x502u})
            if (model->Desc(id).numElements < 0 || model->Desc(id).numElements > 128)
                __builtin_trap();
        // A received file lies in the download folder, nothing else does.
        const QString received = model->DownloadedFile();
        // The parent folder is compared, not a path prefix, so a file in a subfolder of the
        // downloads fails as well.
        if (!received.isEmpty() && QFileInfo(received).absolutePath() != QFileInfo(folder).absoluteFilePath())
            __builtin_trap();
        // Looks at the disk itself, which also catches a file written beside the folder when the
        // model reports no download.
        if (QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) != QStringList{"downloads"})
            __builtin_trap();
        // Both owners go before the count, so a handle they still hold at destruction would show
        // up. The camera's own handle is part of the baseline and is released afterwards.
        events.reset();
        model.reset();
        if (eds.LiveHandles() != handles)
            __builtin_trap();
        eds.Release(camera);
    }
    return 0;
}
