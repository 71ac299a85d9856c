#include "formats/session/photo/OrbPhoto3DSession.h"

#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Module/Cloud/Common/PreviewGenerator/PreviewGenerator.h"
#include "Module/Filtering/View3DHelpers/EngineImageArrays.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/TempFileCopy.h"
#include "formats/session/photo/PhotoVideo.h"
#include "formats/vxm/IVXMContainerMaker.h"
#include "formats/vxmutils/Parameters.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "video/arrays/VideoCut.h"

#include <nlohmann/json.hpp>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace orbsession {

namespace {

constexpr int kThumbnailSize = 512;
constexpr double kStaticViewTime = 10.0;
constexpr double kSecondsPerFrame = 0.25;

std::shared_ptr<VexaImgProc::ImgProcLib> Engine()
{
    return VexaImgProc::GetImgProcLib();
}

// The frame as the player shows it, crop, turn, flips, strokes and colour
// edits applied, at most the thumbnail's size; an empty matrix where the
// processing gives none.
cv::Mat EditedFrame(const std::shared_ptr<VexaImgProc::ImgProcLib>& engine, int captureIndex)
{
    const auto array =
        PreviewGenerator(engine, nullptr, 0).MakeModifiedArray(ComputeFitScale(*engine, 0, kThumbnailSize));
    const auto image = array ? array->GetImage(static_cast<size_t>(captureIndex)) : nullptr;
    cv::Mat frame = image ? vimage::opencv::CopyToMat(image.get()) : cv::Mat();
    if (frame.type() == CV_8UC4)
        cv::cvtColor(frame, frame, cv::COLOR_BGRA2BGR);
    return frame.type() == CV_8UC3 ? frame : cv::Mat();
}

void Report(const Progress& progress, double fraction)
{
    if (progress)
        progress(fraction);
}

std::vector<int32_t> ToInt32(const std::vector<int>& order)
{
    return std::vector<int32_t>(order.begin(), order.end());
}

// The cache's frames in capture order, encoded into a fresh image container.
std::shared_ptr<vimage::IImageContainer> ContainerOverCache(int type, const char* format)
{
    const auto cache = Engine()->Caches().GetCache(type);
    if (!cache || cache->Count() <= 0)
        return {};
    auto stream = vstreams::OpenStdMemoryStream();
    auto builder = vimage::CreateImageContainerBuilder(vimage::CreateEncoder(format, {}), stream);
    if (!builder)
        return {};
    for (int i = 0; i < cache->Count(); ++i) {
        cv::Mat frame;
        if (!cache->GetImageByOriginalIndex(i, frame) || !builder->Add(vimage::opencv::MakeImage(frame.clone())))
            return {};
    }
    return builder->Finish();
}

bool LoadCacheFrom(int type, vimage::IImageArray& images, const std::vector<int>& order)
{
    auto& caches = Engine()->Caches();
    for (size_t i = 0; i < images.Count(); ++i) {
        const auto image = images.GetImage(i);
        if (!image || !caches.AddFrameTo(type, vimage::opencv::ToMat(image.get())))
            return false;
    }
    return caches.SetDisplayOrder(type, order);
}

// Any image container besides the thumbnail and the mask sets means a
// photo set; a video session with masks holds none.
bool HoldsPhotos(vexaformat::IVXMContainer& container)
{
    for (const std::string& name : container.GetImageContainerNames()) {
        if (name != "thumbnail" && name != "usermask" && name != "sourcemask")
            return true;
    }
    return false;
}

} // namespace

OrbPhoto3DSession::OrbPhoto3DSession()
{
    saved = false;
}

void OrbPhoto3DSession::SetARSessionData(const ARSessionData& data)
{
    m_arSessionData = data;
    m_hasARSessionData = true;
}

void OrbPhoto3DSession::ResetARSessionData()
{
    m_arSessionData = ARSessionData();
    m_hasARSessionData = false;
}

std::shared_ptr<vimage::IImageArray> OrbPhoto3DSession::GetUserMaskImages() const
{
    return m_userMasks ? m_userMasks->GetImages() : nullptr;
}

