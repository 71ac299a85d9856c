#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include "Sources/Utils/Hashing/Digest.h"

#include <QByteArray>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/hmac.h>
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>
#include <cryptopp/sha3.h>

#include <exception>

namespace Digest {

std::string Sha256Hex(const std::string& data, std::string& failure)
{
    std::string result;
    try {
        CryptoPP::SHA256 hash;
        CryptoPP::StringSource source(
            data, true,
            new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(result), true)));
    } catch (const std::exception& e) {
        failure = e.what();
        result.clear();
    }
    return result;
}

namespace {

template <typename Hash>
std::string LowerHexDigest(const std::string& data, std::string& failure)
{
    std::string result;
    try {
        Hash hash;
        CryptoPP::StringSource source(
            data, true,
            new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(result), false)));
    } catch (const std::exception& e) {
        failure = e.what();
        result.clear();
    }
    return result;
}

} // namespace

std::string Sha3_256Hex(const std::string& data, std::string& failure)
{
    return LowerHexDigest<CryptoPP::SHA3_256>(data, failure);
}

std::string Md5Hex(const std::string& data, std::string& failure)
{
    return LowerHexDigest<CryptoPP::Weak::MD5>(data, failure);
}

QString Sha256HexText(const QString& text, QString& failure)
{
    std::string failureBytes;
    const std::string digest = Sha256Hex(text.toStdString(), failureBytes);
    failure = QString::fromStdString(failureBytes);
    return QString::fromStdString(digest);
}

std::string HmacSha256(const std::string& message, const std::string& key, std::string& failure)
{
    std::string result;
    try {
        CryptoPP::HMAC<CryptoPP::SHA256> hmac(reinterpret_cast<const CryptoPP::byte*>(key.data()), key.size());
        CryptoPP::StringSource source(message, true,
                                      new CryptoPP::HashFilter(hmac, new CryptoPP::StringSink(result)));
    } catch (const std::exception& e) {
        failure = e.what();
        result.clear();
    }
    return result;
}

QString HmacSha256Text(const QString& message, const QString& key, QString& failure)
{
    std::string failureBytes;
    const std::string mac = HmacSha256(message.toStdString(), key.toStdString(), failureBytes);
    failure = QString::fromStdString(failureBytes);
    return QString::fromLatin1(QByteArray::fromStdString(mac).toHex());
}

} // namespace Digest
