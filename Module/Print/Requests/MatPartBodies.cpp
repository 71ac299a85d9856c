#include "Module/Print/Requests/MatNetworkRequest.h"

namespace {

const char kBoundary[] = "7GLT4H34PS063LX684D";
const char kLineEnd[] = "\r\n";

} // namespace

QByteArray MatNetworkRequest::Boundary()
{
    return QByteArray(kBoundary);
}

QByteArray MatNetworkRequest::MakeJsonPartBody(const QByteArray& json)
{
    QByteArray body;
    body.reserve(json.size() + 100);
    body += "--";
    body += kBoundary;
    body += kLineEnd;
    body += "Content-Type: application/json";
    body += kLineEnd;
    body += kLineEnd;
    body += json;
    body += kLineEnd;
    body += "--";
    body += kBoundary;
    body += "--";
    return body;
}

QByteArray MatNetworkRequest::MakeFilePartBody(const QString& fileName, const QByteArray& fileBytes, int units)
{
    QByteArray body;
    body.reserve(fileBytes.size() + 256);
    body += "--";
    body += kBoundary;
    body += kLineEnd;
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"";
    body += fileName.toUtf8();
    body += '"';
    body += kLineEnd;
    body += "Content-Type: application/octet-stream";
    body += kLineEnd;
    body += kLineEnd;
    body += fileBytes;
    body += kLineEnd;
    body += "--";
    body += kBoundary;
    body += kLineEnd;
    body += "Content-Disposition: form-data; name=\"fileUnits\"";
    body += kLineEnd;
    body += kLineEnd;
    if (units == 0)
        body += "mm";
    else if (units == 1)
        body += "inch";
    body += kLineEnd;
    body += "--";
    body += kBoundary;
    body += "--";
    return body;
}