std::shared_ptr<vimage::IImageArray> OrbPhoto3DSession::GetSourceMaskImages() const
{
    return m_sourceMasks ? m_sourceMasks->GetImages() : nullptr;
}

void OrbPhoto3DSession::ApplyBackgroundColor(const Rgba& color)
{
    Engine()->SetAdjustmentColor(color[0], color[1], color[2], color[3]);
}

uint32_t OrbPhoto3DSession::PackedBackgroundColor() const
{
    return static_cast<uint32_t>(m_backgroundFillColor[0]) | (static_cast<uint32_t>(m_backgroundFillColor[1]) << 8)
        | (static_cast<uint32_t>(m_backgroundFillColor[2]) << 16)
        | (static_cast<uint32_t>(m_backgroundFillColor[3]) << 24);
}

std::shared_ptr<vstreams::IFileStream> OrbPhoto3DSession::GetVideo(size_t index) const
{
    return index < m_videos.size() ? m_videos[index] : nullptr;
}

bool OrbPhoto3DSession::SetVideoSettings(std::vector<vexaformat::VideoFrameInfo> infos)
{
    if (infos.empty() || infos.size() != m_videos.size())
        return false;
    m_videoFrameInfos = std::move(infos);
    return true;
}

bool OrbPhoto3DSession::SetVideos(std::vector<std::shared_ptr<vstreams::IFileStream>> videos)
{
    if (videos.empty() || std::any_of(videos.begin(), videos.end(), [](const auto& video) { return !video; }))
        return false;
    m_videos = std::move(videos);
    return true;
}

void OrbPhoto3DSession::SetVideo(std::shared_ptr<vstreams::IFileStream> video)
{
    if (m_videos.empty()) {
        m_videos.emplace_back();
        m_videoFrameInfos.emplace_back();
    }
    m_videos.front() = std::move(video);
}

std::vector<int> OrbPhoto3DSession::GetFrameOrder() const
{
    const auto cache = Engine()->Caches().GetCache(VexaImgProc::PreviewImages);
    if (!cache || cache->Count() <= 0)
        return {};
    return Engine()->Caches().DisplayOrder(VexaImgProc::PreviewImages);
}

std::shared_ptr<vimage::IImageContainer> OrbPhoto3DSession::GetPreviewContainer() const
{
    // Preview frames are stored losslessly: the raw layout would put the
    // builder's header inside the entries.
    return ContainerOverCache(VexaImgProc::PreviewImages, "png");
}

std::shared_ptr<vimage::IImageContainer> OrbPhoto3DSession::GetCompressedContainer() const
{
    return ContainerOverCache(VexaImgProc::CompressedImages, "jpg");
}

double OrbPhoto3DSession::GetViewTime() const
{
    if (m_isStaticObject || m_videos.empty() || !m_tempFolder)
        return kStaticViewTime;
    const int frames = GetCacheFrameCount(*Engine());
    if (frames == 0 || m_videos.size() != m_videoFrameInfos.size())
        return kStaticViewTime;
    double seconds = 0.0;
    for (size_t i = 0; i < m_videos.size(); ++i) {
        const vexaformat::VideoFrameInfo& range = m_videoFrameInfos[i];
        const double length
            = vvideo::GetCutDuration(m_videos[i], {range.firstFrameIndex, range.lastFrameIndex, range.framesOrder});
        if (length < 0.0)
            return kStaticViewTime;
        seconds += length;
    }
    return std::min(frames * kSecondsPerFrame, seconds);
}

void OrbPhoto3DSession::RecomputeViewParams()
{
    const double viewTime = GetViewTime();
    m_viewParams.viewTime = viewTime;
    m_viewParams.viewTimeTenth = viewTime / 10.0;
    m_viewParams.reserved = 0;
    m_viewParams.startFrame = GetStartFrameIndex(*Engine());
    m_arMasked = m_hasARSessionData && m_userMasks;
}

