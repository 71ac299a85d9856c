#pragma once

#include "Module/Cloud/Common/UploadService/UploadContent.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

// What the 3D View player shows of an uploaded model.
struct UploadPlayerSettings
{
    int startViewFrame = 0;
    double autorotateTime = 0.0; // seconds for a full turn
    int rotateMode = 0;          // 0 loop, 1 once, 2 boomerang
    double ttc = 0.0;            // autorotateTime / 10, refreshed when the advanced options are saved
};

// The colour a 3D View's background is filled with. The shared reference
// belongs to the upload pipeline; the dialog only carries it along.
struct UploadFillColor
{
    std::shared_ptr<void> reference;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

// The upload dialog's value record, exchanged with its runners.
struct UploadDialogOptions
{
    int type = 0;
    QString title;
    QString sku;
    QString description;
    QStringList tags;
    int access = 0; // 0 Public, 1 Unlisted, 2 Private
    QString backgroundImage;
    QString backgroundColor = QStringLiteral("#FFFFFF");
    bool zoom = false;
    bool hdZoom = false;
    int quality = 0;
    QList<float> controlsData;
    UploadPlayerSettings player;
    bool uploadARHologram = true;
    bool arContentAvailable = false; // input only: the 3D View has AR content
    bool fillBackground = false;
    int maskSource = 0; // 0 masks of the imported files, 1 masks of the AR content
    UploadFillColor fillColor;
    QSize previewSize{-1, -1};
    bool backgroundImageEditable = false;
};

// The runners keep their attribute record; these two convert at the dialog.
// Fields the dialog record has no place for keep the values of `base`.
UploadDialogOptions ToUploadDialogOptions(const CloudModelParams& params);
CloudModelParams ToCloudModelParams(const UploadDialogOptions& options, const CloudModelParams& base);

// Trimmed, every tab, line feed, carriage return, vertical tab and form feed
// made one blank.
QString NormalizeTitle(const QString& title);
// Split at the divider, trimmed, lower-cased, empty parts and repeats left
// out (first occurrence and order kept).
QStringList SplitTags(const QString& text, const QString& divider);
// The target-sized middle of the image scaled so that it covers the target.
QImage ScaleToCover(const QImage& image, const QSize& target);
