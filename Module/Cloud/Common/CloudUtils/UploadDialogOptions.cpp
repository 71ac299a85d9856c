/*
 * Converts the upload parameters to the dialog's record and back, and tidies titles, tags and
 * preview images. The two conversions mirror each other field by field, so a new option has to be
 * added to both or the user's change to it is lost. The way back starts from a copy of a base
 * record, because the dialog's record doesn't carry everything.
 */
#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"

#include <QRegularExpression>
#include <QSet>

UploadDialogOptions ToUploadDialogOptions(const CloudModelParams& params)
{
    UploadDialogOptions options;
    options.type = params.modelType;
    options.title = params.name;
    options.sku = params.alias;
    options.description = params.description;
    options.tags = params.tags;
    options.access = params.access;
    options.backgroundImage = params.backgroundImage;
    // An empty colour leaves the record's default in place, so unless the dialog changes it, the
    // way back turns an empty colour into #FFFFFF.
    if (!params.backgroundColor.isEmpty())
        options.backgroundColor = params.backgroundColor;
    options.zoom = params.zoom;
    options.hdZoom = params.hdZoom;
    options.controlsData = params.controlsData;
    options.player.startViewFrame = params.startViewFrame;
    options.player.autorotateTime = params.autoRotateTime;
    options.player.rotateMode = params.rotateMode;
    options.player.ttc = params.ttc;
    options.uploadARHologram = params.arEnabled;
    // Derived from the pointer and not read on the way back. The pointer itself travels in
    // fillColor.reference.
    options.arContentAvailable = params.arSettings != nullptr;
    options.fillBackground = params.maskEnabled;
    options.maskSource = params.maskMode;
    options.fillColor.reference = params.arSettings;
    options.fillColor.red = params.maskColor[0];
    options.fillColor.green = params.maskColor[1];
    options.fillColor.blue = params.maskColor[2];
    options.fillColor.alpha = params.maskColor[3];
    // A size with a negative side becomes -1 x -1, while 0 x 0 counts as valid in Qt and passes
    // through.
    options.previewSize = params.previewSize.isValid() ? params.previewSize : QSize(-1, -1);
    options.backgroundImageEditable = params.noUploadType;
    return options;
}

CloudModelParams ToCloudModelParams(const UploadDialogOptions& options, const CloudModelParams& base)
{
    CloudModelParams params = base;
    params.modelType = options.type;
    params.name = options.title;
    params.alias = options.sku;
    params.description = options.description;
    params.tags = options.tags;
    params.access = options.access;
    params.backgroundImage = options.backgroundImage;
    params.backgroundColor = options.backgroundColor;
    params.zoom = options.zoom;
    params.hdZoom = options.hdZoom;
    // Counts the flags: neither gives 0, one gives 1, both give 2.
    params.zoomLevel = int(options.zoom) + int(options.hdZoom);
    params.controlsData = options.controlsData;
    params.startViewFrame = options.player.startViewFrame;
    params.autoRotateTime = options.player.autorotateTime;
    params.rotateMode = options.player.rotateMode;
    params.ttc = options.player.ttc;
    params.arEnabled = options.uploadARHologram;
    params.maskEnabled = options.fillBackground;
    params.maskMode = options.maskSource;
    params.maskColor = {{options.fillColor.red, options.fillColor.green, options.fillColor.blue,
                         options.fillColor.alpha}};
    params.arSettings = options.fillColor.reference;
    return params;
}

QString NormalizeTitle(const QString& title)
{
    static const QRegularExpression controls(QStringLiteral("[\\t\\n\\r\\v\\f]"));
    QString normal = title.trimmed();
    // Each character is replaced by itself, so a carriage return followed by a line feed inside
    // the title leaves two blanks.
    normal.replace(controls, QStringLiteral(" "));
    return normal;
}

QStringList SplitTags(const QString& text, const QString& divider)
{
    QStringList tags;
    QSet<QString> seen;
    for (const QString& part : text.split(divider, Qt::SkipEmptyParts)) {
        // A part made of blanks passes the split and is only found empty after trimming. With a
        // comma as divider, " Red,,red, Blue" gives "red" and "blue".
        const QString tag = part.trimmed().toLower();
        if (tag.isEmpty() || seen.contains(tag))
            continue;
        seen.insert(tag);
        tags << tag;
    }
    return tags;
}

QImage ScaleToCover(const QImage& image, const QSize& target)
{
    const int w = target.width();
    const int h = target.height();
    if (image.isNull() || w <= 0 || h <= 0)
        return QImage();
    QImage scaled;
    int x = 0;
    int y = 0;
    // An image relatively wider than the target is fitted by height and cropped at the sides, any
    // other by width and cropped at top and bottom. For 400 x 200 into 100 x 100, 4 > 2 holds, so
    // it is scaled to 200 x 100 and cut from x = 50.
    if (float(image.width()) / float(w) > float(image.height()) / float(h)) {
        scaled = image.scaledToHeight(h, Qt::SmoothTransformation);
        x = (scaled.width() - w) / 2;
    } else {
        scaled = image.scaledToWidth(w, Qt::SmoothTransformation);
        y = (scaled.height() - h) / 2;
    }
    return scaled.copy(x, y, w, h);
}
