/*
 * Points the background-removal service at a local peer and scripts what it answers. The
 * constructor installs a service configuration built from the peer's address and the destructor
 * uninstalls it, so the peer must be running first and must outlive the object. Answers are set
 * and requests read back by method and path. The free functions build the image and archive bytes
 * that such answers carry.
 */
#include "tests/screens/arfactory/removebg/RemoveBgPeer.h"

#include "screens/arfactory/removebg/RemoveBGService.h"

#include "imageprocessing/vimage/MemoryImage.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace velmoratest {

RemoveBgRoutes::RemoveBgRoutes(CloudPeer& peer, int accountTimeoutMs, int removalTimeoutMs)
    : m_peer(peer)
{
    removeBG::ServiceConfig config;
    // The version prefix has to agree with the paths scripted and queried below.
    config.baseUrl = peer.Server().Url(QStringLiteral("/v1.0/"));
    config.accountTimeoutMs = accountTimeoutMs;
    config.removalTimeoutMs = removalTimeoutMs;
    removeBG::ServiceConfig::Install(config);
}

// Uninstall takes no argument, so two of these objects should not overlap in time.
RemoveBgRoutes::~RemoveBgRoutes()
{
    removeBG::ServiceConfig::Uninstall();
}

void RemoveBgRoutes::ScriptAccount(const std::vector<Response>& answers)
{
    m_peer.Server().Script("GET", "/v1.0/account", answers);
}

void RemoveBgRoutes::ScriptRemoval(const std::vector<Response>& answers)
{
    m_peer.Server().Script("POST", "/v1.0/removebg", answers);
}

std::vector<CloudPeer::Request> RemoveBgRoutes::AccountRequests() const
{
    return m_peer.RequestsTo("GET", "/v1.0/account");
}

std::vector<CloudPeer::Request> RemoveBgRoutes::RemovalRequests() const
{
    return m_peer.RequestsTo("POST", "/v1.0/removebg");
}

RemoveBgRoutes::Response RemoveBgRoutes::Json(int status, const QByteArray& body)
{
    Response response;
    response.status = status;
    response.contentType = "application/json";
    response.body = body;
    return response;
}

// The status is left at the default of Response.
RemoveBgRoutes::Response RemoveBgRoutes::Zip(const QByteArray& archive)
{
    Response response;
    response.contentType = "application/zip";
    response.body = archive;
    return response;
}

// An error answer in JSON plus the header: 2 seconds gives the line "Retry-After: 2".
RemoveBgRoutes::Response RemoveBgRoutes::RetryAfter(int status, int seconds)
{
    Response response = Json(status, "{\"errors\":[{\"title\":\"Rate limit exceeded\"}]}");
    response.headerLines.append("Retry-After: " + QByteArray::number(seconds));
    return response;
}

QByteArray MaskPng(int width, int height)
{
    const std::shared_ptr<vimage::IImage> image = vimage::CreateMemoryImage(width, height, 1);
    if (!image)
        return QByteArray();
    // Shared with the stream, so what the encoder writes can be read from here afterwards.
    auto bytes = std::make_shared<QByteArray>();
    const auto stream = vstreams::MakeMemoryStream(bytes);
    if (!stream || vimage::opencv::CreatePngEncoder(3)->Encode(*image, stream) == 0)
        return QByteArray();
    return *bytes;
}

// Returns an empty array if any step fails. The archive is written to a file in a temporary
// folder, which is deleted on return, after the contents have been read.
QByteArray ZipOf(const std::vector<std::pair<std::string, QByteArray>>& entries)
{
    QTemporaryDir folder;
    const std::string path = (folder.path() + QStringLiteral("/reply.zip")).toStdString();
    {
        // The inner block releases the archive object before the file is opened for reading.
        const auto archive = vzip::OpenArchive(path);
        if (!archive)
            return QByteArray();
        for (const auto& entry : entries) {
            if (!archive->AddEntry(entry.first, vstreams::MakeMemoryStream(std::make_shared<QByteArray>(entry.second)),
                                   vzip::EntryOptions()))
                return QByteArray();
        }
        if (!archive->Commit({}))
            return QByteArray();
    }
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace velmoratest
