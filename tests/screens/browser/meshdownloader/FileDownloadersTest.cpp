/*
 * Runs the mesh and invoice downloaders against a local scripted server. Start proposes a file
 * name to the path chooser, an empty answer cancels, and otherwise the address is fetched and
 * saved before Start returns its verdict. The chooser is static in the base class and replaced by
 * the fixture, which records the proposals. Failures appear as message boxes, and the success of a
 * mesh download is told by DownloadingFinished with the path.
 */
#include "screens/browser/meshdownloader/InvoiceDownloader.h"
#include "screens/browser/meshdownloader/MeshDownloader.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/PaymentsPeer.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

using velmoratest::CloudPeer;

// A function-local static, because the progress listener is a plain function pointer and cannot
// carry a reference to the test's own data.
std::vector<float>& Reported()
{
    static std::vector<float> fractions;
    return fractions;
}

void RecordProgress(float fraction, const char*)
{
    Reported().push_back(fraction);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that does not open apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class FileDownloadersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        m_folder = QString::fromStdString(m_dir.Path());
        m_payments.ServeFile("/files/invoice.pdf", m_pdf, "application/pdf");
        m_payments.ServeFile("/files/model.zip", m_zip, "application/zip");
        m_peer.Server().Script("GET", "/files/missing", CloudPeer::ApiError(404, "Not found", 404));
    }
    void TearDown() override
    {
        // The chooser outlives the test while its lambda holds this, so it must be replaced before
        // the fixture is destroyed. The folder setting is emptied because the next test's proposed
        // path would otherwise start from it.
        FileDownloaderBase::SetPathChooser({});
        UserSettings::Instance()->SetValue(QStringLiteral("LastModelsDir"), QString());
    }
    // The save question answered with the path; what it proposed is kept.
    void Answer(const QString& path)
    {
        FileDownloaderBase::SetPathChooser([this, path](QWidget*, const QString& proposed) {
            m_proposed.push_back(proposed);
            return path;
        });
    }
    QString Url(const char* path) { return m_peer.Server().Url(QString::fromLatin1(path)); }

    CloudPeer m_peer;
    // Built from m_peer, so it must stay declared after it.
    velmoratest::PaymentsPeer m_payments{m_peer};
    velmoratest::TempDir m_dir;
    QString m_folder;
    std::vector<QString> m_proposed;
    const QByteArray m_pdf = QByteArray("%PDF-1.4\n") + QByteArray(70000, 'p') + "\n%%EOF\n";
    const QByteArray m_zip = QByteArray("PK\x03\x04", 4) + QByteArray(1000, 'z');
};

