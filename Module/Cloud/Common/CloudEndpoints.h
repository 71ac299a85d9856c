#pragma once

#include <QString>

// The outside addresses the cloud layer polls: the cloud API base address of
// each edition, for production and staging (each ending in "/"), and the
// outside web site that tells a missing internet connection apart from an
// unreachable cloud. They are configuration: the build fills them from its
// cache values (VELMORA_CLOUD_*), and Install replaces them for the whole
// process (a test points them at a loopback server).
struct CloudEndpoints
{
    QString worldApi;
    QString worldStagingApi;
    QString regionalApi;
    QString regionalStagingApi;
    QString probeSite;
    // The host of the multi-part upload API; it does not follow the edition.
    QString multipartHost;
    // Where the payment provider's approval pages may be, opened with the
    // user's session; empty: only on the cloud API's own host.
    QString paymentPages;

    // The values this build was configured with.
    static CloudEndpoints BuiltIn();
    // The process-wide values: BuiltIn until Install. Any thread.
    static CloudEndpoints Current();
    static void Install(const CloudEndpoints& endpoints);

    // The API base address for an edition and staging mode.
    QString ApiBaseUrl(bool regional, bool staging) const;
};
