/*
 * Gathers from the session and the engine what an upload needs to know, and lets the delegate
 * change it before any image array is built. Poll fills the view description and AR data, hands
 * the whole result to the delegate, writes the player settings and AR flag back to the session,
 * and goes on only when the delegate answers PollingOk. It then adds the source images, the frame
 * order, the first image's size and the AR masks.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"

#include <QFileInfo>

namespace cloud {
namespace model3dview {

namespace {

PlayerSettings ToPlayerSettings(const orbsession::View3DParams& params)
{
    PlayerSettings settings;
    settings.startViewFrame = params.startFrame;
    settings.autoRotateTime = params.viewTime;
    // The rotate mode travels in the session's reserved field. ToViewParams has to mirror these
    // assignments, or values would change when Poll writes them back.
    settings.rotateMode = params.reserved;
    settings.ttc = params.viewTimeTenth;
    return settings;
}

orbsession::View3DParams ToViewParams(const PlayerSettings& settings)
{
    orbsession::View3DParams params;
    params.startFrame = settings.startViewFrame;
    params.viewTime = settings.autoRotateTime;
    params.reserved = settings.rotateMode;
    params.viewTimeTenth = settings.ttc;
    return params;
}

} // namespace

ViewDescription Generator::CollectViewDescription(const std::shared_ptr<orbsession::Photo3DSessionHandler>& session,
                                                  const std::shared_ptr<VexaImgProc::ImgProcLib>& engine)
{
    ViewDescription description;
    if (!session || !engine)
        return description;
    // Only the last suffix is dropped: a file called a.b.ext gives the name a.b.
    description.name = QFileInfo(session->GetSessionPath()).completeBaseName().toUtf8();
    description.alias = session->GetSessionSku().toUtf8();
    const QColor background = GetBackgroundColor(*engine);
    // HexRgb leaves alpha out, so red 255, green 128, blue 0 becomes #FF8000; alpha is kept only
    // in the color array.
    description.backgroundColorText = background.name(QColor::HexRgb).toUpper().toUtf8();
    description.color = {{uint8_t(background.red()), uint8_t(background.green()), uint8_t(background.blue()),
                           uint8_t(background.alpha())}};
    description.accessMode = 0;
    // Masks found below are merely offered: this stays false unless the delegate sets it.
    description.useMasks = false;
    description.levelLimit = GetAdvancedPackQualityLevel(*engine);
    description.staticFlag = session->IsStaticObject();
    description.playerSettings = ToPlayerSettings(session->Get3DViewParams());
    description.arFlag = session->IsARMasked();
    // User masks win when the session has both kinds; with neither, maskSet stays null.
    if (session->HasUserMasks()) {
        description.maskSet = session->GetUserMaskImages();
        description.maskKind = 1;
    } else if (session->HasSourceMasks()) {
        description.maskSet = session->GetSourceMaskImages();
        description.maskKind = 0;
    }
    return description;
}

ARSessionData Generator::CollectARSessionData(const std::shared_ptr<orbsession::Photo3DSessionHandler>& session)
{
    if (session && session->HasARSessionData() && session->HasUserMasks())
        return session->GetARSessionData();
    return ARSessionData();
}

PollingResult Generator::Poll(const PollingInput& input)
{
    PollingResult result;
    if (!input.sessionHandler || !input.engine || !input.pollingDelegate) {
        result.code = PollingInvalidInputs;
        return result;
    }
    const auto& session = input.sessionHandler;
    result.viewDescription = CollectViewDescription(session, input.engine);
    result.arSessionData = CollectARSessionData(session);

    result.code = input.pollingDelegate->Poll(result);
    // The user's edits in the upload dialog stay with the session, whatever
    // the dialog's answer.
    session->Set3DViewParams(ToViewParams(result.viewDescription.playerSettings));
    session->SetARMasked(result.viewDescription.arFlag);
    // Any code but PollingOk ends here, with the session already updated and the image arrays
    // still unset.
    if (result.code != PollingOk)
        return result;

    result.sourceImages = CreateCaptureIndexArray(input.engine);
    result.frameOrder = GetFramesOrder(*input.engine);
    if (!result.sourceImages || !result.frameOrder) {
        result.code = PollingInvalidArrays;
        return result;
    }
    const auto first = result.sourceImages->GetImage(0);
    if (!first || first->Width() <= 0 || first->Height() <= 0) {
        result.code = PollingInvalidImage;
        return result;
    }
    result.firstImageSize = {{first->Width(), first->Height()}};

    if (session->HasUserMasks() && result.arSessionData.useMasksInAR)
        result.arMaskImages = session->GetUserMaskImages();
    // The flag stays true only with masks to back it: a request for AR masks is dropped when the
    // session has no user masks or gives a null array.
    result.arSessionData.useMasksInAR = result.arMaskImages != nullptr;
    return result;
}

} // namespace model3dview
} // namespace cloud
