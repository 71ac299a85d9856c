#pragma once

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace debugtest {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 3;
// Where the generated masks keep their pixels.
const cv::Rect kKeep(10, 20, 30, 16);

// A photo session over kFrames generated frames in the engine, with its
// temporary folder inside `folder`.
inline std::shared_ptr<orbsession::Photo3DSessionHandler> MakeSession(const QTemporaryDir& folder)
{
    auto engine = VexaImgProc::GetImgProcLib();
    EXPECT_TRUE(engine->Reset());
    for (int i = 0; i < kFrames; ++i) {
        cv::Mat frame(kHeight, kWidth, CV_8UC3, cv::Scalar(40 * i, 100, 200));
        cv::circle(frame, cv::Point(20 + 8 * i, 24), 9, cv::Scalar(10, 220, 30), cv::FILLED);
        EXPECT_TRUE(engine->Caches().AddFrame(frame));
    }
    auto session = std::make_shared<orbsession::Photo3DSessionHandler>(
        vstreams::MakeTempFolder(folder.filePath(QStringLiteral("temp")).toStdString()));
    session->CreateSession();
    session->SetSessionPath(folder.filePath(QStringLiteral("mug.vxm")));
    session->SetSessionSaved(true);
    return session;
}

// An RGBA image of the given size, opaque inside keep (nothing kept for an
// empty rectangle).
inline cv::Mat MaskedImage(int width, int height, const cv::Rect& keep)
{
    cv::Mat image(height, width, CV_8UC4, cv::Scalar(90, 60, 30, 0));
    if (keep.area() > 0)
        image(keep).setTo(cv::Scalar(90, 60, 30, 255));
    return image;
}

// The images as PNG files "name_<i>.png" in a sub-folder; their paths.
inline QStringList WritePngs(const QTemporaryDir& folder, const QString& sub, const std::vector<cv::Mat>& images)
{
    const QString dir = folder.filePath(sub);
    QDir().mkpath(dir);
    QStringList paths;
    for (size_t i = 0; i < images.size(); ++i) {
        paths << QStringLiteral("%1/edited_%2.png").arg(dir).arg(i);
        EXPECT_TRUE(cv::imwrite(paths.last().toStdString(), images[i]));
    }
    return paths;
}

// The files as a ZIP made by Info-ZIP's zip, entries by their names.
inline QString ZipFiles(const QTemporaryDir& folder, const QStringList& files, const QString& name)
{
    const QString archive = folder.filePath(name);
    QProcess zip;
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-j"), archive} + files);
    EXPECT_TRUE(zip.waitForFinished(120000));
    EXPECT_EQ(zip.exitCode(), 0);
    return archive;
}

} // namespace debugtest
