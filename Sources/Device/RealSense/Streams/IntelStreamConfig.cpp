/*
 * Chooses the colour and depth profiles that fit the settings of the camera's model and requests
 * them from the sense manager. SelectStreamProfiles fills a profile set; an InitHandler holding a
 * pointer to that set turns its slots into stream requests in OnConnect. The handler owns neither
 * the set nor the manager, so both must outlive it, and it may overwrite profiles in the caller's
 * set. SetFaceFrameFromProfile stands apart and changes the shared selfie settings.
 */
#include "Sources/Device/RealSense/Streams/IntelStreamConfig.h"

#include "Sources/Device/RealSense/Simulated/PXCSenseManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

namespace {

QString ModelName(int model)
{
    switch (model) {
    case PXCCapture::DEVICE_MODEL_F200: return QStringLiteral("F200");
    case PXCCapture::DEVICE_MODEL_R200: return QStringLiteral("R200");
    case PXCCapture::DEVICE_MODEL_SR300: return QStringLiteral("SR300");
    default: return QString();
    }
}

} // namespace

bool SelectStreamProfiles(PXCCapture::Device* device, const int* modeBits, PXCCapture::StreamProfileSet* out)
{
    if (!device || !modeBits || !out)
        return false;
    PXCCapture::DeviceInfo info;
    if (device->QueryDeviceInfo(&info) < PXC_STATUS_NO_ERROR)
        return false;
    // `block` is obtained from this local object, so `models` has to stay in scope for as long as
    // the block is used.
    const IntelModelParams models = Settings::CurrentIntelModel();
    const IntelParams* block = models.ByModel(ModelName(info.model));

    bool haveColour = false;
    bool haveDepth = false;
    if (block) {
        int colourWidth = block->ColorWidth;
        int colourHeight = block->ColorHeight;
        // Segmentation wins over face tracking: mode bits 3 take the segmentation size. The mode
        // changes only the colour size; depth has one configured size.
        if (*modeBits & 2) {
            colourWidth = block->ColorSegmentationWidth;
            colourHeight = block->ColorSegmentationHeight;
        } else if (*modeBits & 1) {
            colourWidth = block->ColorFaceTrackingWidth;
            colourHeight = block->ColorFaceTrackingHeight;
        }
        // Stream types are single bits, so doubling visits 1, 2, 4 up to 128, and types the device
        // does not report are skipped.
        for (int type = 1; type <= 128; type <<= 1) {
            if (!(info.streams & type))
                continue;
            const auto streamType = PXCCapture::StreamType(type);
            const int sets = device->QueryStreamProfileSetNum(streamType);
            for (int i = 0; i < sets; ++i) {
                PXCCapture::StreamProfileSet set;
                if (device->QueryStreamProfileSet(streamType, i, &set) < PXC_STATUS_NO_ERROR)
                    continue;
                const PXCCapture::StreamProfile& p = set[streamType];
                // The comparison is exact and looks at the upper limit only: a profile with a
                // maximum of 60 is passed over even if its range includes 30.
                if (p.frameRate.max != 30.0f)
                    continue;
                // The first match is kept, since the flag blocks later ones.
                if (type == PXCCapture::STREAM_TYPE_COLOR && !haveColour && p.imageInfo.width == colourWidth &&
                    p.imageInfo.height == colourHeight && p.imageInfo.format == PXCImage::PIXEL_FORMAT_RGB32) {
                    out->color = p;
                    haveColour = true;
                } else if (type == PXCCapture::STREAM_TYPE_DEPTH && !haveDepth &&
                           p.imageInfo.width == block->DepthWidth && p.imageInfo.height == block->DepthHeight) {
                    // Unlike colour, depth is matched by size and rate alone; its pixel format is
                    // not looked at.
                    out->depth = p;
                    haveDepth = true;
                }
            }
        }
    }
    // Both are required. With only one found the result is false, although that one has already
    // been stored in `out`. A model without a settings block ends here as well.
    if (haveColour && haveDepth)
        return true;
    LogHub::LogCString("Incorrect color or depth params in \"intelsettings.xml\"", false);
    return false;
}

void SetFaceFrameFromProfile(const PXCCapture::StreamProfile* colour)
{
    if (!colour)
        return;
    // A 1920 x 1080 profile gives 960 x 864. The height is multiplied before it is divided,
    // because 4 / 5 in integers would be 0.
    Settings::Selfie().FaceFrameWidth = colour->imageInfo.width / 2;
    Settings::Selfie().FaceFrameHeight = colour->imageInfo.height * 4 / 5;
}

InitHandler::InitHandler(int allowProfileChange, PXCSenseManager* senseManager,
                         PXCCapture::StreamProfileSet* profiles, const PXCCapture::DeviceInfo* info)
    : m_allowProfileChange(allowProfileChange)
    , m_senseManager(senseManager)
    , m_profiles(profiles)
{
    // The device info is copied, so the caller's object may go away after construction; the
    // manager and the profiles are kept as pointers.
    if (info)
        m_info = *info;
}

pxcStatus InitHandler::OnConnect(PXCCapture::Device* device, bool connected)
{
    if (!connected || !device)
        return PXC_STATUS_NO_ERROR;
    // This property is set even when the handler has no manager or profiles and requests no
    // streams.
    device->SetProperty(302, m_allowProfileChange ? 1.0f : 0.0f);
    if (!m_senseManager || !m_profiles)
        return PXC_STATUS_NO_ERROR;

    // The model comes from the info given to the constructor, not from the device that connects.
    const bool r200 = m_info.model == PXCCapture::DEVICE_MODEL_R200;
    PXCVideoModule::DataDesc desc;
    // The stand-in set carries the colour, depth and infrared slots.
    for (int type : {1, 2, 4}) {
        const auto streamType = PXCCapture::StreamType(type);
        PXCCapture::StreamProfile& profile = (*m_profiles)[streamType];
        // A slot with the format ANY counts as not chosen and requests nothing.
        if (profile.imageInfo.format == PXCImage::PIXEL_FORMAT_ANY)
            continue;
        // When the device offers exactly one profile for the stream, that one replaces the choice.
        // `profile` is a reference into the caller's set, so the filter call at the end sees the
        // replacement too.
        if (m_allowProfileChange && device->QueryStreamProfileSetNum(streamType) == 1) {
            PXCCapture::StreamProfileSet only;
            if (device->QueryStreamProfileSet(streamType, 0, &only) >= PXC_STATUS_NO_ERROR)
                profile = only[streamType];
        }
        PXCVideoModule::StreamDesc& stream = desc[type];
        // Equal minimum and maximum leave the manager no room to pick another size; the frame rate
        // is pinned the same way.
        stream.sizeMin.width = stream.sizeMax.width = profile.imageInfo.width;
        stream.sizeMin.height = stream.sizeMax.height = profile.imageInfo.height;
        stream.frameRate.min = stream.frameRate.max = profile.frameRate.max;
        stream.options = profile.options;
        // The description is emptied after each R200 call so that the next call carries one stream
        // only. For other models it collects all streams until the single call after the loop.
        if (r200) {
            m_senseManager->EnableStreams(&desc);
            desc = PXCVideoModule::DataDesc();
        } else {
            stream.options |= 2;
        }
    }
    if (!r200)
        m_senseManager->EnableStreams(&desc);
    m_senseManager->QueryCaptureManager()->FilterByStreamProfiles(m_profiles);
    return PXC_STATUS_NO_ERROR;
}
