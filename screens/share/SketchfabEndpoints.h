#pragma once

#include <QString>

// The Sketchfab client's outside addresses. Like SocialEndpoints they are
// configuration: the build fills them (VELMORA_SOCIAL_SKETCHFAB_*), a
// non-empty setting under "VexaSettings/Social" of the same name replaces a
// build value, and Install replaces them all for the whole process.
struct SketchfabEndpoints
{
    QString webHost;  // "SketchfabWeb": sign-in, tokens, model pages (ends in "/")
    QString apiHost;  // "SketchfabApi": profile and models (ends in "/")
    // "SketchfabRedirect": the address registered for the application, to
    // which the sign-in page sends the user back with the code.
    QString redirectUri;

    static SketchfabEndpoints BuiltIn();
    static SketchfabEndpoints Current();
    static void Install(const SketchfabEndpoints& endpoints);
    static void Uninstall();

    QString AuthorizePage() const { return webHost + QStringLiteral("oauth2/authorize/"); }
    QString TokenEndpoint() const { return webHost + QStringLiteral("oauth2/token/"); }
    QString ProfileEndpoint() const { return apiHost + QStringLiteral("v2/users/me"); }
    QString ModelsEndpoint() const { return apiHost + QStringLiteral("v2/models"); }
    QString ModelPageBase() const { return webHost + QStringLiteral("models"); }
};
