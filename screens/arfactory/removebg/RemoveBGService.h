#pragma once

#include <QString>
#include <QUrl>

namespace removeBG {

// Where the background-removal service lives and how long its requests may
// take. The address is configuration: the user setting "RemoveBGServiceUrl",
// else the build's VELMORA_REMOVEBG_API; it ends in the API version segment
// ("v1.0/"), and the resources are appended to it. Install replaces the
// whole record for the process (tests point it at a loopback peer).
struct ServiceConfig
{
    QString baseUrl;
    int accountTimeoutMs = 10000;
    int removalTimeoutMs = 40000;
    // Failed attempts before the waiting notice of the retry loop.
    int failuresBeforeWaiting = 5;

    static ServiceConfig BuiltIn();
    static ServiceConfig Current();
    static void Install(const ServiceConfig& config);
    static void Uninstall();
};

// The resource's address, or an invalid URL when the base address is not
// https (plain http only for a loopback host): the API key travels in a
// header, so it never goes over a channel others can read.
QUrl ResourceUrl(const ServiceConfig& config, const QString& resource);
// The reason given when ResourceUrl refuses the base address.
QString InsecureAddressReason();

} // namespace removeBG
