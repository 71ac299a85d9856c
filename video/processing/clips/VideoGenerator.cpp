/*
 * Produces a short clip from one loop of a video file or, with an empty input path, of the cached
 * preview images. Generate may first run the extra slicer to fill the cache's frame list, then the
 * main slicer finds the clip's loop. Its completion starts a worker thread that rotates the loop,
 * decodes its frames into JPEGs of one size and encodes them into a temporary file, which finally
 * replaces the output. m_started spans all of this and is cleared just before the closing signal.
 */
#include "video/processing/clips/VideoGenerator.h"

#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimageqt/QtImageConversions.h"
#include "video/mediainfo/VideoMediaInfo.h"
#include "video/processing/clips/FastVideoDecoder.h"
#include "video/processing/clips/VideoFileEncoder.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUuid>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int64_t kBitRate = 5000000;
constexpr int kJpegQuality = 95;

VexaImgProc::ImageCacheSet& Caches()
{
    return VexaImgProc::GetImgProcLib()->Caches();
}

// A missing property yields {0, 0}. Callers test second > first, so a missing and an empty range
// are treated alike.
std::pair<int, int> FramesRange()
{
    const auto& properties = Caches().Properties();
    const auto found = properties.find(QStringLiteral("Frames"));
    if (found == properties.end())
        return {0, 0};
    return {found->second.first, found->second.second};
}

int PreviewFrameCount()
{
    auto preview = Caches().GetCache(VexaImgProc::PreviewImages);
    return preview ? int(preview->Count()) : 0;
}

// Beside the output, keeping its suffix so the container still follows it.
QString TemporaryNameFor(const QString& outputPath)
{
    // For "turn.v2.mp4" this gives a name like ".turn.v2-1a2b3c4d.mp4" in the same folder, so the
    // final rename stays within one folder.
    const QFileInfo info(outputPath);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    return info.dir().filePath(QStringLiteral(".") + info.completeBaseName() + QStringLiteral("-")
                               + QUuid::createUuid().toString(QUuid::Id128).left(8) + suffix);
}

QImage ToImage(const cv::Mat& bgr)
{
    cv::Mat rgb;
    if (bgr.channels() == 1)
        cv::cvtColor(bgr, rgb, cv::COLOR_GRAY2RGB);
    else if (bgr.channels() == 4)
        cv::cvtColor(bgr, rgb, cv::COLOR_BGRA2RGB);
    else
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    // The QImage constructor only wraps the matrix's memory, which is freed on return; copy()
    // gives the result pixels of its own. The step is passed because matrix rows need not follow
    // QImage's own padding.
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

// The pipeline's output stage at the clip's own size, so it only lays the
// logo over frames that already fill the canvas. Empty when the logo
// resource is missing: the clip is then written without it.
std::shared_ptr<vexaprocess::OutputActionImp> LogoStageFor(const QSize& size)
{
    auto logo = LoadLogoImage();
    if (!logo)
        return nullptr;
    return vexaprocess::CreateOutputAction(BuildOutputStageJson(size.width(), size.height(), true, true, true),
                                           vexaprocess::BackgroundColor{{0, 0, 0, 255}}, std::move(logo));
}

// If any conversion or the stage itself yields nothing, the frame comes back unchanged, so a logo
// that cannot be drawn does not fail the clip.
QImage WithLogo(vexaprocess::OutputActionImp& stage, const QImage& rgb)
{
    const auto source = vimage::opencv::FromQImage(rgb);
    const auto drawn = source ? stage.Apply(source.get()) : nullptr;
    const QImage result = drawn ? vimage::opencv::ToQImageRGB888(drawn) : QImage();
    return result.isNull() ? rgb : result;
}

} // namespace

VideoGenerator::VideoGenerator()
{
    // The slicers emit from their worker threads, so these automatic connections are queued: the
    // slots run in this object's thread and need its event loop running.
    connect(&m_mainSlicer, &VideoSlicer::LoopDetectComplete, this, &VideoGenerator::OnLoopDetectComplete);
    connect(&m_mainSlicer, &VideoSlicer::LoopDetectFailed, this, &VideoGenerator::OnLoopDetectFailed);
    connect(&m_extraSlicer, &VideoSlicer::LoopDetectComplete, this, &VideoGenerator::OnExtraLoopDetectComplete);
    connect(&m_extraSlicer, &VideoSlicer::LoopDetectFailed, this, &VideoGenerator::OnExtraLoopDetectFailed);
    qRegisterMetaType<std::vector<QByteArray>>("StdVectorQByteArray");
}

VideoGenerator::~VideoGenerator()
{
    // The worker uses this object's members, and destroying a joinable std::thread would end the
    // program.
    if (m_worker.joinable())
        m_worker.join();
}

