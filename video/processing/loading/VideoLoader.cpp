#include "video/processing/loading/VideoLoader.h"

#include "video/converter/VideoFrameConverter.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"

#include <thread>
#include <utility>

namespace revidovuz {

namespace {

// Opening fills 0..0.9 of the job, the colour table the rest.
constexpr double kOpeningShare = 0.9;

LUTGenerationParams TableRequest(const vvideo::ColorDescription& colour, const std::string& folder)
{
    LUTGenerationParams params;
    params.primaries = colour.primaries;
    params.transfer = colour.transfer;
    params.matrix = colour.matrix;
    params.range = colour.range;
    params.curveMode = colour.exactTransfer;
    params.folder = folder;
    params.decode = true;
    return params;
}

} // namespace

vvideo::SharedVideoFrameConverter MakeConverterForTable(vvideo::SharedVideoInfo info,
                                                        std::shared_ptr<vexaprocess::LUTWrap> table)
{
    if (!table || table->data.size() != vvideo::kFrameTableBytes)
        return {};
    // The table is moved into the converter when no one else holds it, so
    // its 48 MiB are not copied on every load.
    std::vector<uint8_t> bytes;
    if (table.use_count() == 1)
        bytes = std::move(table->data);
    else
        bytes = table->data;
    return vvideo::CreateFrameConverter(std::move(info), std::move(bytes));
}

VideoLoader::VideoLoader(IVideoLoaderDelegate* delegate, VideoFactory factory)
    : m_delegate(delegate)
    , m_opener(std::make_unique<VideoOpener>(this, std::move(factory)))
    , m_lutGenerator(std::make_unique<LUTGenerator>(this))
{
}

VideoLoader::~VideoLoader()
{
    {
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_ended.wait(lock, [this] { return m_activeLoads == 0; });
    }
    m_lutGenerator.reset();
    m_opener.reset();
}

VideoLoadingResult VideoLoader::Load(const VideoLoadingParams& params)
{
    ++m_activeLoads;
    return RunLoad(params);
}

void VideoLoader::LoadAsync(const VideoLoadingParams& params)
{
    ++m_activeLoads;
    try {
        std::thread([this, params] { RunLoad(params); }).detach();
    } catch (...) {
        EndLoad();
        throw;
    }
}

VideoLoadingResult VideoLoader::RunLoad(const VideoLoadingParams& params)
{
    VideoLoadingResult result;
    {
        std::lock_guard<std::mutex> load(m_loadMutex);
        vvideo::SharedVideo video = m_opener->Open(params.tempFolder, params.stream);
        const vvideo::SharedVideoInfo info = video ? video->GetInfo() : nullptr;
        if (info && info->IsValid()) {
            m_tableProgress = -1;
            std::shared_ptr<vexaprocess::LUTWrap> table =
                m_lutGenerator->Generate(TableRequest(info->GetColorDescription(), params.lutFolder));
            // A table read from its file reports no progress of its own: the
            // bar is completed here so that it does not stop at nine tenths.
            if (table && m_tableProgress < 1.0)
                OnLUTProgress(1.0);
            result.converter = MakeConverterForTable(info, std::move(table));
            result.video = std::move(video);
        }
        result.error = m_lastStatus;
        if (m_delegate)
            m_delegate->OnVideoLoadingComplete(result);
    }
    EndLoad();
    return result;
}

void VideoLoader::EndLoad()
{
    // Under the mutex the destructor waits with, so it cannot miss the end.
    std::lock_guard<std::mutex> lock(m_waitMutex);
    --m_activeLoads;
    m_ended.notify_all();
}

void VideoLoader::OnOpeningProgress(double fraction)
{
    if (m_delegate)
        m_delegate->OnVideoLoadingProgress(fraction * kOpeningShare);
}

void VideoLoader::OnOpeningStatus(int status)
{
    m_lastStatus = status;
}

void VideoLoader::OnLUTProgress(double fraction)
{
    m_tableProgress = fraction;
    if (m_delegate)
        m_delegate->OnVideoLoadingProgress(fraction / 10 + kOpeningShare);
}

void VideoLoader::OnLUTGenerated(std::shared_ptr<vexaprocess::LUTWrap> /*table*/) {}

} // namespace revidovuz
