#pragma once

#include "screens/arfactory/removebg/RemoveBGTypes.h"

#include "Module/Cloud/Common/NetworkServiceBase.h"

#include <QString>

namespace removeBG {

// The account behind an API key: its credits, or the service's error (403:
// the key was rejected). Blocks the calling thread until the reply.
class AccountFetcher : public NetworkServiceBase
{
    Q_OBJECT
public:
    AccountFetcher() = default;
    ~AccountFetcher() override;

    AccountFetchResult Fetch(const QString& apiKey);
};

} // namespace removeBG
