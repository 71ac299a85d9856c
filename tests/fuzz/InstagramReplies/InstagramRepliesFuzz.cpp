/*
 * Hands one input to each reader in turn, as raw bytes or as decoded text. Results are discarded,
 * so only a crash inside a reader shows up.
 */
#include "screens/share/instagram/InstagramWire.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// One Set-Cookie value or reply body of Instagram: every reader takes any
// bytes without crashing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // Malformed UTF-8 becomes replacement characters here, so the text readers never see the
    // broken sequences; the byte readers do.
    const QString text = QString::fromUtf8(bytes);
    (void)insta_api::ParseCookies(text);
    (void)insta_api::CsrfTokenFrom(text);
    (void)insta_api::ReplyMessage(bytes);
    (void)insta_api::UserIdFrom(bytes);
    (void)insta_api::TwoFactorIdFrom(bytes);
    (void)insta_api::StatusIsOk(bytes);
    QString url;
    QString job;
    (void)insta_api::VideoUploadTarget(bytes, url, job);
    (void)insta_api::MediaTaken(bytes);
    (void)insta_api::MediaCode(bytes);
    (void)insta_api::CleanCode(text);
    return 0;
}
