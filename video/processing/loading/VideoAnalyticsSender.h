#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace vvideo {
class IVideoInfo;
}

namespace revidovuz {

// Reports an imported video, or a video whose processing failed, to the
// error-report service as one event describing the file and its stream.
// Sends only where the process-wide error-event client is configured.
class VideoAnalyticsSender
{
public:
    enum Kind : int
    {
        Import = 1,
        Processing = 2,
    };

    // Any thread. information may be null (nothing known of the stream).
    static void Send(bool success, const QString& fileExtension, int64_t sizeInBytes, bool batchMode,
                     const vvideo::IVideoInfo* information, int kind);

    // The event's two objects, as Send builds them.
    static QJsonObject BuildTags(const QString& fileExtension, bool batchMode, const vvideo::IVideoInfo* information);
    static QJsonObject BuildExtra(int64_t sizeInBytes, const vvideo::IVideoInfo* information);
};

} // namespace revidovuz
