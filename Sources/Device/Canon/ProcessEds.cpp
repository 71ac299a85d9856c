#include "Sources/Device/Canon/ProcessEds.h"

#include "Sources/Device/Canon/Sdk/SimEds.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QFile>
#include <QString>

#include <mutex>

namespace canon {
namespace sdk {

namespace {

std::mutex g_mutex;
std::shared_ptr<IEds> g_eds;

// The studio's own camera when the user names no profile: the 3D View
// screen records video, which a camera does only with its dial at Movie,
// and nothing in the studio turns the dial.
SimProfile StudioCamera()
{
    SimProfile profile = SimProfile::BuiltIn();
    for (SimCamera& camera : profile.cameras)
        camera.values[prop::kAeModeSelect] = prop::kMovieMode;
    return profile;
}

SimProfile LoadProfile()
{
    const QString path = UserSettings::Instance()->GetString(QStringLiteral("CanonSdkProfile"), QString());
    if (path.isEmpty())
        return StudioCamera();
    QFile file(path);
    std::string error = "cannot be read";
    SimProfile profile;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray json = file.readAll();
        if (SimProfile::FromJson(json.toStdString(), profile, error))
            return profile;
    }
    LogHub::Log(QStringLiteral("Canon SDK profile %1 not used: %2").arg(path, QString::fromStdString(error)), false);
    return StudioCamera();
}

} // namespace

IEds& ProcessEds()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_eds)
        g_eds = std::make_shared<SimEds>(LoadProfile());
    return *g_eds;
}

void SetProcessEds(std::shared_ptr<IEds> eds)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_eds = std::move(eds);
}

} // namespace sdk
} // namespace canon
