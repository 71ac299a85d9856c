#include "tests/Module/Cloud/Common/UploadService/UploadServiceFixture.h"

#include "tests/support/QtPrinters.h"

#include <QImage>

#include <atomic>
#include <thread>

namespace {

using velmoratest::CloudPeer;
using velmoratest::FilesReply;
using velmoratest::UploadServiceFixture;

ExportedMeshBuffers TwoItemBuffers()
{
    ExportedMeshBuffers buffers;
    buffers.binName = QStringLiteral("scan.bin.gz");
    buffers.binData = QByteArray(20000, 'z');
    buffers.binSize = 50000;
    buffers.textureNames = {QStringLiteral("scan_tex_0.jpg")};
    buffers.textureData = {QByteArray(3000, 't')};
    return buffers;
}

using UploadServiceCancelTest = UploadServiceFixture;

TEST_F(UploadServiceCancelTest, CancelWhileIdleLeavesTheServiceUsable)
{
    m_service.CancelUpload();
    m_peer.ScriptFiles({FilesReply("m-1", {})});
    m_peer.ScriptInfo("user-7", "m-1", {CloudPeer::ModelStatus("processed")});
    EXPECT_EQ(m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams()), UploadService::Processed);
    const QStringList lines = velmoratest::TakeLogLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("UploadService >> CancelUpload")));
    EXPECT_TRUE(lines.contains(QStringLiteral("UploadService << CancelUpload")));
}

TEST_F(UploadServiceCancelTest, CancelBetweenTransfersStopsBeforeTheNextItem)
{
    const ExportedMeshBuffers buffers = TwoItemBuffers();
    m_peer.ScriptFiles(
        {FilesReply("m-2", {m_peer.OpenStorageSession("bin"), m_peer.OpenStorageSession("tex")})});
    m_peer.ScriptInfo("user-7", "m-2", {CloudPeer::ModelStatus("processed")});
    // The binary's closing progress arrives before its end: cancel there.
    QObject::connect(&m_service, &UploadService::UpServiceStatus, &m_service,
                     [this](float progress, UploadService::ProgressStatus status) {
                         if (status == UploadService::BinaryUploading && progress >= 1.0f)
                             m_service.CancelUpload();
                     });
    EXPECT_EQ(m_service.UploadModel(buffers, QImage(), CloudModelParams()), UploadService::Canceled);
    EXPECT_TRUE(m_peer.Storage().IsStored(QStringLiteral("bin")));
    EXPECT_FALSE(m_peer.Storage().IsStored(QStringLiteral("tex")));
    EXPECT_EQ(m_peer.Storage().Committed(QStringLiteral("tex")), 0);
    EXPECT_EQ(m_service.GetStatusText(), QStringLiteral("#UploadingCanceled"));
    EXPECT_TRUE(velmoratest::TakeLogLines().contains(QStringLiteral("UploadService: uploadContent canceled ")));
    EXPECT_EQ(CountRequests("GET", InfoPath("m-2")), 0u);

    // Usable again.
    m_peer.ScriptFiles({FilesReply("m-3", {})});
    m_peer.ScriptInfo("user-7", "m-3", {CloudPeer::ModelStatus("processed")});
    QObject::disconnect(&m_service, &UploadService::UpServiceStatus, nullptr, nullptr);
    EXPECT_EQ(m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams()), UploadService::Processed);
}

TEST_F(UploadServiceCancelTest, CancelDuringRetriedInitialisationIsNotLost)
{
    m_peer.ScriptFiles({CloudPeer::Slow(CloudPeer::Json(503, "{}"), 1500)});
    m_peer.ScriptProcess({CloudPeer::Slow(CloudPeer::Json(503, "{}"), 1500)});
    std::atomic<int> result{-1};
    std::thread uploader([this, &result] {
        result = m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams());
    });
    ASSERT_TRUE(WaitFor([this] { return CountRequests("POST", "/api/files") >= 1; }));
    m_service.CancelUpload();
    // Another service's waiting retry clears the retry manager's stop mark.
    UploadService other;
    other.SetUserInfo(velmoratest::MakeUploadUser());
    std::thread exporter([&other] { other.Export(QStringLiteral("x"), 0); });
    ASSERT_TRUE(WaitFor([&result] { return result.load() >= 0; }));
    uploader.join();
    other.CancelUpload();
    exporter.join();
    EXPECT_EQ(result.load(), static_cast<int>(UploadService::Canceled));
    // Five attempts would be the retry's own end: the cancel ended it first.
    EXPECT_LT(CountRequests("POST", "/api/files") - CountRequests("POST", "/api/files/"), 5u);
    EXPECT_EQ(CountRequests("GET", InfoPath("")), 0u);

    m_peer.ScriptFiles({FilesReply("m-4", {})});
    m_peer.ScriptInfo("user-7", "m-4", {CloudPeer::ModelStatus("processed")});
    EXPECT_EQ(m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams()), UploadService::Processed);
}

} // namespace
