/*
 * Checks AES encryption of bytes and of text against cipher texts made independently with openssl,
 * then checks round trips, key joining, tolerant hex input and use from several threads. The byte
 * functions take a finished key string and report through LastError, while the text functions
 * build the key string from two parts, carry the cipher as hex and report through a failure
 * argument that is cleared on success.
 */
#include "Sources/Utils/Hashing/SymmetricCipher.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string FromHex(const char* hex)
{
    return QByteArray::fromHex(hex).toStdString();
}

// Cipher texts made with `openssl enc -aes-128-cfb -K <md5> -iv <md5>`,
// where <md5> is the MD5 of the key string: they pin the key derivation
// (MD5, key = IV) and the mode (CFB with 128-bit feedback, no padding).
struct KnownCipher
{
    const char* plain;
    const char* keyString;
    const char* cipherHex;
};

const KnownCipher kKnownCiphers[] = {
    {"Пароль: секрет №1", "user@example.com_proxy", "77929aaf7a888903d7969c2538f410dc01c22d89240805ab581d7318595519"},
    // The empty key string: the key is MD5 of no bytes, d41d8cd98f00b204e9800998ecf8427e.
    {"The quick brown fox jumps over the lazy dog", "",
     "bc276a77d411209da26363f87148d3161ee4b3e2b7cc44a3e358e843f564a5e999b768c5748fa99d3cdff0"},
};

TEST(SymmetricCipherTest, BytesMatchIndependentCipherTexts)
{
    for (const KnownCipher& known : kKnownCiphers) {
        SCOPED_TRACE(known.keyString);
        const std::string cipher = SymmetricCipher::EncryptBytes(known.plain, known.keyString);
        EXPECT_EQ(cipher, FromHex(known.cipherHex));
        EXPECT_EQ(SymmetricCipher::LastError(), "");
        EXPECT_EQ(SymmetricCipher::DecryptBytes(cipher, known.keyString), known.plain);
    }
}

TEST(SymmetricCipherTest, TextJoinsBaseAndSecondWithUnderscore)
{
    QString failure = "stale";
    const QString text = QString::fromUtf8("Пароль: секрет №1");
    const QString hex = SymmetricCipher::EncryptText(text, "user@example.com", "proxy", failure);
    EXPECT_EQ(hex.toStdString(), kKnownCiphers[0].cipherHex);
    EXPECT_TRUE(failure.isEmpty());

    // The key string is base + "_" + second, so splits that join alike agree.
    EXPECT_EQ(SymmetricCipher::EncryptText(text, "a_b", "c", failure),
              SymmetricCipher::EncryptText(text, "a", "b_c", failure));
    // Here the joined strings are "ab_c" and "a_bc". Without the underscore both would be "abc"
    // and the ciphers would agree.
    EXPECT_NE(SymmetricCipher::EncryptText(text, "ab", "c", failure),
              SymmetricCipher::EncryptText(text, "a", "bc", failure));
}

TEST(SymmetricCipherTest, TextRoundTripKeepsNonAsciiText)
{
    const QString texts[] = {
        QString(),
        QString::fromUtf8("p"),
        QString::fromUtf8("Съешь же ещё этих мягких французских булок, да выпей чаю"),
        QString::fromUtf8("mixed Ж and 漢字 and 🙂, a block and more: 0123456789abcdef0123"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QString failure = "stale";
        const QString hex = SymmetricCipher::EncryptText(text, "base", "second", failure);
        EXPECT_TRUE(failure.isEmpty());
        // There is no padding, so the cipher has as many bytes as the UTF-8 text and each takes
        // two digits: "p" gives 2 digits and a null string gives none.
        EXPECT_EQ(hex.size(), 2 * text.toUtf8().size());
        EXPECT_EQ(hex, hex.toLower());
        // The IV comes from the key string and not from a random source, so equal input must give
        // equal hex.
        EXPECT_EQ(SymmetricCipher::EncryptText(text, "base", "second", failure), hex) << "deterministic";

        failure = "stale";
        EXPECT_EQ(SymmetricCipher::DecryptText(hex, "base", "second", failure), text);
        EXPECT_TRUE(failure.isEmpty());
        // The functions write lower-case hex but must read upper case as well.
        EXPECT_EQ(SymmetricCipher::DecryptText(hex.toUpper(), "base", "second", failure), text);
    }
}

TEST(SymmetricCipherTest, WrongKeyGivesOtherBytesOfSameLength)
{
    QString failure;
    // These 17 characters are one more than a 16-byte block, so a mode that pads would return a
    // cipher of 32 bytes instead of 17.
    const std::string plain = "secret-password-1";
    const std::string cipher = SymmetricCipher::EncryptBytes(plain, "base_second");
    const std::string wrong = SymmetricCipher::DecryptBytes(cipher, "base_other");
    EXPECT_EQ(wrong.size(), plain.size());
    EXPECT_NE(wrong, plain);
    EXPECT_EQ(SymmetricCipher::LastError(), "") << "CFB cannot tell a wrong key";
}

TEST(SymmetricCipherTest, NonHexCharactersAreSkipped)
{
    QString failure;
    const QString hex = SymmetricCipher::EncryptText("abc", "k", "v", failure);
    // "abc" gives six digits, and the separators fall between the pairs, as in "11 :22\n33".
    const QString spaced = hex.left(2) + " :" + hex.mid(2, 2) + "\n" + hex.mid(4);
    EXPECT_EQ(SymmetricCipher::DecryptText(spaced, "k", "v", failure), QString("abc"));
}

TEST(SymmetricCipherTest, ThreadsGetTheirOwnResults)
{
    std::vector<std::thread> threads;
    // The vector has its full size before a thread starts, and each thread writes only to its own
    // element, so no lock is needed.
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &mismatches] {
            const QString text = QString::fromUtf8("поток %1").arg(t);
            // Each thread has its own text and key, so a result mixed up with another thread's
            // would not decrypt to the expected text.
            const QString second = QString::number(t);
            for (int i = 0; i < 200; ++i) {
                QString failure;
                const QString hex = SymmetricCipher::EncryptText(text, "base", second, failure);
                if (SymmetricCipher::DecryptText(hex, "base", second, failure) != text || !failure.isEmpty())
                    ++mismatches[t];
            }
        });
    }
    // The counters may be read only after the joins, when no thread can still be writing to them.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

} // namespace
