/*
 * Pins down the exact bytes of the multipart bodies and the rule for which addresses may be
 * contacted, by calling the functions directly with no peer or network. The expected bodies are
 * spelled out in full, so a change of boundary, header order or line ending fails here.
 */
#include "Module/Print/Requests/MatNetworkRequest.h"
#include "Module/Print/Requests/MatServiceConfig.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(MatPartBodies, JsonPartIsFramedWithoutDisposition)
{
    EXPECT_EQ(MatNetworkRequest::MakeJsonPartBody("{\"a\":1}").toStdString(),
              "--7GLT4H34PS063LX684D\r\nContent-Type: application/json\r\n\r\n{\"a\":1}\r\n--7GLT4H34PS063LX684D--");
}

// Unknown units, such as 2 or -1, still produce the fileUnits part, with an empty value; the part
// is never left out.
TEST(MatPartBodies, FileUnitsAreMillimetresInchesOrNothing)
{
    const struct
    {
        int units;
        const char* text;
    } cases[] = {{0, "mm"}, {1, "inch"}, {2, ""}, {-1, ""}};
    for (const auto& c : cases) {
        const QByteArray body = MatNetworkRequest::MakeFilePartBody(QStringLiteral("m.zip"), "PK", c.units);
        const QByteArray expected =
            QByteArray("--7GLT4H34PS063LX684D\r\nContent-Disposition: form-data; name=\"file\"; filename=\"m.zip\"\r\n"
                       "Content-Type: application/octet-stream\r\n\r\nPK\r\n--7GLT4H34PS063LX684D\r\n"
                       "Content-Disposition: form-data; name=\"fileUnits\"\r\n\r\n")
            + c.text + "\r\n--7GLT4H34PS063LX684D--";
        EXPECT_EQ(body.toStdString(), expected.toStdString()) << c.units;
    }
}

TEST(MatPartBodies, FileNameIsWrittenInUtf8)
{
    const QString name = QStringLiteral("Modell_Grüße_скан.zip");
    const QByteArray body = MatNetworkRequest::MakeFilePartBody(name, "x", 0);
    EXPECT_TRUE(body.contains("filename=\"" + name.toUtf8() + "\"\r\n"));
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, and "e" is one.
    EXPECT_TRUE(body.contains("filename=\"Modell_Gr\xc3\xbc\xc3\x9f" "e_\xd1\x81\xd0\xba\xd0\xb0\xd0\xbd.zip\""));
}

TEST(MatServiceAddress, OnlyHttpsOrLoopbackLeaves)
{
    const struct
    {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://print.example/web-api/pricing/model", true},
        {"http://127.0.0.1:8080/web-api/cart/post", true},
        {"http://localhost/web-api/cart/post", true},
        {"http://[::1]:81/x", true},
        {"http://print.example/web-api/pricing/model", false},
        {"http://10.0.0.7/x", false},
        {"ftp://print.example/x", false},
        {"web-api/pricing/model", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedServiceAddress(QUrl(QString::fromLatin1(c.url), QUrl::TolerantMode)), c.allowed) << c.url;
}

} // namespace
