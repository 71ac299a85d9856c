/*
 * Pins SHA-256 and HMAC-SHA-256 to known results, in the std::string forms and in the Qt text
 * forms. The SHA-256 functions are expected to return upper-case hex, while the HMAC text form
 * returns lower case and the HMAC byte form returns raw bytes. Success is reported differently
 * too: Sha256Hex leaves the failure string alone, but the text forms clear what was in it.
 */
#include "Sources/Utils/Hashing/Digest.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>

namespace {

// Qt writes the digits in lower case, which matches the HMAC vectors below.
std::string ToHex(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

TEST(DigestTest, Sha256KnownVectors)
{
    struct Case
    {
        std::string data;
        const char* hex;
    };
    // The 56-character message needs a second 64-byte block, since 56 bytes plus one padding byte
    // and the 8-byte length make 65. The explicit length of 2 keeps the zero byte, at which a
    // plain C string would end.
    const Case cases[] = {
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        // Embedded zero byte (checked with sha256sum).
        {std::string("\0\x01", 2), "B413F47D13EE2FE6C845B2EE141AF81DE858DF4EC549A58B7970BB96645BC8D2"},
    };
    for (const Case& c : cases) {
        std::string failure = "untouched";
        EXPECT_EQ(Digest::Sha256Hex(c.data, failure), c.hex);
        EXPECT_EQ(failure, "untouched") << "success leaves the failure text alone";
    }
}

// The six Cyrillic letters are 12 bytes in UTF-8, and another encoding would give another digest.
// A null QString hashes like no bytes at all.
TEST(DigestTest, Sha256TextHashesUtf8)
{
    QString failure = "stale";
    EXPECT_EQ(Digest::Sha256HexText(QString::fromUtf8("Привет"), failure),
              QString("DD679C0B9FD408A04148AA7D30C9DF393F67B7227F65693FFFE0ED6D0F0ADE59"));
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(Digest::Sha256HexText(QString(), failure),
              QString("E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"));
}

// RFC 4231 test cases 1, 2 and 6 (a key longer than one block), and the
// empty key with the empty message.
TEST(DigestTest, HmacSha256KnownVectors)
{
    struct Case
    {
        std::string key;
        std::string message;
        const char* hex;
    };
    // HMAC first hashes a key that is longer than the 64-byte block, and the 131-byte key takes
    // that path.
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const Case& c : cases) {
        std::string failure;
        const std::string mac = Digest::HmacSha256(c.message, c.key, failure);
        EXPECT_EQ(mac.size(), 32u);
        EXPECT_EQ(ToHex(mac), c.hex);
        EXPECT_TRUE(failure.empty());
    }
}

TEST(DigestTest, HmacSha256TextIsLowerCaseHex)
{
    QString failure = "stale";
    EXPECT_EQ(Digest::HmacSha256Text("what do ya want for nothing?", "Jefe", failure),
              QString("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    EXPECT_TRUE(failure.isEmpty());
}

} // namespace