float VideoGenerator::TargetFrameRate() const
{
    if (m_target == Facebook)
        return Settings::FacebookVideo().Fps;
    if (m_target == Instagram)
        return Settings::InstagramVideo().Fps;
    return 30.0f;
}

void VideoGenerator::Generate(const QString& inputPath, float durationSeconds, bool flag)
{
    Generate(inputPath, QString(), durationSeconds, flag);
}

void VideoGenerator::Generate(const QString& inputPath, const QString& outputPath, float durationSeconds, bool flag)
{
    // Only the new request is refused; the paths and state of the running job are left alone.
    if (m_started) {
        emit SignalFailed(TranslatorError::Tr(QStringLiteral("Video generator has already started")));
        return;
    }
    m_inputPath = inputPath;
    m_outputPath = outputPath;
    if (m_outputPath.isEmpty()) {
        // The Facebook form names no file: the clip goes to scratch space.
        const QString folder = m_temporaryFolder.isEmpty() ? DataPaths::TempDir() : m_temporaryFolder;
        QDir().mkpath(folder);
        m_outputPath = QDir(folder).filePath(
            QStringLiteral("clip-%1.mp4").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)));
    }
    // Set before detection starts, because StartDetection can fail at once and clear it. Set
    // afterwards, it would stay true and block every later job.
    m_started = true;
    m_flag = flag;
    StartDetection(durationSeconds);
}

void VideoGenerator::StartDetection(float durationSeconds)
{
    // The fraction is cut off: 30 frames per second for 2.55 seconds gives 76 frames, not 76.5.
    m_frameCount = int(TargetFrameRate() * durationSeconds);
    // The extra pass only serves to fill the cache's frame list, so it is skipped when the list
    // exists or the input file does not. An empty input path counts as a file that does not exist.
    if (!Caches().FrameList().empty() || !m_extraSlicer.SetVideoPath(m_inputPath)) {
        StartMainDetection();
        return;
    }
    const auto range = FramesRange();
    const int previewCount = PreviewFrameCount();
    // A stored range is used as it is, with loop search off; without one, -1 for both ends goes
    // with loop search on.
    if (range.second > range.first)
        m_extraSlicer.StartLoopDetection(previewCount, range.first, range.second, false);
    else
        m_extraSlicer.StartLoopDetection(previewCount, -1, -1, true);
}

void VideoGenerator::OnExtraLoopDetectComplete()
{
    // Read before Stop, which resets the detector that holds these numbers. The stored list is
    // what AlignLoopStart later uses to find the source frame of the first displayed picture.
    const std::vector<int> loop = m_extraSlicer.GetLoopFrames();
    Caches().SetFrameList(std::vector<int32_t>(loop.begin(), loop.end()));
    m_extraSlicer.Stop();
    StartMainDetection();
}

void VideoGenerator::OnExtraLoopDetectFailed()
{
    // Not fatal: the job goes on without storing a frame list, and AlignLoopStart leaves the loop
    // as it is when that list is empty.
    m_extraSlicer.Stop();
    StartMainDetection();
}

void VideoGenerator::StartMainDetection()
{
    if (!m_inputPath.isEmpty() && !m_mainSlicer.SetVideoPath(m_inputPath)) {
        OnLoopDetectFailed(TranslatorError::Tr(QStringLiteral("#CantOpenVideoForSlicing")));
        return;
    }
    // Passes the opposite turn: a current rotation of 90 gives 270. For 0 this is 360, which
    // SetRotation reduces to 0. It must precede the start, which hands the rotation to the
    // detector.
    m_mainSlicer.SetRotation(360 - VexaImgProc::GetImgProcLib()->GetTransform().Current().rotation);
    // A stored range wins. Without one, preview images are taken from 0 up to their count, and a
    // file is searched for its loop.
    const auto range = FramesRange();
    if (range.second > range.first)
        m_mainSlicer.StartLoopDetection(m_frameCount, range.first, range.second, false);
    else if (m_inputPath.isEmpty())
        m_mainSlicer.StartLoopDetection(m_frameCount, 0, PreviewFrameCount(), false);
    else
        m_mainSlicer.StartLoopDetection(m_frameCount, -1, -1, true);
}

void VideoGenerator::OnLoopDetectFailed(QString message)
{
    // Cleared before the signal, so that a receiver may start the next job from its handler
    // without being refused.
    m_started = false;
    emit SignalFailed(TranslatorError::Tr(QStringLiteral("Loop detection error:\n")) + message);
}

void VideoGenerator::OnLoopDetectComplete()
{
    // Assigning to a std::thread that is still joinable ends the program, so the previous job's
    // thread is joined first.
    if (m_worker.joinable())
        m_worker.join();
    // Copied before the worker starts, since its first step, Stop, resets the detector the numbers
    // come from.
    const std::vector<int> loop = m_mainSlicer.GetLoopFrames();
    m_worker = std::thread([this, loop] {
        m_mainSlicer.Stop();
        MakeClip(loop);
    });
}

