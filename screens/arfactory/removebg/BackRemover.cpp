/*
 * Sends an image, from memory or from a file, to the background-removal service and returns the
 * resulting bytes or an error. Both public methods check their input and meet in Run, which
 * repeats RequestRemoval through RetryWithWaiting and sorts the last outcome. Each attempt builds
 * its request anew, and key, parameters and configuration stay the same across the attempts of one
 * call.
 */
#include "screens/arfactory/removebg/BackRemover.h"

#include "screens/arfactory/removebg/RemoveBGService.h"
#include "screens/arfactory/removebg/ServiceReplies.h"

#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Module/Cloud/Common/VexaNetworkReply.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkRequest>

namespace removeBG {
namespace {

QHttpPart ImagePart()
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QVariant(QStringLiteral("image/jpeg")));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QVariant(QStringLiteral("form-data; name=\"image_file\"; filename=\"image.jpg\"")));
    return part;
}

// One POST of the removal; the reply body goes to data.
VexaNetworkStatus RequestRemoval(const ServiceConfig& config, const QByteArray& key, const RemoveBGParams& params,
                                 const std::shared_ptr<QByteArray>& image, QIODevice* file,
                                 std::shared_ptr<QByteArray>& data)
{
    const QUrl url = ResourceUrl(config, QStringLiteral("removebg"));
    // Returning here leaves data unset, as do the other exits before a reply; Run copes with a
    // null pointer.
    if (!url.isValid())
        return VexaNetworkStatus(QVariant(), InsecureAddressReason(), 0);
    if (file && !file->isOpen())
        return VexaNetworkStatus(QVariant(0), QStringLiteral("Can't read image data"), 0);
    // An earlier attempt has read the device to its end, so without rewinding a repeated request
    // would carry an empty image.
    if (file)
        file->seek(0);

    QHttpMultiPart body(QHttpMultiPart::FormDataType);
    params.AppendParts(body);
    QHttpPart imagePart = ImagePart();
    // The part reads from the device while the request is being sent and does not own it, so the
    // file must stay open until the reply is in. When file is null, image must be set, since it is
    // dereferenced.
    if (file)
        imagePart.setBodyDevice(file);
    else
        imagePart.setBody(*image);
    body.append(imagePart);

    QNetworkRequest request(url);
    request.setRawHeader("X-API-Key", key);
    VexaNetworkManager manager(config.removalTimeoutMs);
    const std::shared_ptr<VexaNetworkReply> reply = manager.PostMultiPart(request, &body);
    if (!reply)
        return VexaNetworkStatus();
    // After a reply, data is never null: a missing body becomes an empty array.
    data = reply->GetBody() ? reply->GetBody() : std::make_shared<QByteArray>();
    return reply->GetStatus();
}

} // namespace

BackRemover::~BackRemover() = default;

RemoveBGResult BackRemover::RemoveBackground(const QString& apiKey, std::shared_ptr<QByteArray> image,
                                             const RemoveBGParams& params)
{
    // Stops an empty image before any request and also guards Run, which would dereference a null
    // image when no file is given.
    if (!image || image->isEmpty()) {
        RemoveBGResult result;
        result.error.code = 0;
        result.error.title = QStringLiteral("Image content is empty");
        return result;
    }
    return Run(apiKey, params, image, nullptr);
}

RemoveBGResult BackRemover::RemoveBackgroundFromFile(const QString& apiKey, const QString& path,
                                                     const RemoveBGParams& params)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RemoveBGResult result;
        result.error.code = 0;
        result.error.title = QStringLiteral("Can't open image file");
        return result;
    }
    // Run blocks until the last attempt is over, so a local QFile lives long enough to serve as
    // the body of every attempt.
    RemoveBGResult result = Run(apiKey, params, nullptr, &file);
    file.close();
    return result;
}

// Expects exactly one source: image with a null file, or an open file with a null image. If both
// were given, the file would be sent.
RemoveBGResult BackRemover::Run(const QString& apiKey, const RemoveBGParams& params,
                                const std::shared_ptr<QByteArray>& image, QIODevice* file)
{
    RemoveBGResult result;
    const ServiceConfig config = ServiceConfig::Current();
    const QByteArray key = apiKey.toUtf8();
    std::shared_ptr<QByteArray> data;
    if (!ResourceUrl(config, QStringLiteral("removebg")).isValid()) {
        result.status = VexaNetworkStatus(QVariant(), InsecureAddressReason(), 0);
        result.error.code = 0;
        result.error.title = InsecureAddressReason();
        return result;
    }
    result.status = RetryWithWaiting(
        [&]() {
            // Drops the body of the previous attempt, so that a failure without a reply is not
            // explained by an older answer.
            data.reset();
            return RequestRemoval(config, key, params, image, file, data);
        },
        false, config.failuresBeforeWaiting);
    // Only a successful status puts the body into the result; otherwise it may hold the service's
    // error text and is used just to build the error.
    if (result.status.IsOk()) {
        result.data = data;
        return result;
    }
    result.error = ErrorOfFailedStatus(result.status, data ? *data : QByteArray());
    return result;
}

} // namespace removeBG
