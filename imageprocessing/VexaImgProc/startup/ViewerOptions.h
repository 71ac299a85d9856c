#pragma once

#include <QColor>
#include <QString>

#include <functional>

namespace VexaImgProc {

// The crop frame the viewer draws over a photo; attributes not set here
// keep their defaults.
struct CropFrameStyle
{
    QColor lineColor = Qt::white;
    float lineWidth = 1.0f;
    int innerHorizontalLines = 0;
    int innerVerticalLines = 0;
};

// JPEG options of source images the viewer saves.
struct JpegSaveOptions
{
    int quality = 95;
    bool progressive = false;
    bool optimize = false;
};

// Task kinds of the viewer's progress reports.
enum ViewerTaskKind : int
{
    LoadingTask = 0,
    ProcessingTask = 1,
    OpeningTask = 2,
    SavingTask = 3,
};

// How start-up configures the image viewer.
struct ViewerOptions
{
    CropFrameStyle cropFrame;
    int fitMargin = 0; // pixels around a fitted photo
    JpegSaveOptions sourceJpeg;
    QString profileFile; // the processing profile JSON
    bool zoomEnabled = false;
    // Progress of a viewer task: kind, fraction 0..1.
    std::function<void(int kind, float fraction)> progress;
};

} // namespace VexaImgProc