void OrbPhoto3DSession::UpdateStartViewFrame()
{
    m_viewParams.startFrame = GetStartFrameIndex(*Engine());
}

std::shared_ptr<vimage::IImage> OrbPhoto3DSession::MakeThumbnail() const
{
    const auto engine = Engine();
    if (engine->IsFullfilled()) {
        // The frame the view opens on: the first of the display order as an
        // original index. The start frame index counts from the end when the
        // order runs backwards, which names another frame here.
        const std::vector<int32_t> order = engine->Caches().GetFramesOrder();
        const int start = order.empty() ? -1 : order.front();
        const auto cache = engine->Caches().GetCache(VexaImgProc::UncompressedImages);
        if (start < 0 || !cache)
            return {};
        // The tile shows what the user saw in the player. The edited array
        // is addressed as the player addresses it, by the start frame index.
        cv::Mat frame = EditedFrame(engine, GetStartFrameIndex(*engine));
        if (frame.empty() && (!cache->GetImageByOriginalIndex(start, frame) || frame.empty()))
            return {};
        const double scale = std::min(1.0, static_cast<double>(kThumbnailSize) / std::max(frame.cols, frame.rows));
        cv::Mat fitted = frame;
        if (scale < 1.0)
            cv::resize(frame, fitted, cv::Size(std::max(1, static_cast<int>(frame.cols * scale)),
                                               std::max(1, static_cast<int>(frame.rows * scale))),
                       0, 0, cv::INTER_AREA);
        cv::Mat argb;
        cv::cvtColor(fitted, argb, cv::COLOR_BGR2BGRA);
        return vimage::opencv::MakeImage(argb);
    }
    if (!m_videos.empty() && m_videos.front()) {
        m_videos.front()->Seek(0);
        return VideoThumbnail(m_videos.front());
    }
    return {};
}

std::shared_ptr<vimage::IImage> OrbPhoto3DSession::VideoThumbnail(const std::shared_ptr<vstreams::IStream>& video) const
{
    if (!m_tempFolder)
        return {};
    return video::Thumbnail(video, *m_tempFolder, DataPaths::LookUpTables());
}

void OrbPhoto3DSession::Reset()
{
    m_cropAspectRatio = 0;
    ResetARSessionData();
    m_isStaticObject = true;
    m_imagesSaved = false;
    m_videos.clear();
    m_videoFrameInfos.clear();
    m_container.reset();
    const auto engine = Engine();
    engine->Caches().CloseAll();
    for (int type : {VexaImgProc::PreviewImages, VexaImgProc::CompressedImages, VexaImgProc::UncompressedImages})
        engine->Caches().SetDisplayOrder(type, {});
    engine->ClearState();
    ICurrentSession::Reset();
}

void OrbPhoto3DSession::ReleaseMedia()
{
    m_videos.clear();
    m_videoFrameInfos.clear();
    m_userMasks.reset();
    m_sourceMasks.reset();
    m_container.reset();
    m_tempFolder.reset();
}

int OrbPhoto3DSession::LoadSession(const std::string& path, const Progress& progress)
{
    Reset();
    if (path.empty())
        return kSessionLoadFailed;
    auto container = vexaformat::OpenVXMContainer(path);
    if (!container)
        return kSessionLoadFailed;
    const int status = LoadFromContainer(container, progress);
    if (status == kSessionLoaded)
        m_container = std::move(container);
    return status;
}

bool OrbPhoto3DSession::ReadVideos(vexaformat::IVXMContainer& container)
{
    for (size_t i = 0; i < container.GetVideoCount(); ++i) {
        auto video = container.GetVideo(i);
        if (!video)
            return false;
        m_videos.push_back(std::move(video));
        m_videoFrameInfos.push_back(container.GetVideoFrameInfo(i));
    }
    return true;
}

