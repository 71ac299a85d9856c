#pragma once

#include <QString>

// The outside hosts of the social clients, each ending in "/". They are
// configuration: the build fills them from its cache values
// (VELMORA_SOCIAL_*), a non-empty setting under "VexaSettings/Social"
// of the same name replaces a build value, and Install replaces them all
// for the whole process (a test points them at loopback peers).
struct SocialEndpoints
{
    QString graphHost;          // "GraphHost": the Graph API
    QString graphVideoHost;     // "GraphVideoHost": Graph video uploads
    QString facebookSite;       // "FacebookSite": post pages
    QString relayWorld;         // "FacebookRelayWorld": the sign-in relay's
    QString relayRegional;      // "FacebookRelayRegional": API host per edition
    QString productSite;        // "ProductSite": the product's web site
    QString twitterApi;         // "TwitterApi": tokens, statuses
    QString twitterSignIn;      // "TwitterSignIn": the authorize page
    QString twitterUpload;      // "TwitterUpload": media
    QString twitterSite;        // "TwitterSite": the tweet intent

    static SocialEndpoints BuiltIn();
    // Installed values, else the build values with the settings over them.
    // Any thread.
    static SocialEndpoints Current();
    static void Install(const SocialEndpoints& endpoints);
    // Back to the build values and settings.
    static void Uninstall();

    // The relay host of this build's edition.
    QString RelayHost() const;
};

// The credentials of the outside applications. They are settings under
// "VexaSettings/Social" without built-in values ("FacebookAppId",
// "FacebookAppSecret", "TwitterConsumerKey", "TwitterConsumerSecret"),
// never logged; empty when unset.
QString SocialCredential(const char* name);

// "VexaSettings/Social/FacebookSilenceMs": how long a Facebook request may
// go without a byte either way; 60000 when unset or not positive.
int FacebookSilenceLimitMs();