void VideoGenerator::Fail(const QString& message)
{
    m_started = false;
    emit SignalFailed(message);
}

// Runs on the worker thread, so the signals of Fail and WriteClip are emitted from there. An empty
// loop is reported like a file that cannot be decoded; a metadata error, if there is one, is added
// on a second line.
void VideoGenerator::MakeClip(std::vector<int> loop)
{
    AlignLoopStart(loop);
    m_clipFrames = loop;
    std::vector<QByteArray> frames;
    QSize size;
    QString damage;
    if (loop.empty() || !DecodeLoop(loop, frames, size, damage)) {
        const QString message = TranslatorError::Tr(QStringLiteral("#CantOpenVideoForSlicing"));
        Fail(damage.isEmpty() ? message : message + QLatin1Char('\n') + damage);
        return;
    }
    WriteClip(size, frames);
}

// Brings all frames to one size: the file's display size if known, otherwise that of the first
// decoded frame. The first frame that cannot be had ends the whole loop with false, and frames
// already collected stay in the vector.
bool VideoGenerator::DecodeLoop(const std::vector<int>& loop, std::vector<QByteArray>& frames, QSize& size,
                                QString& damage) const
{
    QSize display;
    vvideo::FastVideoDecoder decoder;
    if (!m_inputPath.isEmpty()) {
        const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(m_inputPath);
        // A file whose metadata could not be read within bounds is damaged:
        // its frames are not trusted to the decoder either.
        if (!info.error.isEmpty()) {
            LogHub::Log(info.error, false);
            damage = info.error;
            return false;
        }
        if (info.displayWidth > 0 && info.displayHeight > 0)
            display = QSize(info.displayWidth, info.displayHeight);
        if (!decoder.Open(m_inputPath))
            return false;
    }
    auto preview = Caches().GetCache(VexaImgProc::PreviewImages);
    std::shared_ptr<vexaprocess::OutputActionImp> logoStage;
    for (const int n : loop) {
        QImage image;
        if (!m_inputPath.isEmpty()) {
            // Reading on is much cheaper than a seek for the next frame.
            const bool next = n == decoder.currentFrame + 1 && decoder.ReadNext() && decoder.currentFrame == n;
            // Three cases: the following frame is read on, a frame that is already current is
            // reused, any other is sought. For 40, 41, 41, 10 with frame 0 current this means
            // seek, read, reuse, seek. If reading on lands on another number, the seek corrects
            // it.
            if (!next && decoder.currentFrame != n && !decoder.SeekFrame(n))
                return false;
            image = decoder.GetImage().convertToFormat(QImage::Format_RGB888);
        } else {
            cv::Mat frame;
            if (!preview || !preview->GetImage(n, frame) || frame.empty())
                return false;
            image = ToImage(frame);
        }
        if (size.isEmpty())
            size = display.isValid() ? display : image.size();
        // The aspect ratio is ignored on purpose of the display size: frames stored as 1440x1080
        // but shown at 1920x1080 are stretched to the shown shape.
        if (image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (m_flag) {
            // Created here because the stage needs the clip's size, which is known only once the
            // first frame has been decoded. It is then kept for the remaining frames.
            if (!logoStage)
                logoStage = LogoStageFor(size);
            if (logoStage)
                image = WithLogo(*logoStage, image.convertToFormat(QImage::Format_RGB888));
        }
        // Frames are held compressed because the whole loop is in memory at once: 300 raw RGB
        // frames of 1920x1080 would take about 1.9 GB.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPG", kJpegQuality))
            return false;
        frames.push_back(jpeg);
    }
    return true;
}

// Encodes into a temporary file and swaps it in only when it is complete, so a failed encoding
// leaves an older clip at the output path untouched. Each failure after the path check goes
// through Fail once and returns at once.
bool VideoGenerator::WriteFrames(QSize frameSize, const std::vector<QByteArray>& frames, QString& writtenPath)
{
    if (m_outputPath.isEmpty())
        return false;
    // A container without a single frame is no clip, however many bytes.
    if (frames.empty()) {
        Fail(TranslatorError::Tr(QStringLiteral("Can't save video")));
        return false;
    }
    const QString temporary = TemporaryNameFor(m_outputPath);
    bool finished = false;
    {
        vvideo::VideoFileEncoder encoder(QFile::encodeName(temporary).toStdString());
        if (!encoder.IsOpen()) {
            Fail(TranslatorError::Tr(QStringLiteral("Video writer can't open path: "))
                 + QString::fromStdString(encoder.ErrorText()));
            return false;
        }
        // MPEG-4 is chosen, so the bit rate applies and InitVideo passes over the two H.264
        // options. The frame rate is cut to a whole number, and a rate below 1 becomes 0, which
        // InitVideo refuses. The outcome is read through IsReady.
        encoder.InitVideo(vvideo::VideoFileEncoder::Mpeg4, frameSize.width(), frameSize.height(),
                          int(TargetFrameRate()), kBitRate, {{"preset", "veryslow"}, {"crf", "20"}});
        if (!encoder.IsReady()) {
            // The text is fetched before Finish, because closing the file overwrites the encoder's
            // last result. The file is removed only after it has been closed.
            const QString message = TranslatorError::Tr(QStringLiteral("Can't initialize video writer:\n"))
                                    + QString::fromStdString(encoder.ErrorText());
            encoder.Finish();
            QFile::remove(temporary);
            Fail(message);
            return false;
        }
        const size_t count = frames.size();
        for (size_t i = 0; i < count; ++i) {
            LogHub::Progress(float(i + 1) / float(count), "#VideoFramesWriting");
            QImage image = QImage::fromData(frames[i], "JPG");
            if (image.format() != QImage::Format_RGB888)
                image = image.convertToFormat(QImage::Format_RGB888);
            // The encoder takes rows of exactly three bytes a pixel.
            std::vector<uint8_t> pixels;
            // A JPEG that does not decode or has another size leaves the pixels empty, which the
            // check below treats as a failed write. Rows are copied singly because QImage pads
            // them to four bytes: 101 pixels are 303 bytes in a row of 304.
            if (!image.isNull() && image.size() == frameSize) {
                pixels.resize(size_t(image.width()) * image.height() * 3);
                for (int row = 0; row < image.height(); ++row)
                    std::copy_n(image.constScanLine(row), size_t(image.width()) * 3,
                                pixels.data() + size_t(row) * image.width() * 3);
            }
            if (pixels.empty() || !encoder.WriteFrame(pixels.data(), int64_t(i))) {
                const std::string error = encoder.ErrorText();
                QString message = TranslatorError::Tr(QStringLiteral("Writing frames failed"));
                if (!error.empty())
                    message += QStringLiteral("\n") + QString::fromStdString(error);
                if (!encoder.Finish())
                    LogHub::Log(QStringLiteral("Closing generated file failed: ")
                                    + QString::fromStdString(encoder.ErrorText()), false);
                QFile::remove(temporary);
                Fail(message);
                return false;
            }
        }
        finished = encoder.Finish();
        // A file whose trailer was never written plays nowhere: it is not
        // handed on to the upload.
        if (!finished) {
            const QString error = QString::fromStdString(encoder.ErrorText());
            LogHub::Log(QStringLiteral("Closing generated file failed: ") + error, false);
            QFile::remove(temporary);
            QString message = TranslatorError::Tr(QStringLiteral("Can't save video"));
            if (!error.isEmpty())
                message += QStringLiteral("\n") + error;
            Fail(message);
            return false;
        }
    }
    const QFileInfo written(temporary);
    // The order matters: the old output is removed only once the new file is known to have
    // content, and it must be gone before the rename, since QFile::rename does not overwrite.
    if (!written.exists() || written.size() == 0 || (QFile::exists(m_outputPath) && !QFile::remove(m_outputPath))
        || !QFile::rename(temporary, m_outputPath)) {
        QFile::remove(temporary);
        Fail(TranslatorError::Tr(QStringLiteral("Can't save video")));
        return false;
    }
    writtenPath = m_outputPath;
    return true;
}

void VideoGenerator::WriteClip(QSize frameSize, const std::vector<QByteArray>& frames)
{
    QString path;
    // WriteFrames has already reported its failure, so a second signal here would break the rule
    // of one per job.
    if (!WriteFrames(frameSize, frames, path))
        return;
    m_started = false;
    emit SignalFinished(path);
}

// The first entry of the display order is an index into the frame list, which gives the source
// frame to start from. With entry 2 in the list 10, 20, 30 the target is 30; the loop 5, 18, 31,
// 44 is nearest at 31 and becomes 31, 44, 5, 18. On a tie the earlier position wins. Without a
// usable entry the loop stays unchanged.
void VideoGenerator::AlignLoopStart(std::vector<int>& loop) const
{
    const std::vector<int32_t>& order = Caches().GetFramesOrder();
    if (order.empty() || loop.empty())
        return;
    const std::vector<int32_t>& sources = Caches().FrameList();
    const int entry = order.front();
    if (sources.empty() || entry < 0 || size_t(entry) >= sources.size())
        return;
    const int target = sources[size_t(entry)];
    size_t best = 0;
    for (size_t k = 1; k < loop.size(); ++k)
        if (std::abs(loop[k] - target) < std::abs(loop[best] - target))
            best = k;
    std::rotate(loop.begin(), loop.begin() + long(best), loop.end());
}
