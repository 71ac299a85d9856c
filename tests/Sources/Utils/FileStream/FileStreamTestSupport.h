#pragma once

#include "recorder/RecVideo.h"
#include "tests/recorder/RecorderTestSupport.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace filestreamtest {

// Log lines of the process, for checking the messages users see.
class LogCapture
{
public:
    LogCapture()
    {
        static std::once_flag once;
        std::call_once(once, [] { LogHub::AddLogListener(&LogCapture::Collect); });
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().clear();
    }
    bool Has(const QString& text) const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        for (const QString& line : Lines())
            if (line.contains(text))
                return true;
        return false;
    }

private:
    static void Collect(const QString& text, bool)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().push_back(text);
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<QString>& Lines()
    {
        static std::vector<QString> lines;
        return lines;
    }
};

// Runs each test in a fresh current folder, where the streams make their
// "Shots" and "VideoShots" folders.
class InTempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void TearDown() override { QDir::setCurrent(m_previous); }
    QString Path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// A depth frame set whose two samples carry the device and frame number.
inline RecFrameSet NumberedSet(const std::string& id, int device, int frame)
{
    RecFrameSet set;
    set.depth = recordertest::DepthPart(id, 2, 1, {static_cast<std::uint16_t>(device), static_cast<std::uint16_t>(frame)});
    return set;
}

// A recording of devices ids with frames[i] frames each, times 10 + 30 k.
inline void FillVideo(RecVideo& video, const std::vector<std::string>& ids, const std::vector<int>& frames)
{
    video.Clear();
    video.mDeviceInfos.clear();
    video.mTimeLines.clear();
    video.mTimeLines.resize(ids.size());
    for (std::size_t d = 0; d < ids.size(); ++d) {
        video.mDeviceInfos.emplace_back(ids[d], RecDeviceInfo::DeviceType::Sensor);
        for (int k = 0; k < frames[d]; ++k)
            video.mTimeLines[d].AddCopy(NumberedSet(ids[d], static_cast<int>(d), k), 10 + 30 * k);
        video.mTimeLines[d].mFramesCount = frames[d];
    }
}

inline int SampleOf(const RecVideo& video, int device, int frameSet, int sample)
{
    return recordertest::SampleAt(video.GetTimeline(device).GetFrameSet(frameSet)->depth, sample);
}

// The independent reader's summary of a file; "error" when it refused it.
inline QJsonObject ReadWithPython(const QStringList& arguments)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral(VELMORA_RECORDING_READER)} + arguments);
    if (!python.waitForFinished(60000))
        return QJsonObject{{QStringLiteral("error"), QStringLiteral("python did not finish")}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline std::int64_t Int64At(const QByteArray& bytes, int at)
{
    std::int64_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 8);
    return v;
}

} // namespace filestreamtest
