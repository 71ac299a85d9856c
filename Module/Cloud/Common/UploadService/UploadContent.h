#pragma once

#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A model exported in memory for the cloud: the compressed binary chunk, its
// JSON, the texture JPEGs, the binary's size before compression and the
// source volume hash.
using ExportedMeshBuffers = TexturedMeshJsonBin;

// One piece of content announced in an upload document and then sent to
// the storage URI the cloud hands out for it. Items never own their bytes:
// the caller keeps them alive until the upload has ended.
struct UploadContent
{
    enum ContentType : int
    {
        Bin = 0,
        Preview = 1,
        Texture = 2,
        Archive = 3,
        Background = 4,
        Arbitrary = 5, // the presets' ZIP archive
    };

    struct ContentData
    {
        QString uri;
        const QByteArray* data = nullptr;
        int64_t decompressedLength = 0;   // Bin only
        const QByteArray* sourceSha = nullptr; // Bin only; the volume hash as text
    };
};

using UploadContentItem = std::pair<UploadContent::ContentType, UploadContent::ContentData>;
using UploadContentList = std::vector<UploadContentItem>;

// The attributes of a model in the cloud account.
struct CloudModelParams
{
    int modelType = 0;
    QString name;
    QString alias;
    QString description;
    QStringList tags;
    int access = 0; // 0 public, 1 by direct link only, 2 private
    QString backgroundImage;
    QString backgroundColor;
    bool zoom = false;
    bool hdZoom = false;
    int zoomLevel = 0;
    QList<float> controlsData;
    // The 3D View player: first frame, auto-rotation time (seconds), rotate
    // mode (0 loop, 1 once, 2 boomerang) and the session's ttc value.
    int startViewFrame = 0;
    double autoRotateTime = 0.0;
    int rotateMode = 0;
    double ttc = 0.0;
    bool arEnabled = false;
    bool maskEnabled = false;
    bool maskInverted = false;
    int arMode = 0;
    std::shared_ptr<void> arSettings; // the 3D View's mask set (an image array)
    std::array<uint8_t, 4> maskColor{{0, 0, 0, 255}};
    int maskMode = 0;
    QSize previewSize;
    bool noUploadType = false;
};
