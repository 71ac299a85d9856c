/*
 * Checks the names given to exported pictures: preview and photo names built from the session
 * path, the picture size and an index, and the file suffix added where it is missing. The fixture
 * visits the player screen, puts a session handler into its mode and sets the preview index in the
 * image library, then whole strings are compared. The session and the preview index are not passed
 * as arguments, so both must be in place before a name is built.
 */
#include "screens/mainwindow/filenames/ExportFileNames.h"

#include "formats/session/handlers/SessionHandlerImpl.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/viewmodes/support/ManagerFixture.h"

#include <gtest/gtest.h>

using viewmodetest::ManagerFixture;

namespace {

// Gives the handler a session to attach; neither method touches its argument.
class PlainSession : public orbsession::ICurrentSession
{
public:
    int LoadSession(IVexaSessionFile*) override { return 0; }
    bool SaveSession(IVexaSessionFile*) override { return true; }
};

// The 3D View player (34) holds a session on the given path; an empty path
// leaves the screen without a session.
class ExportFileNamesTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        Visit({0, 34});
    }
    void TearDown() override
    {
        // The index lives in a library object that outlasts the test, and 3DView_000_2_3.jpg below
        // relies on finding it at 0.
        VexaImgProc::GetImgProcLib()->SetPreviewImageIndex(0);
        ManagerFixture::TearDown();
    }
    void HoldSession(const QString& path)
    {
        if (path.isEmpty()) {
            ModeOf(34)->session.reset();
            return;
        }
        auto handler = std::make_shared<orbsession::SessionHandlerImpl>();
        handler->AttachSession(std::make_shared<PlainSession>());
        handler->SetSessionPath(path);
        ModeOf(34)->session = handler;
    }
};

struct NameCase
{
    const char* session;
    int preview;
    int exportIndex;
    const char* prefix;
    const char* previewName;
    const char* exportName;
};

TEST_F(ExportFileNamesTest, NamesFromSessionSizeAndIndex)
{
    // The preview number is padded to three digits, so 7 gives 007 while 1000 keeps all four. The
    // export index is not padded, and -1 leaves nothing after the last underscore. Only the last
    // suffix of the session file is dropped: a.b.vxm gives a.b. Without a session the preview
    // falls back to 3DView, but a photo name does so only when the prefix is empty too.
    const NameCase cases[] = {
        {"/scans/Shoe.vxm", 7, 2, "/export/", "Shoe_007_1920_1080.jpg", "/export/Shoe_1920_1080_2.jpg"},
        {"/scans/Shoe.vxm", 123, -1, "/export/", "Shoe_123_1920_1080.jpg", "/export/Shoe_1920_1080_.jpg"},
        {"/scans/Shoe.vxm", 1000, 0, "", "Shoe_1000_1920_1080.jpg", "Shoe_1920_1080_0.jpg"},
        {"/scans/Shoe.vxm", 42, 3, "", "Shoe_042_1920_1080.jpg", "Shoe_1920_1080_3.jpg"},
        {"", 7, 2, "/export/", "3DView_007_1920_1080.jpg", "/export/_1920_1080_2.jpg"},
        {"", 7, 2, "", "3DView_007_1920_1080.jpg", "3DView_1920_1080_2.jpg"},
        {"/scans/a.b.vxm", 7, 2, "", "a.b_007_1920_1080.jpg", "a.b_1920_1080_2.jpg"},
    };
    const QSize size(1920, 1080);
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.session) + " " + std::to_string(c.preview));
        HoldSession(QString::fromUtf8(c.session));
        VexaImgProc::GetImgProcLib()->SetPreviewImageIndex(c.preview);
        EXPECT_EQ(BuildPreviewFileName(size).toStdString(), c.previewName);
        EXPECT_EQ(BuildPhotoFileName(QString::fromUtf8(c.prefix), size, c.exportIndex).toStdString(), c.exportName);
    }
}

TEST_F(ExportFileNamesTest, TheCurrentScreensSessionIsUsed)
{
    HoldSession(QStringLiteral("/scans/Shoe.vxm"));
    ASSERT_TRUE(GetCurrentSessionHandler());
    // The start screen keeps no session.
    Visit({0});
    EXPECT_FALSE(GetCurrentSessionHandler());
    EXPECT_EQ(BuildPreviewFileName(QSize(2, 3)).toStdString(), "3DView_000_2_3.jpg");
}

TEST(EnsureFileSuffix, AddsOnlyAMissingSuffix)
{
    // An empty name stays empty, case is ignored, a different suffix is kept in front of the new
    // one, and the dot in dir.v2 does not count as a suffix.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"photo", "photo.jpg"},
        {"photo.JPG", "photo.JPG"},
        {"photo.png", "photo.png.jpg"},
        {"dir.v2/photo", "dir.v2/photo.jpg"},
    };
    for (const auto& c : cases) {
        QString name = QString::fromUtf8(c.first);
        EnsureFileSuffix(QStringLiteral("jpg"), name);
        EXPECT_EQ(name.toStdString(), c.second) << c.first;
    }
    QString dotted = QStringLiteral("photo");
    EnsureFileSuffix(QStringLiteral(".jpg"), dotted);
    // A suffix given with its dot is appended as it stands.
    EXPECT_EQ(dotted.toStdString(), "photo.jpg");
}

} // namespace