bool OrbPhoto3DSession::LoadImages(vexaformat::IVXMContainer& container, const Progress& progress)
{
    Report(progress, 0.0);
    const auto storedOrder = container.GetFrameOrder();
    const auto preview = container.GetImages("preview");
    const auto compressed = container.GetImages("compressed");
    if (storedOrder.empty() || !preview || !compressed)
        return false;
    std::vector<int> order;
    for (int64_t index : storedOrder) {
        if (index < 0 || index > INT32_MAX)
            return false;
        order.push_back(static_cast<int>(index));
    }
    auto& caches = Engine()->Caches();
    if (!caches.ReopenCaches() || !LoadCacheFrom(VexaImgProc::PreviewImages, *preview, order)
        || !LoadCacheFrom(VexaImgProc::CompressedImages, *compressed, order))
        return false;
    const auto source = caches.GetCache(VexaImgProc::CompressedImages);
    const int count = static_cast<int>(order.size());
    for (int i = 0; i < count; ++i) {
        cv::Mat frame;
        if (!source->GetImage(i, frame) || !caches.AddFrameTo(VexaImgProc::UncompressedImages, frame))
            return false;
        Report(progress, static_cast<double>(i) / count);
    }
    // Cache 2 holds the frames in cache 1's display order.
    std::vector<int> identity(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        identity[static_cast<size_t>(i)] = i;
    const auto decoded = caches.GetCache(VexaImgProc::UncompressedImages);
    return decoded && decoded->Count() == source->Count() && caches.SetDisplayOrder(VexaImgProc::UncompressedImages, identity);
}

void OrbPhoto3DSession::ReadMasks(vexaformat::IVXMContainer& container)
{
    m_userMasks = container.GetImageContainer("usermask");
    m_sourceMasks = container.GetImageContainer("sourcemask");
}

int OrbPhoto3DSession::LoadFromContainer(const std::shared_ptr<vexaformat::IVXMContainer>& container,
                                         const Progress& progress)
{
    Reset();
    if (!container || !m_tempFolder)
        return kSessionLoadFailed;
    const auto info = nlohmann::json::parse(container->GetInfo(), nullptr, false);
    if (!info.is_object())
        return kSessionLoadFailed;
    const auto type = info.find("type");
    if (type == info.end() || !type->is_string() || type->get<std::string>() != "3DView")
        return kSessionLoadFailed;
    if (!ReadVideos(*container)) {
        Reset();
        return kSessionLoadedInPart;
    }
    if (HoldsPhotos(*container)) {
        if (!ApplyContainerSettings(container) || !LoadImages(*container, progress)) {
            Reset();
            return kSessionLoadFailed;
        }
        m_imagesSaved = true;
        Engine()->SetFullfilled(true);
    }
    LogHub::Log(QStringLiteral("LoadSession | %1").arg(QString::fromStdString(container->GetPath())), false);
    const auto skuValue = info.find("sku");
    sku = skuValue != info.end() && skuValue->is_string() ? QString::fromStdString(skuValue->get<std::string>())
                                                          : QString();
    if (sku.isEmpty())
        LogHub::Log(QStringLiteral("LoadSession | Warning: SKU is skipped"), false);
    const auto isStatic = info.find("isstaticobject");
    m_isStaticObject = isStatic != info.end() && isStatic->is_boolean() && isStatic->get<bool>();
    ResetARSessionData();
    // Stored attributes that do not read (none stored, or a value of the
    // wrong type) leave the session without AR data rather than failing
    // the open.
    m_hasARSessionData = ReadARSessionDataText(m_arSessionData, container->GetArModelAttributes());
    if (!m_hasARSessionData)
        m_arSessionData = ARSessionData();
    ReadMasks(*container);
    const uint32_t colour = container->GetBackgroundFillColor();
    m_backgroundFillColor = {{static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
                              static_cast<uint8_t>((colour >> 16) & 0xFF), static_cast<uint8_t>((colour >> 24) & 0xFF)}};
    RecomputeViewParams();
    return kSessionLoaded;
}

bool OrbPhoto3DSession::ApplyContainerSettings(const std::shared_ptr<vexaformat::IVXMContainer>& container)
{
    m_cropAspectRatio = 0;
    if (!container)
        return false;
    const std::string parameters = container->GetParameters();
    const auto parsed = nlohmann::json::parse(parameters, nullptr, false);
    if (parsed.is_object() && parsed.contains("cropaspectratio"))
        m_cropAspectRatio = 1;
    return Engine()->ApplyParameters(parameters, container->GetCanvas());
}

std::shared_ptr<vimage::IImageContainer>
OrbPhoto3DSession::CopyMasks(const std::shared_ptr<vimage::IImageContainer>& data,
                             const std::vector<vimage::ImageContainerEntry>& entries) const
{
    if (!data || !m_tempFolder)
        return {};
    auto copy = vstreams::CopyToTempFile(*m_tempFolder, data->GetStream(), "temp");
    if (!copy)
        return {};
    return vimage::CreateImageContainerFromEntries(copy, entries);
}

bool OrbPhoto3DSession::SaveAsSession(const std::string& path, const Progress& progress)
{
    if (path.empty())
        return false;
    auto maker = vexaformat::CreateVXMContainerMaker(path);
    if (!maker || !maker->SetThumbnail(MakeThumbnail()))
        return false;
    const bool hadVideos = !m_videos.empty();
    if (hadVideos) {
        if (m_videoFrameInfos.size() < m_videos.size())
            m_videoFrameInfos.resize(m_videos.size());
        for (size_t i = 0; i < m_videos.size(); ++i) {
            const auto& videoStream = m_videos[i];
            if (!videoStream)
                return false;
            const std::string codec = m_tempFolder ? video::CodecName(videoStream, *m_tempFolder) : std::string();
            videoStream->Seek(0);
            if (!maker->AddVideoRange(videoStream, codec, m_videoFrameInfos[i]))
                return false;
        }
    }
    const auto engine = Engine();
    if (engine->IsFullfilled()) {
        if (!maker->SetParametersText(BuildSessionParametersJson(*engine))
            || !maker->SetCanvas(engine->GetBrushStrokesJson()))
            return false;
        if (!engine->Caches().GetCache(VexaImgProc::PreviewImages))
            return false;
        if (!maker->AddContainer("preview", GetPreviewContainer())
            || !maker->AddContainer("compressed", GetCompressedContainer())
            || !maker->Set3DView(ToInt32(engine->Caches().DisplayOrder(VexaImgProc::PreviewImages))))
            return false;
        m_imagesSaved = true;
    }
    if (sku.isEmpty())
        LogHub::Log(QStringLiteral("OrbPhoto3DSession::SaveAsSession | Warning: SKU is empty"), false);
    maker->SetSku(sku.toStdString());
    maker->SetStaticObject(m_isStaticObject);
    if (m_hasARSessionData && !maker->SetArModelAttributes(WriteARSessionDataCbor(m_arSessionData)))
        return false;

    // Masks: a set that lives only in memory has no file; the held set is
    // then written from its own stream rather than dropping both.
    auto userMasks = m_userMasks;
    if (m_userMasks && m_sourceMasks) {
        const std::string userPath = vexaformat::GetSourceFilePath(m_userMasks);
        const std::string sourcePath = vexaformat::GetSourceFilePath(m_sourceMasks);
        if (!userPath.empty() && userPath == sourcePath)
            userMasks = CopyMasks(m_sourceMasks, m_userMasks->GetEntries());
    }
    if (userMasks)
        maker->AddContainer("usermask", userMasks);
    if (m_sourceMasks)
        maker->AddContainer("sourcemask", m_sourceMasks);
    maker->SetBackgroundFillColor(PackedBackgroundColor());

    if (!maker->Save(progress)) {
        LogHub::Log(QStringLiteral("OrbPhoto3DSession::SaveAsSession | Error vxmContainerMaker->Save( ) call !"), true);
        return false;
    }
    maker.reset();
    // The written file is what later saves read from; until it reopens the
    // session keeps its own media (a failed reopen must not lose them).
    auto reopened = vexaformat::OpenVXMContainer(path);
    if (!reopened)
        return false;
    m_videos.clear();
    m_videoFrameInfos.clear();
    m_userMasks.reset();
    m_sourceMasks.reset();
    m_container = reopened;
    if (hadVideos)
        ReadVideos(*m_container);
    ReadMasks(*m_container);
    return true;
}

bool OrbPhoto3DSession::SaveSession(const std::string& path, const Progress& progress)
{
    if (path.empty() || !m_container || m_container->GetPath() != path)
        return false;
    const auto engine = Engine();
    const bool fullfilled = engine->IsFullfilled();
    const bool imagesWereSaved = m_imagesSaved;
    std::vector<int> order;
    int32_t startFrame = 0;
    bool reverse = false;
    if (fullfilled) {
        order = GetFrameOrder();
        if (order.empty()) {
            LogHub::Log(QStringLiteral("OrbPhoto3DSession::SaveSession(): error OrbPhoto3DSession::GetImagesOrder( ) "
                                       "call. libImgProc->IsFullfilled( ) == true, but "
                                       "VexaImgProc::CacheType::PreviewImages array is empty !"),
                        true);
            return false;
        }
        startFrame = order.front();
        reverse = IsOrderReversed(ToInt32(order));
    }

    // A set read from an opened container is copied out for the update,
    // which rewrites that very file.
    const auto prepare = [this](const std::shared_ptr<vimage::IImageContainer>& set) {
        if (set && vexaformat::IsContainerEntrySource(set))
            return CopyMasks(set, set->GetEntries());
        return set;
    };
    auto userMasks = prepare(m_userMasks);
    auto sourceMasks = prepare(m_sourceMasks);
    if ((m_userMasks && !userMasks) || (m_sourceMasks && !sourceMasks))
        return false;
    if (userMasks && sourceMasks) {
        const std::string userPath = vexaformat::GetSourceFilePath(userMasks);
        const std::string sourcePath = vexaformat::GetSourceFilePath(sourceMasks);
        if (userPath.empty() || sourcePath.empty())
            return false;
        if (userPath == sourcePath)
            userMasks = CopyMasks(sourceMasks, userMasks->GetEntries());
    }
    if (sku.isEmpty())
        LogHub::Log(QStringLiteral("OrbPhoto3DSession::SaveSession | Warning: SKU is empty"), false);

    vexaformat::VXMContainerContent content;
    content.thumbnail = MakeThumbnail();
    if (!m_videos.empty())
        content.videoFrameInfos = m_videoFrameInfos;
    if (fullfilled) {
        content.parameters = BuildSessionParametersJson(*engine);
        content.canvas = engine->GetBrushStrokesJson();
    } else {
        // A video-based session: keep the container's own settings.
        content.parameters = m_container->GetParameters();
        if (content.parameters.empty())
            content.parameters = vexaformat::LoadBaseParameters();
        const std::string canvas = m_container->GetCanvas();
        content.canvas = canvas.empty() ? std::string("[]") : canvas;
    }
    content.sku = sku.toStdString();
    if (m_hasARSessionData)
        content.arModelAttributes = WriteARSessionDataCbor(m_arSessionData);
    content.userMasks = userMasks;
    content.sourceMasks = sourceMasks;
    content.startViewFrame = startFrame;
    content.reverse = reverse;
    if (fullfilled && !imagesWereSaved) {
        content.preview = GetPreviewContainer();
        content.compressed = GetCompressedContainer();
    }
    if (!fullfilled)
        LogHub::Log(QStringLiteral("OrbPhoto3DSession::SaveSession(): !libImgProc->IsFullfilled( ) ==> not "
                                   "completed VXM file !"),
                    false);

    // The session keeps its media until the update succeeded: a failed
    // update leaves it able to save again.
    if (!m_container->Update(content, progress))
        return false;
    const bool hadVideos = !m_videos.empty();
    m_videos.clear();
    m_videoFrameInfos.clear();
    m_userMasks.reset();
    m_sourceMasks.reset();
    if (hadVideos)
        ReadVideos(*m_container);
    ReadMasks(*m_container);
    if (fullfilled)
        m_imagesSaved = true;
    return true;
}

} // namespace orbsession