TEST_F(FileDownloadersTest, ProposedNamesAndFoldersAndACancelThatAsksNothing)
{
    struct Case
    {
        QString name;
        QString proposed;
    };
    // The directory and the last extension go, and remaining dots become underscores: model.v2.stl
    // loses .stl, model.v2 turns into model_v2, and .zip is added. An empty name gives just
    // ".zip".
    const Case cases[] = {
        {QStringLiteral("scan.part.obj"), QStringLiteral("scan_part.zip")},
        {QString(), QStringLiteral(".zip")},
        {QStringLiteral("/a/b/model.v2.stl"), QStringLiteral("model_v2.zip")},
    };
    Answer(QString());
    MeshDownloader mesh;
    QSignalSpy finished(&mesh, &MeshDownloader::DownloadingFinished);
    for (const Case& c : cases)
        EXPECT_FALSE(mesh.Start(nullptr, Url("/files/model.zip"), c.name));
    ASSERT_EQ(m_proposed.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_proposed[i], DataPaths::Join(DataPaths::DocumentsRoot(), cases[i].proposed));

    // A remembered folder replaces the documents root for meshes. The invoice below still gets the
    // documents root although the setting is in place.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("LastModelsDir"), m_folder));
    EXPECT_FALSE(mesh.Start(nullptr, Url("/files/model.zip"), QStringLiteral("scan.part.obj")));
    EXPECT_EQ(m_proposed.back(), m_folder + QStringLiteral("/scan_part.zip"));

    InvoiceDownloader invoice;
    EXPECT_FALSE(invoice.Start(nullptr, Url("/files/invoice.pdf"), QStringLiteral("INV-42")));
    EXPECT_EQ(m_proposed.back(), DataPaths::Join(DataPaths::DocumentsRoot(), QStringLiteral("INV-42.pdf")));

    EXPECT_TRUE(m_peer.Server().Requests().empty()) << "a cancelled dialog asks nothing";
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(FileDownloadersTest, DownloadsIntoANewFolderAndTellWhere)
{
    // Neither new nor deeper exists yet, so the download has to create the folders itself. The
    // file is read right after Start, without an event loop in between, so it must be complete by
    // then.
    const QString zipPath = m_folder + QStringLiteral("/new/deeper/scan.zip");
    Answer(zipPath);
    MeshDownloader mesh;
    QSignalSpy finished(&mesh, &MeshDownloader::DownloadingFinished);
    ASSERT_TRUE(mesh.Start(nullptr, Url("/files/model.zip"), QStringLiteral("scan.obj")));
    EXPECT_EQ(ReadAll(zipPath), m_zip);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), zipPath);

    const QString pdfPath = m_folder + QStringLiteral("/invoices/INV-42.pdf");
    Answer(pdfPath);
    InvoiceDownloader invoice;
    ASSERT_TRUE(invoice.Start(nullptr, Url("/files/invoice.pdf"), QStringLiteral("INV-42")));
    EXPECT_EQ(ReadAll(pdfPath), m_pdf);
}

TEST_F(FileDownloadersTest, FailuresAreShownAndKeepTheOldFile)
{
    const QString failed = TranslatorError::Tr(QStringLiteral("Downloading failed"));
    const QString old = m_folder + QStringLiteral("/old.pdf");
    ASSERT_TRUE(Write(old, "the earlier invoice"));
    struct Case
    {
        const char* what;
        QString url;
        QString path;
        QString shown;
    };
    // The 404 row aims at the existing file to show that a failed download does not truncate it.
    // The local row names a readable file, so a downloader that followed file addresses would
    // leave copy.pdf behind.
    const Case cases[] = {
        {"404", Url("/files/missing"), old, failed},
        {"local address", QStringLiteral("file://") + old, m_folder + QStringLiteral("/copy.pdf"), failed},
        {"a folder as target", Url("/files/invoice.pdf"), m_folder, QStringLiteral("Can't save the file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Installed afresh for each row, so the count of one text belongs to this row alone.
        auto boxes = screentest::ScriptedBoxes::Install();
        Answer(c.path);
        InvoiceDownloader invoice;
        EXPECT_FALSE(invoice.Start(nullptr, c.url, QStringLiteral("x")));
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], c.shown);
    }
    EXPECT_EQ(ReadAll(old), QByteArray("the earlier invoice"));
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("/copy.pdf")));
    // Neither the local address nor a target that does not open is fetched.
    EXPECT_EQ(m_peer.RequestsTo("GET", "/files/").size(), 1u);

    // The mesh downloader tells nobody of a failure but the operator.
    auto boxes = screentest::ScriptedBoxes::Install();
    Answer(m_folder + QStringLiteral("/m.zip"));
    MeshDownloader mesh;
    QSignalSpy finished(&mesh, &MeshDownloader::DownloadingFinished);
    EXPECT_FALSE(mesh.Start(nullptr, Url("/files/missing"), QStringLiteral("m")));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(boxes->Texts().size(), 1u);
}

TEST(FileDownloaderProgress, OnlyFractionsFromZeroToOneAreReported)
{
    LogHub::AddProgressListener(&RecordProgress);
    Reported().clear();
    MeshDownloader mesh;
    // -0.01 and 1.01 lie just outside the range, while both ends belong to it. Calling the handler
    // directly needs no transfer.
    for (const float fraction : {-0.01f, 0.0f, 0.5f, 1.0f, 1.01f, 7.0f})
        mesh.OnDownloadProgress(fraction);
    EXPECT_EQ(Reported(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

} // namespace
