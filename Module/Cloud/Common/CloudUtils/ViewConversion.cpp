/*
 * Copies upload parameters into a 3D View description and back, changing Qt strings to UTF-8 bytes
 * and the two zoom flags to one level number. Both functions write into a record the caller
 * already has, so whatever they don't assign stays as it was. The mask set is shared and not
 * duplicated: after a conversion both records point to the same object.
 */
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"

#include "imageprocessing/vimage/IImageArray.h"

namespace cloud {
namespace CloudUtils {

void ToViewDescription(const CloudModelParams& params, model3dview::ViewDescription& description)
{
    description.name = params.name.toUtf8();
    description.alias = params.alias.toUtf8();
    description.description = params.description.toUtf8();
    // The target may have been filled before. Without clearing it, a second conversion would
    // append the tags again.
    description.tags.clear();
    for (const QString& tag : params.tags)
        description.tags.append(tag.toUtf8());
    description.backgroundImage = params.backgroundImage.toUtf8();
    description.backgroundColorText = params.backgroundColor.toUtf8();
    description.accessMode = params.access;
    description.playerSettings.startViewFrame = params.startViewFrame;
    description.playerSettings.autoRotateTime = params.autoRotateTime;
    description.playerSettings.rotateMode = params.rotateMode;
    description.playerSettings.ttc = params.ttc;
    description.arFlag = params.arEnabled;
    description.useMasks = params.maskEnabled;
    // arSettings has no type of its own and this cast checks nothing, so the pointer must really
    // have been stored as an IImageArray. A null pointer stays null.
    description.maskSet = std::static_pointer_cast<vimage::IImageArray>(params.arSettings);
    description.color = params.maskColor;
    description.maskKind = params.maskMode;
    // Neither flag gives 0, zoom alone 1, both 2. hdZoom alone also gives 1, which ToModelParams
    // reads back as zoom without hdZoom.
    description.levelLimit = (params.zoom ? 1 : 0) + (params.hdZoom ? 1 : 0);
}

void ToModelParams(const model3dview::ViewDescription& description, CloudModelParams& params)
{
    params.modelType = 0;
    params.name = QString::fromUtf8(description.name);
    params.alias = QString::fromUtf8(description.alias);
    params.description = QString::fromUtf8(description.description);
    params.tags.clear();
    for (const QByteArray& tag : description.tags)
        params.tags.append(QString::fromUtf8(tag));
    params.backgroundImage = QString::fromUtf8(description.backgroundImage);
    params.backgroundColor = QString::fromUtf8(description.backgroundColorText);
    params.access = description.accessMode;
    params.startViewFrame = description.playerSettings.startViewFrame;
    params.autoRotateTime = description.playerSettings.autoRotateTime;
    params.rotateMode = description.playerSettings.rotateMode;
    params.ttc = description.playerSettings.ttc;
    params.arEnabled = description.arFlag;
    params.maskEnabled = description.useMasks;
    params.arSettings = description.maskSet;
    params.maskColor = description.color;
    params.maskMode = description.maskKind;
    // Read as thresholds, so a limit above 2 also sets both flags.
    params.zoom = description.levelLimit > 0;
    params.hdZoom = description.levelLimit > 1;
}

} // namespace CloudUtils
} // namespace cloud
