#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"

#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace cloud {
namespace {

// The text as a failure with no HTTP answer behind it.
orbqApi::OrbError FromText(const QString& text)
{
    return MakeErrorFromReply(QByteArray(), VexaNetworkStatus(QVariant(), text, 0));
}

// The error of a status with no usable body: its reason as message and
// title, its HTTP code, and what kept it from an answer. A proxy that
// stopped the request is named in the title, in the edition's language,
// so the operator looks at the proxy and not at the cloud; Qt's own text
// stays the message, for the log.
orbqApi::OrbError FromStatus(const VexaNetworkStatus& status)
{
    const QString proxyText = Proxy::FailureMessage(status.ProxyFailure(), status.ProxyName());
    orbqApi::OrbError error(status.Reason(), proxyText.isEmpty() ? status.Reason() : proxyText, status.HttpCode());
    error.SetNetworkError(status.NetworkError());
    return error;
}

} // namespace

orbqApi::OrbError MakeErrorFromReply(const QByteArray& body, const VexaNetworkStatus& status)
{
    if (!body.isEmpty()) {
        orbqApi::OrbError decoded = orbqApi::DecodeReplyBody(body);
        if (!decoded.IsEmpty()) {
            if (decoded.Code() == 0)
                decoded.SetCode(status.HttpCode());
            return decoded;
        }
    }
    return FromStatus(status);
}

orbqApi::OrbError MakeLastError(const QByteArray& body, const VexaNetworkStatus& status)
{
    // An empty body holds no error (and is not worth the inflater's warning).
    if (!body.isEmpty()) {
        const orbqApi::OrbError decoded = orbqApi::DecodeReplyBody(body);
        if (!decoded.IsEmpty())
            return decoded;
    }
    orbqApi::OrbError error = FromStatus(status);
    // A request that got nothing at all before its time limit ran out.
    if (status.IsEmpty())
        error.SetNetworkError(QNetworkReply::TimeoutError);
    return error;
}

orbqApi::OrbError MakeFailedModelError(const QByteArray& body, const VexaNetworkStatus& status)
{
    const QJsonObject root = QJsonDocument::fromJson(UncompressReply(body)).object();
    const QString text = root.value(QStringLiteral("data"))
                             .toObject()
                             .value(QStringLiteral("attributes"))
                             .toObject()
                             .value(QStringLiteral("error"))
                             .toString();
    return orbqApi::OrbError(text, text, status.HttpCode());
}

orbqApi::OrbError MakePendingError()
{
    return FromText(TranslatorMessage::Tr(QStringLiteral("#PendingStatusString")));
}

orbqApi::OrbError MakeGenericError()
{
    return FromText(VexaPhrases::Error());
}

orbqApi::OrbError MakeReplyTextError(const QByteArray& body)
{
    return FromText(QString::fromUtf8(UncompressReply(body)));
}

} // namespace cloud
