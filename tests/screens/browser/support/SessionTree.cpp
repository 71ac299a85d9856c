/*
 * Writes the small session files and the folder tree that the browser suites read. WriteContainer
 * drives a container maker from Start to Save, WriteLegacy puts chunks into a builder, and
 * MakeSessionTree calls both for a fixed set of names. An ASSERT macro returns only from the
 * function it stands in, so a caller sees a failed write in the test's failure state, not in a
 * return value.
 */
#include "tests/screens/browser/support/SessionTree.h"

#include "formats/vxm/VXMContainerMaker.h"
#include "tests/formats/vxm/VXMTestSupport.h"
#include "tests/formats/vxmlegacy/LegacyPhotoWriter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace browsertest {

void WriteContainer(const QString& path, const std::string& sku, int width, int height, const std::string& version,
                    bool isStatic)
{
    const std::string target = path.toStdString();
    auto maker = std::make_shared<vexaformat::VXMContainerMakerImp>(target, target + ".making");
    ASSERT_TRUE(maker->Start());
    if (!version.empty())
        maker->SetVersionText(version);
    // The third argument follows from the size: a 200 x 100 thumbnail passes 300.
    ASSERT_TRUE(maker->SetThumbnail(vxmtest::MakeImage(width, height, width + height)));
    ASSERT_TRUE(maker->AddContainer("preview", vxmtest::MakeJpegContainer(2, 3)));
    ASSERT_TRUE(maker->Set3DView({0, 1}));
    maker->SetSku(sku);
    maker->SetStaticObject(isStatic);
    ASSERT_TRUE(maker->Save({}));
}

void WriteLegacy(const QString& path, int kind, const std::string& sku, int width, int height)
{
    legacyphoto::Builder builder(5, kind);
    if (width > 0)
        builder.Add(0, legacyphoto::PreviewChunk(legacyphoto::Picture(width, height, kind)));
    builder.Add(20, legacyphoto::SkuChunk(QByteArray::fromStdString(sku)));
    builder.Save(path.toStdString());
}

void MakeSessionTree(const QString& root)
{
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sub/deep")));
    WriteLegacy(root + QStringLiteral("/a_legacy3d.vxm"), 4, "LEG3D", 50, 100);
    WriteContainer(root + QStringLiteral("/b_view.vxm"), "SKU-B", 200, 100);
    WriteLegacy(root + QStringLiteral("/Chair.vxm"), 5, "CHAIR-AB", 40, 30);
    WriteLegacy(root + QStringLiteral("/scan.vxm"), 2, "SC-1", 60, 60);
    WriteContainer(root + QStringLiteral("/newer.vxm"), "NEW", 10, 10, "9.0.0");
    QFile notes(root + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a session");
    notes.close();
    WriteContainer(root + QStringLiteral("/sub/deep/nested.vxm"), "N-1", 20, 20);
    // QFile::link does not replace an existing entry, so the tree needs a root without one: a
    // second call on the same root fails here.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/loop")));
}

} // namespace browsertest
