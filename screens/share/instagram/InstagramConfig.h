#pragma once

#include <QString>

namespace insta_api {

// What the client needs to know of Instagram: where the API and the web
// site are, the key its request bodies are signed with, and how it
// presents itself. Settings under "VexaSettings/Social" replace the
// defaults ("InstagramApiHost", "InstagramWebHost", "InstagramSigningKey",
// "InstagramUserAgent", "InstagramCapabilities", "InstagramConnectionType");
// the API host and the signing key have no built-in value. Install
// replaces them all for the whole process (a test points the client at a
// loopback peer).
struct InstagramConfig
{
    QString apiHost;        // scheme and host, without the "/api/v1" path
    QString webHost;        // where post pages live ("/p/<code>")
    QString signingKey;     // 64 lower-case hexadecimal characters, used as text
    QString keyVersion;
    QString userAgent;
    QString capabilities;
    QString connectionType;

    // apiHost followed by "/api/v1".
    QString ApiBase() const;
    // Signing in needs the API host and the signing key.
    bool IsComplete() const;

    static InstagramConfig Defaults();
    // Installed values, else the defaults with the settings over them. Any thread.
    static InstagramConfig Current();
    static void Install(const InstagramConfig& config);
    static void Uninstall();
};

} // namespace insta_api
