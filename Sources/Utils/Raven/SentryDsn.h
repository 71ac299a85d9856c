#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The parts of an error-report DSN ("https://public:secret@host/project").
// The DSN is configuration: nothing here knows a value of its own.
struct SentryDsn
{
    QString scheme;
    QString publicKey;
    QString secretKey;
    QString host;
    int port = -1;      // -1: the scheme's default port
    QString pathPrefix; // the path before the project, without its last "/"
    QString project;

    // Parses a DSN read tolerantly as a URL. Empty when it is not a valid
    // URL, or when it names no host, no project or a scheme other than
    // http and https (there would be nowhere to post to).
    static std::optional<SentryDsn> Parse(const QString& dsn);

    // <scheme>://<host>[:port]<path prefix>/api/<project>/store/
    QUrl StoreUrl() const;

    // The "X-Sentry-Auth" header value; carries the secret key, so it goes
    // only to the DSN's own origin and is never logged.
    QByteArray AuthHeader(const QString& clientName, const QString& timestamp) const;
};
