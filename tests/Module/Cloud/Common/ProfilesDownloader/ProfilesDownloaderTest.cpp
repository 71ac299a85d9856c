/*
 * Downloads a gzip-compressed preset from a local peer and checks that the saved file holds the
 * decoded text, both against the original and against what the gzip tool makes of the same bytes;
 * a body that is not compressed or decodes to nothing must be refused.
 */
#include "Module/Cloud/Common/ProfilesDownloader/ProfilesDownloader.h"

#include "tests/support/CloudPeer.h"
#include "tests/support/PaymentsPeer.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QNetworkProxy>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using velmoratest::CloudPeer;

// The helpers here return different marker texts on failure, so a missing file can't equal a
// failed unpacking or pass for an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The served body as the gzip tool reads it back.
QByteArray GunzipByTool(const QByteArray& body, const QString& folder)
{
    QFile served(folder + QStringLiteral("/served.gz"));
    if (!served.open(QIODevice::WriteOnly) || served.write(body) != body.size())
        return QByteArray("<not written>");
    // gzip reads the file by name, so the bytes have to be flushed first.
    served.close();
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), served.fileName()});
    if (!gzip.waitForFinished(60000) || gzip.exitCode() != 0)
        return QByteArray("<gzip failed>");
    return gzip.readAllStandardOutput();
}

TEST(ProfilesDownloader, AGzipCompressedPresetIsSavedDecoded)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    velmoratest::PaymentsPeer files(peer);
    QByteArray preset = "<?xml version=\"1.0\"?>\n<Presets>";
    for (int i = 0; i < 200; ++i)
        preset += "<Preset name=\"p" + QByteArray::number(i) + "\" smooth=\"0.5\"/>";
    preset += "</Presets>\n";
    const QByteArray served = velmoratest::GzipBytes(preset);
    files.ServeFile("/presets/user.xml.gz", served, "application/octet-stream");
    files.ServeFile("/presets/plain.xml", preset, "text/xml");

    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    const QString path = folder + QStringLiteral("/made/here/presets.xml");
    // The folders made/here do not exist yet in the new temporary folder, so Download has to
    // create them.
    ASSERT_TRUE(ProfilesDownloader().Download(peer.Server().Url(QStringLiteral("/presets/user.xml.gz")), path));
    EXPECT_EQ(ReadAll(path), GunzipByTool(served, folder));
    EXPECT_EQ(ReadAll(path), preset);

    // A body that is neither a ZIP nor compressed is no cloud copy.
    EXPECT_FALSE(ProfilesDownloader().Download(peer.Server().Url(QStringLiteral("/presets/plain.xml")), path));
    // Valid gzip around an empty preset counts as a failure too.
    QByteArray read;
    EXPECT_FALSE(ProfilesDownloader::ReadPreset(velmoratest::GzipBytes(QByteArray()), read));
}

} // namespace
