/*
 * Runs the legacy session probes over small files written by Builder into a temporary directory.
 * One test walks the kind numbers and the category each gives. The other puts six fixtures, from a
 * full photo session down to a missing file, through the same six probes. Most outputs are preset
 * before the call, so the tests also show what a refused probe does to them.
 */
#include "formats/vxmlegacy/SessionProbes.h"
#include "tests/formats/vxmlegacy/LegacyPhotoWriter.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace legacyphoto;
using namespace vexaformat::legacy;

namespace {

// Returns the path as well, so a fixture can be written right inside the initializer of a case.
std::string Write(const velmoratest::TempDir& dir, const std::string& name, const Builder& builder)
{
    builder.Save(dir.File(name));
    return dir.File(name);
}

TEST(SessionProbesTest, KindGivesCategory)
{
    velmoratest::TempDir dir;
    // Kinds -1 and 6 lie just outside the accepted 0 to 5. For them category must still hold its
    // preset -7, so a refusal leaves the output alone.
    const struct { int kind; bool ok; int category; } cases[] = {
        {0, true, 2}, {1, true, 2}, {2, true, 2}, {3, true, 2}, {4, true, 0}, {5, true, 1}, {-1, false, -7}, {6, false, -7}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        Builder b(5, test.kind);
        b.Add(20, SkuChunk("AB"));
        // The + 1 keeps a minus sign out of the file name: kind -1 becomes k0.vxm.
        const std::string path = Write(dir, "k" + std::to_string(test.kind + 1) + ".vxm", b);
        int category = -7;
        EXPECT_EQ(GetLegacySessionInfo(path, category), test.ok);
        EXPECT_EQ(category, test.category);
        vexaformat::SessionFileInfo info;
        info.path = path;
        EXPECT_EQ(GetSessionFileInfo(info), test.ok);
        if (test.ok) {
            EXPECT_EQ(info.category, test.category);
            EXPECT_EQ(info.sku, "AB");
            EXPECT_TRUE(info.isStaticObject); // unread, or a photo session without chunk 39
        }
    }
}

TEST(SessionProbesTest, EveryProbeOnEveryFixture)
{
    velmoratest::TempDir dir;
    Builder photo;
    photo.Add(0, PreviewChunk(Picture(9, 7, 1)));
    photo.Add(20, SkuChunk("X1"));
    photo.Add(39, QByteArray(1, '\0'));
    Builder oneCharSku;
    // A one-character text counts as read, yet the SKU comes back empty.
    oneCharSku.Add(20, SkuChunk("Z"));
    Builder scan(5, 2);
    Builder otherMagic(5, 4, "ABCD");
    QFile shortFile(QString::fromStdString(dir.File("short.vxm")));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // This overload of write stops at the first zero byte, so five bytes reach the disk, less than
    // the 12-byte header.
    shortFile.write("OVXM\5\0\0");
    shortFile.close();

    struct Case
    {
        std::string path;
        bool legacy, photo, info, sku, staticOk, preview;
        std::string expectedSku;
        bool isStatic;
    };
    // Magic and kind are probed apart: scan.vxm has the right magic but kind 2, magic.vxm the
    // reverse, so each passes just one of the first two probes.
    const Case cases[] = {
        {Write(dir, "photo.vxm", photo), true, true, true, true, true, true, "X1", false},
        {Write(dir, "onechar.vxm", oneCharSku), true, true, true, true, true, false, "", true},
        {Write(dir, "scan.vxm", scan), true, false, true, true, false, false, "", true},
        {Write(dir, "magic.vxm", otherMagic), false, true, false, false, false, false, "", true},
        {dir.File("short.vxm"), false, false, false, false, false, false, "", true},
        {dir.File("missing.vxm"), false, false, false, false, false, false, "", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(IsLegacySessionFile(test.path), test.legacy);
        EXPECT_EQ(IsLegacyPhotoSession(test.path), test.photo);
        vexaformat::SessionFileInfo info;
        info.path = test.path;
        EXPECT_EQ(GetSessionFileInfo(info), test.info);
        // Starts non-empty because every row, refused ones too, expects the old text to be gone
        // afterwards.
        std::string sku = "old";
        EXPECT_EQ(ReadSessionSku(test.path, sku), test.sku);
        EXPECT_EQ(sku, test.expectedSku);
        bool flag = true;
        EXPECT_EQ(ProbeIsStaticObject(test.path, flag), test.staticOk);
        if (test.staticOk) {
            EXPECT_EQ(flag, test.isStatic);
        }
        QImage image;
        EXPECT_EQ(ReadLegacyPreview(test.path, image), test.preview);
        if (test.preview) {
            EXPECT_EQ(image.size(), QSize(9, 7));
        }
    }
}

} // namespace
