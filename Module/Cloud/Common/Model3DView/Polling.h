#pragma once

#include "formats/session/photo/ARSessionData.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/Indexers/IIndexer.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <memory>

namespace VexaImgProc {
class ImgProcLib;
}
namespace orbsession {
class Photo3DSessionHandler;
}

namespace cloud {
namespace model3dview {

enum PollingCode : int
{
    PollingOk = 0,
    PollingInvalidInputs = 1,
    PollingInvalidArrays = 2,
    PollingInvalidImage = 3,
    PollingUserCanceled = 4,
    PollingUserTokenProblem = 5,
    PollingARInvalidBoundary = 7,
    PollingARInvalidPlaneSize = 8,
};

// The session's 3D View player parameters.
struct PlayerSettings
{
    int startViewFrame = 0;
    double autoRotateTime = 0.0; // seconds
    int rotateMode = 0;          // 0 loop, 1 once, 2 boomerang
    double ttc = 0.0;            // autoRotateTime / 10 as the session keeps it
};

// What the upload says about the model. Texts are UTF-8.
struct ViewDescription
{
    QByteArray name;
    QByteArray alias;
    QByteArray description;
    QList<QByteArray> tags;
    QByteArray backgroundImage;
    QByteArray backgroundColorText; // a hash sign and six upper-case hex digits
    int accessMode = 0;             // 0 public, 1 direct link only, 2 private
    PlayerSettings playerSettings;
    std::shared_ptr<vimage::IImageArray> maskSet;
    std::array<uint8_t, 4> color{{0, 0, 0, 255}};
    int levelLimit = 0; // 0 base only, 1 base and SD, 2 base, SD and HD
    bool arFlag = false;
    bool staticFlag = false;
    bool useMasks = false;
    int maskKind = 0; // 1 user masks, 0 source (alpha) masks
};

struct PollingResult
{
    int code = PollingOk;
    ViewDescription viewDescription;
    ARSessionData arSessionData;
    SharedUserInfo user;
    std::shared_ptr<vimage::IImageArray> sourceImages; // capture order
    std::shared_ptr<vimage::IImageArray> arMaskImages; // empty without AR
    vutil::IndexerPtr frameOrder;
    std::array<int, 2> firstImageSize{{0, 0}};
    std::array<double, 2> planeSize{{0.0, 0.0}};
    // The account's model this upload replaces by its SKU, when the
    // operator chose so: the pipeline stores the new model without the SKU
    // and completes the replacement once the model is stored whole.
    ModelReplacement replacement;
};

// The caller's presenter: lets the user review the upload and names its user.
class IPollingDelegate
{
public:
    virtual ~IPollingDelegate() = default;
    // May change any field of the result; returns the polling code.
    virtual int Poll(PollingResult& result) = 0;
};

struct PollingInput
{
    std::shared_ptr<orbsession::Photo3DSessionHandler> sessionHandler;
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    std::shared_ptr<IPollingDelegate> pollingDelegate;
};

} // namespace model3dview
} // namespace cloud
