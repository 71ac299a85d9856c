/*
 * Packs banks of chunks into upload parts and checks the parts through their providers: name,
 * content type, length, digest and bytes. The fixture owns the temp folder and the progress log,
 * and its Input helper builds requests with small size limits so that packs split early. Most
 * tests go through Generator::Pack; the last one builds a packer, runs it and then asks for its
 * providers, in that order.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/Sources/Utils/vpack/PackTestSupport.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>

#include <set>

#include <gtest/gtest.h>

using namespace cloud;
using namespace cloud::model3dview;

namespace {

TEST(UploadFileKinds, MimeTypesAndDescriptions)
{
    // Kinds 1 and 5 have no MIME type, and values outside the table, such as 9 and -1, give an
    // empty string instead of failing.
    const std::vector<std::pair<int, const char*>> table = {
        {0, "image/jpeg"}, {1, ""}, {2, "image/vnd.orbiquant"}, {3, "text/plain"},
        {4, "image/vnd.orbiquant+masks"}, {5, ""}, {6, "image/vnd.orbiquant+ar-color"},
        {7, "image/vnd.orbiquant+ar-masks"}, {9, ""}, {-1, ""},
    };
    for (const auto& row : table)
        EXPECT_EQ(UploadFileKindMimeType(row.first), QString::fromLatin1(row.second)) << row.first;

    EXPECT_EQ(UploadFileDescription().kind, 5);
    EXPECT_EQ(UploadFileDescription::Preview().name, QStringLiteral("c-preview"));
    EXPECT_EQ(UploadFileDescription::Pack().kind, 2);
    EXPECT_EQ(UploadFileDescription::ARColor().name, QStringLiteral("c-ar-color"));
    EXPECT_EQ(UploadFileDescription::ARMasks().kind, 7);
}

TEST(UploadFileProviders, EmptyAndPreview)
{
    MemoryUploadFileProvider empty{QByteArray()};
    EXPECT_EQ(empty.GetContentLength(), 0);
    // No content still yields a full MD5 digest, the one of zero bytes, not an empty value.
    EXPECT_EQ(empty.GetMD5Hash(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(empty.GetContentType(), QString());

    PreviewFileProvider preview(QByteArray("abc"));
    EXPECT_EQ(preview.GetName(), QStringLiteral("c-preview"));
    EXPECT_EQ(preview.GetContentType(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(preview.GetMD5Hash(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
}

class PackingTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use m_temp
    // without checking it.
    void SetUp() override
    {
        m_temp = vstreams::MakeTempFolder(m_dir.File("scratch"));
        ASSERT_TRUE(m_temp);
    }

    // The progress callback captures the fixture and appends to m_progress, which is not cleared
    // between runs. A test that packs twice would see both runs in one log, and the non-decreasing
    // check would then compare across them.
    PackingInput Input(std::vector<PreparedData> data)
    {
        PackingInput input;
        input.tempFolder = m_temp;
        input.preparedData = std::move(data);
        input.entrySettings.subPackMaxSizeMB = 1;
        input.entrySettings.packMaxSizesMB = {1, 1, 1};
        input.entrySettings.firstSubPackImageCount = 2;
        input.progress = [this](double f) { m_progress.push_back(f); };
        return input;
    }

    // Computes the digest with the external md5sum tool, so the provider's hash is not compared
    // with the same implementation. The file is closed before the tool starts so that all bytes
    // are on disk. The tool prints the digest followed by the path, hence the cut at 32 hex
    // digits, and the counter gives each call a new file name.
    std::string Md5sum(const QByteArray& bytes)
    {
        const std::string path = m_dir.File("part" + std::to_string(m_parts++));
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QProcess md5;
        md5.start(QStringLiteral("md5sum"), {QString::fromStdString(path)});
        EXPECT_TRUE(md5.waitForFinished(60000));
        return md5.readAllStandardOutput().left(32).toStdString();
    }

    velmoratest::TempDir m_dir;
    std::shared_ptr<vstreams::ITempFolder> m_temp;
    std::vector<double> m_progress;
    int m_parts = 0;
};

TEST_F(PackingTest, NoPreparedDataIsInvalid)
{
    const PackingResult result = Generator().Pack(Input({}));
    EXPECT_EQ(result.code, PackingInvalidInputs);
    EXPECT_TRUE(result.providers.empty());
}

TEST_F(PackingTest, PartsInPreparingOrderWithProgressShared)
{
    // Large chunks so that the web pack is cut into several parts.
    std::vector<std::vector<size_t>> levels = {std::vector<size_t>(6, 300000), std::vector<size_t>(6, 400000)};
    // Each inner list gives the chunk sizes of one level. The web bank holds 6 * 300000 + 6 *
    // 400000 = 4.2 million bytes against limits of 1 MB, while the AR banks stay at a few thousand
    // bytes.
    auto web = vpacktest::MakeBank("jpg", levels);
    auto arColor = vpacktest::MakeBank("jpg", {{1000, 2000}});
    auto arMasks = vpacktest::MakeBank("png", {{500, 700}});
    const PackingResult result = Generator().Pack(Input({{web, UploadFileDescription::Pack()},
                                                         {arColor, UploadFileDescription::ARColor()},
                                                         {arMasks, UploadFileDescription::ARMasks()}}));
    ASSERT_EQ(result.code, PackingOk);
    ASSERT_GT(result.providers.size(), 3u);

    // c-pack parts first, then the AR colour parts, then the AR mask parts.
    std::vector<QString> order;
    // Runs of equal names collapse to one entry. If a part of one bank landed among those of
    // another, its name would appear twice, so the comparison proves both the order and that each
    // bank's parts are adjacent.
    for (const auto& provider : result.providers)
        if (order.empty() || order.back() != provider->GetName())
            order.push_back(provider->GetName());
    EXPECT_EQ(order, (std::vector<QString>{"c-pack", "c-ar-color", "c-ar-masks"}));
    size_t webParts = 0;
    for (const auto& provider : result.providers)
        webParts += provider->GetName() == QStringLiteral("c-pack");
    EXPECT_GE(webParts, 2u);

    // The set drops duplicates, so its size equals the provider count only if no two parts share a
    // digest. Two providers serving the same part would fail here.
    std::set<QByteArray> hashes;
    for (const auto& provider : result.providers) {
        const QByteArray bytes = provider->GetData();
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(provider->GetContentLength(), bytes.size());
        EXPECT_EQ(provider->GetMD5Hash().toStdString(), Md5sum(bytes));
        EXPECT_EQ(provider->GetData(), bytes); // read again from the packer
        hashes.insert(provider->GetMD5Hash());
    }
    EXPECT_EQ(hashes.size(), result.providers.size());
    EXPECT_EQ(result.providers.front()->GetContentType(), QStringLiteral("image/vnd.orbiquant"));

    ASSERT_FALSE(m_progress.empty());
    // Equal neighbours are allowed, since one packer may end on the value where the next begins.
    for (size_t i = 1; i < m_progress.size(); ++i)
        EXPECT_LE(m_progress[i - 1], m_progress[i]);
    EXPECT_GE(m_progress.front(), 0.0);
    EXPECT_LE(m_progress.back(), 1.0);
}

TEST_F(PackingTest, TwoBanksShareProgressInHalves)
{
    auto first = vpacktest::MakeBank("jpg", {{1000, 2000, 3000}});
    auto second = vpacktest::MakeBank("jpg", {{1000, 2000, 3000}});
    std::vector<double> firstHalf;
    std::vector<double> secondHalf;
    PackingInput input = Input({{first, UploadFileDescription::Pack()}, {second, UploadFileDescription::ARColor()}});
    const PackingResult result = Generator().Pack(input);
    ASSERT_EQ(result.code, PackingOk);
    // The first packer reports within 0 .. 0.5, the second within 0.5 .. 1.
    bool seenSecond = false;
    for (double f : m_progress) {
        // The test is strict because exactly 0.5 can be the end of the first half or the start of
        // the second. Once a value such as 0.6 has been seen, nothing may fall back below 0.5.
        if (f > 0.5)
            seenSecond = true;
        if (seenSecond) {
            EXPECT_GE(f, 0.5);
        }
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
    }
    EXPECT_TRUE(seenSecond);
    EXPECT_DOUBLE_EQ(m_progress.back(), 1.0);
}

TEST_F(PackingTest, MissingTempFolderFailsThePacking)
{
    PackingInput input = Input({{vpacktest::MakeBank("jpg", {{100}}), UploadFileDescription::Pack()}});
    // The data is valid here, so the missing folder shows up as PackingFailed, unlike an empty
    // data list, which is PackingInvalidInputs.
    input.tempFolder = nullptr;
    EXPECT_EQ(Generator().Pack(input).code, PackingFailed);
}

TEST_F(PackingTest, UnknownEntryGivesNoProviders)
{
    auto bank = vpacktest::MakeBank("jpg", {{100}});
    PackingInput input = Input({{bank, UploadFileDescription::Pack()}});
    Generator generator;
    auto packer = generator.BuildPacker(input, bank, m_temp);
    ASSERT_TRUE(packer);
    // The packer has to run before providers are requested from it; the null argument means that
    // nobody listens to the progress.
    ASSERT_TRUE(packer->Pack(nullptr));
    std::vector<std::shared_ptr<UploadFileProviderBase>> providers;
    // The bank holds just "jpg", so asking for "png" leaves the list empty and raises no error.
    generator.AddPackFileProviders(packer, "png", UploadFileDescription::Pack(), providers);
    EXPECT_TRUE(providers.empty());
    // A provider can be constructed for a part that does not exist, here index 99. It then acts as
    // an empty file, with length 0 and the digest of no bytes.
    PackFileProvider beyond(packer, "jpg", 99, UploadFileDescription::Pack());
    EXPECT_EQ(beyond.GetContentLength(), 0);
    EXPECT_EQ(beyond.GetMD5Hash(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
}

} // namespace
