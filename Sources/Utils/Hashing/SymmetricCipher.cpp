#include "Sources/Utils/Hashing/SymmetricCipher.h"

#include <QByteArray>

#include <cryptopp/aes.h>
#include <cryptopp/misc.h>
#include <cryptopp/modes.h>
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <exception>

namespace SymmetricCipher {
namespace {

// Per thread, so that the text forms hand each caller the failure of its
// own call even while other threads encrypt.
thread_local std::string t_lastError;

// Clears a key string built by a text form before it is released.
class WipedString
{
public:
    explicit WipedString(std::string value) : m_value(std::move(value)) {}
    ~WipedString() { CryptoPP::SecureWipeBuffer(&m_value[0], m_value.size()); }
    WipedString(const WipedString&) = delete;
    WipedString& operator=(const WipedString&) = delete;
    const std::string& Get() const { return m_value; }

private:
    std::string m_value;
};

std::string JoinKeyString(const QString& base, const QString& second)
{
    return (base + QLatin1Char('_') + second).toUtf8().toStdString();
}

template <class Mode>
std::string Process(const std::string& input, const std::string& keyString)
{
    t_lastError.clear();
    try {
        Mode mode;
        CryptoPP::SecByteBlock derived(CryptoPP::Weak1::MD5::DIGESTSIZE);
        CryptoPP::Weak1::MD5().CalculateDigest(
            derived.data(), reinterpret_cast<const CryptoPP::byte*>(keyString.data()), keyString.size());
        mode.SetKeyWithIV(derived.data(), derived.size(), derived.data(), mode.IVSize());

        std::string output(input.size(), '\0');
        if (!input.empty()) {
            mode.ProcessData(reinterpret_cast<CryptoPP::byte*>(&output[0]),
                             reinterpret_cast<const CryptoPP::byte*>(input.data()), input.size());
        }
        return output;
    } catch (const std::exception& e) {
        t_lastError = e.what();
        if (t_lastError.empty())
            t_lastError = "cipher failure";
    }
    return std::string();
}

} // namespace

std::string EncryptBytes(const std::string& data, const std::string& keyString)
{
    return Process<CryptoPP::CFB_Mode<CryptoPP::AES>::Encryption>(data, keyString);
}

std::string DecryptBytes(const std::string& cipher, const std::string& keyString)
{
    return Process<CryptoPP::CFB_Mode<CryptoPP::AES>::Decryption>(cipher, keyString);
}

std::string LastError()
{
    return t_lastError;
}

QString EncryptText(const QString& text, const QString& base, const QString& second, QString& failure)
{
    const WipedString keyString(JoinKeyString(base, second));
    const std::string cipher = EncryptBytes(text.toStdString(), keyString.Get());
    failure = QString::fromStdString(LastError());
    return QString::fromLatin1(QByteArray::fromStdString(cipher).toHex());
}

QString DecryptText(const QString& hexText, const QString& base, const QString& second, QString& failure)
{
    const WipedString keyString(JoinKeyString(base, second));
    const QByteArray cipher = QByteArray::fromHex(hexText.toUtf8());
    WipedString plain(DecryptBytes(cipher.toStdString(), keyString.Get()));
    failure = QString::fromStdString(LastError());
    return QString::fromStdString(plain.Get());
}

} // namespace SymmetricCipher
