#include "Module/Cloud/Common/CloudEndpoints.h"

#include <mutex>

// Generated from the build's cache values.
CloudEndpoints BuiltInCloudEndpoints();

namespace {

std::mutex& EndpointsMutex()
{
    static std::mutex mutex;
    return mutex;
}

CloudEndpoints& InstalledEndpoints()
{
    static CloudEndpoints endpoints = BuiltInCloudEndpoints();
    return endpoints;
}

} // namespace

CloudEndpoints CloudEndpoints::BuiltIn()
{
    return BuiltInCloudEndpoints();
}

CloudEndpoints CloudEndpoints::Current()
{
    std::lock_guard<std::mutex> lock(EndpointsMutex());
    return InstalledEndpoints();
}

void CloudEndpoints::Install(const CloudEndpoints& endpoints)
{
    std::lock_guard<std::mutex> lock(EndpointsMutex());
    InstalledEndpoints() = endpoints;
}

QString CloudEndpoints::ApiBaseUrl(bool regional, bool staging) const
{
    if (regional)
        return staging ? regionalStagingApi : regionalApi;
    return staging ? worldStagingApi : worldApi;
}
