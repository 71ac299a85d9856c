#pragma once

#include "screens/arfactory/removebg/RemoveBGTypes.h"

#include "Module/Cloud/Common/NetworkServiceBase.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace removeBG {

// One background removal per call: posts the encoded image with the
// parameters and blocks until the service's reply, repeating the request
// while the connection is missing, the service is busy (429) or fails
// (5xx). Any thread; concurrent calls share nothing but the stop flag.
class BackRemover : public NetworkServiceBase
{
    Q_OBJECT
public:
    BackRemover() = default;
    ~BackRemover() override;

    RemoveBGResult RemoveBackground(const QString& apiKey, std::shared_ptr<QByteArray> image,
                                    const RemoveBGParams& params);
    RemoveBGResult RemoveBackgroundFromFile(const QString& apiKey, const QString& path,
                                            const RemoveBGParams& params);

private:
    RemoveBGResult Run(const QString& apiKey, const RemoveBGParams& params,
                       const std::shared_ptr<QByteArray>& image, QIODevice* file);
};

} // namespace removeBG
