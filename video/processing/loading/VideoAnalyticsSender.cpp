/*
 * Turns the outcome of a video import or processing run into one event for the error-report
 * client. Send has BuildTags and BuildExtra make two JSON objects from the same stream
 * information, writes them to the debug log, then picks level, location and message by outcome.
 * The tags hold short descriptive values, the extra object the sizes, lengths and the file's own
 * metadata. No state is kept between calls, and both builders accept missing stream information.
 */
#include "video/processing/loading/VideoAnalyticsSender.h"

#include "Sources/Utils/Raven/Raven.h"
#include "video/engine/IVideoInfo.h"

#include <QDebug>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <string>

namespace revidovuz {

namespace {

// Where the events say they come from; the lines are the service's own
// grouping keys for imports and for failures, kept as they always were.
const char* const kSourceFile = "video/processing/loading/VideoAnalyticsSender.cpp";
const char* const kFunction = "revidovuz::VideoAnalyticsSender::Send";
constexpr int kImportedLine = 69;
constexpr int kFailedLine = 88;
constexpr int kInfoLevel = 1;
constexpr int kWarningLevel = 2;

const QString kUnknown = QStringLiteral("orbq_unknown");

// The event names what the user's file holds (places, devices, titles):
// written only where debug output of this category is asked for
// ("revidovuz.video.analytics.debug=true"), never to a console by default.
Q_LOGGING_CATEGORY(lcVideoAnalytics, "revidovuz.video.analytics", QtInfoMsg)

// Trimmed and in lower case, so the service groups "H264 " with "h264".
QString Normalised(const std::string& text)
{
    // Emptiness is tested after trimming, so text of blanks alone also becomes the unknown marker.
    const QString normalised = QString::fromStdString(text).trimmed().toLower();
    return normalised.isEmpty() ? kUnknown : normalised;
}

// Unlike Normalised, this keeps case and blanks, so metadata is reported as the file has it.
QString OrUnknown(const std::string& text)
{
    return text.empty() ? kUnknown : QString::fromStdString(text);
}

} // namespace

QJsonObject VideoAnalyticsSender::BuildTags(const QString& fileExtension, bool batchMode,
                                            const vvideo::IVideoInfo* information)
{
    QJsonObject tags{{QStringLiteral("FileExtension"), fileExtension}, {QStringLiteral("BatchMode"), batchMode}};
    // Without stream information the event still carries the two tags that come from the caller.
    if (!information)
        return tags;
    const vvideo::IVideoInfo& info = *information;
    tags.insert(QStringLiteral("SourceWidth"), info.GetWidth());
    tags.insert(QStringLiteral("SourceHeight"), info.GetHeight());
    tags.insert(QStringLiteral("DisplayWidth"), info.GetDisplayWidth());
    tags.insert(QStringLiteral("DisplayHeight"), info.GetDisplayHeight());
    // True when either side differs: a 1440 x 1080 picture shown at 1920 x 1080 gives true
    // although the heights agree.
    tags.insert(QStringLiteral("DisplaySizeIsDifferent"),
                info.GetDisplayWidth() != info.GetWidth() || info.GetDisplayHeight() != info.GetHeight());
    tags.insert(QStringLiteral("Rotation"), info.GetRotationAngle());
    tags.insert(QStringLiteral("ColorString"), Normalised(info.GetColorDescriptionString()));
    tags.insert(QStringLiteral("PixelFormat"), info.GetFormatKind());
    tags.insert(QStringLiteral("RawPixelFormat"), info.GetPixelFormat());
    tags.insert(QStringLiteral("PixelFormatName"), Normalised(info.GetPixelFormatName()));
    tags.insert(QStringLiteral("CodecName"), Normalised(info.GetCodecName()));
    tags.insert(QStringLiteral("Profile"), Normalised(info.GetProfileName()));
    tags.insert(QStringLiteral("Valid"), info.IsValid());
    // Sent as a ratio in text, such as "30000 : 1001", so no rounding blurs rates that lie close
    // together.
    tags.insert(QStringLiteral("Framerate"),
                QStringLiteral("%1 : %2").arg(info.GetFrameRateNum()).arg(info.GetFrameRateDen()));
    return tags;
}

QJsonObject VideoAnalyticsSender::BuildExtra(int64_t sizeInBytes, const vvideo::IVideoInfo* information)
{
    // The marker stands alone: sizeInBytes is left out too when nothing is known of the stream.
    if (!information)
        return QJsonObject{{QStringLiteral("VideoInfoEmpty"), true}};
    const vvideo::IVideoInfo& info = *information;
    // The casts pick the qint64 constructor of QJsonValue; where int64_t is long, a bare value
    // would be ambiguous between its number overloads.
    QJsonObject extra{{QStringLiteral("FramesCount"), qint64(info.GetFrameCount())},
                      {QStringLiteral("DurationMicroseconds"), qint64(info.GetDuration())},
                      {QStringLiteral("Bitrate"), qint64(info.GetBitRate())},
                      {QStringLiteral("SizeInBytes"), qint64(sizeInBytes)}};
    // insert replaces a value already under the key, so a metadata entry named "Bitrate" takes the
    // place of the number above.
    for (const auto& entry : info.GetMetadata())
        extra.insert(OrUnknown(entry.first), OrUnknown(entry.second));
    return extra;
}

void VideoAnalyticsSender::Send(bool success, const QString& fileExtension, int64_t sizeInBytes, bool batchMode,
                                const vvideo::IVideoInfo* information, int kind)
{
    const QJsonObject tags = BuildTags(fileExtension, batchMode, information);
    const QJsonObject extra = BuildExtra(sizeInBytes, information);
    qCDebug(lcVideoAnalytics) << success;
    // qCDebug skips its whole stream expression while the category is off, so the JSON text is
    // built only when wanted. noquote keeps the quotation marks inside it unescaped.
    qCDebug(lcVideoAnalytics).noquote() << QJsonDocument(extra).toJson(QJsonDocument::Compact);
    qCDebug(lcVideoAnalytics).noquote() << QJsonDocument(tags).toJson(QJsonDocument::Compact);
    if (success) {
        Raven::SendEvent(kInfoLevel, Raven::Location(kSourceFile, kFunction, kImportedLine),
                         QStringLiteral("Video Was Imported"), extra, tags);
    } else {
        // kind matters only for failures, and a value other than Processing is reported as a
        // failed import.
        const QString message = kind == Processing ? QStringLiteral("Error. Video processing Failed")
                                                   : QStringLiteral("Error. Video Import Failed");
        Raven::SendEvent(kWarningLevel, Raven::Location(kSourceFile, kFunction, kFailedLine), message, extra,
                         tags);
    }
}

} // namespace revidovuz
