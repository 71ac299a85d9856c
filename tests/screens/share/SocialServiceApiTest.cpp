/*
 * Checks what a service answers before it has been used, and the file size check, which needs only
 * a path and a limit.
 */
#include "screens/share/TwitterService.h"

#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(SocialServiceApi, FreshLastErrorIsUnknownErrorAndStays)
{
    TwitterService client;
    EXPECT_EQ(client.lastError(), QStringLiteral("Unknown error"));
    EXPECT_EQ(client.lastError(), QStringLiteral("Unknown error"));
    EXPECT_TRUE(client.lastResultUrl().isEmpty());
}

TEST(SocialServiceApi, FileSizeLimit)
{
    velmoratest::TempDir folder;
    const QString path = QString::fromStdString(folder.File("ten.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(10, 'x'));
    file.close();
    struct Case
    {
        QString path;
        int limit;
        bool allowed;
    };
    // A limit of zero or below means no limit, and a missing file passes even at 1. The limit is
    // inclusive: the 10 byte file passes at 10 and fails at 9.
    const Case cases[] = {
        {QString::fromStdString(folder.File("missing.bin")), 1, true},
        {path, 0, true},
        {path, -5, true},
        {path, 10, true},
        {path, 9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SocialServiceApi::isFileSizeAllowed(c.path, c.limit), c.allowed) << c.limit;
}

} // namespace
