#pragma once

#include <QString>

#include <string>

// SHA-256 and HMAC-SHA256 over Crypto++. Callable from any thread; no
// exception leaves these functions: a failure is reported through the
// failure argument and an empty result.
namespace Digest {

// 64 upper-case hexadecimal digits of the SHA-256 of data. On failure the
// result is empty and failure receives the reason; on success failure is
// left as it was.
std::string Sha256Hex(const std::string& data, std::string& failure);
// Sha256Hex of the UTF-8 bytes of text; failure is empty on success.
QString Sha256HexText(const QString& text, QString& failure);

// 64 lower-case hexadecimal digits of the SHA3-256 (FIPS 202) of data, and
// 32 of its MD5; empty with failure set on failure, as above.
std::string Sha3_256Hex(const std::string& data, std::string& failure);
std::string Md5Hex(const std::string& data, std::string& failure);

// The 32 raw bytes of the HMAC-SHA256 of message under key (any length, the
// empty key included). Empty on failure, with failure set as above.
std::string HmacSha256(const std::string& message, const std::string& key, std::string& failure);
// HmacSha256 of the UTF-8 bytes of message and key, as 64 lower-case
// hexadecimal digits (the form the request signers send); failure is empty
// on success.
QString HmacSha256Text(const QString& message, const QString& key, QString& failure);

} // namespace Digest
