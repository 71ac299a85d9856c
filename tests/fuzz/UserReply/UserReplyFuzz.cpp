// Arbitrary bytes as a users answer of the cloud: inflated when compressed,
// read into a user record and merged into a kept one; the kept identity
// survives an answer without it, a plan has a tier that follows from its
// level; never a crash.
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QtMessageHandler previous = qInstallMessageHandler(&Quiet);
    (void)previous;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const SharedUserInfo answer = UserInfo::FromReplyBody(body);
    if (!answer || !std::isfinite(answer->modelPrice) || answer->tokenType != QLatin1String("JWT"))
        __builtin_trap();
    if (answer->planInfo && answer->planInfo->kind != PlanKindFromLevel(answer->planInfo->level))
        __builtin_trap();

    auto kept = std::make_shared<UserInfo>();
    kept->id = QStringLiteral("kept-id");
    kept->jwt = QStringLiteral("kept-token");
    kept->username = QStringLiteral("kept@x.org");
    kept->MergeFrom(answer);
    if (kept->jwt.isEmpty() || kept->id.isEmpty() || kept->username.isEmpty() || !kept->IsValid())
        __builtin_trap();
    (void)kept->GetDisplayName();
    (void)kept->MakeModelLink(answer->id);
    return 0;
}
