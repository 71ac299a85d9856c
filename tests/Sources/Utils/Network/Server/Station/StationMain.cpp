// A capture station as its own process: one simulated camera that sees the
// scene from this station's place, the real client link to the server,
// and a recorder that answers the server's recordings. Prints one line an
// event: "live SERIAL SHA", "connected", "record SERIAL FRAMES",
// "recorded SERIAL INDEX SHA", "shot depth|colour". With "--kind 2" the
// camera is a photo camera, which takes colour shots. With "--view
// yaw,distance,tilt" it is a booth station: a simulated R200 at that place
// records stream files at the server's request ("video FOLDER" names where
// they go; "liveview stop|start", "write", "stop write" echo the requests);
// "--keep-clips" keeps a clip once the server confirmed it.
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Network/Link/ServerSearch.h"
#include "Sources/Utils/Network/Link/Client.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "recorder/CaptureVideoSettings.h"
#include "recorder/RecVideo.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/Network/Server/Station/BoothStation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// A closing client's pause with its socket closed, short here: the peers
// are on this machine.
constexpr int kStopPauseMs = 50;

void Say(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// What the station's camera sees of the scene at a frame: 4 x 2 RGB
// pixels that depend on where the station stands and when.
QByteArray SceneView(const std::string& serial, int frame)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(serial) + "/scene/" + QByteArray::number(frame),
                                    QCryptographicHash::Sha256)
        .left(24);
}

QString Sha(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class StationCamera : public velmoratest::FakeDevice
{
public:
    using FakeDevice::FakeDevice;
    bool IsStreamStarted(int type) override { return type == ColorStream; }
};

// The station's recorder: on the server's settings it records the
// station's camera into a video shot file, acknowledges with NextStep,
// and reports the end once the server restarts the record timers.
class StationRecorder : public INetworkListener
{
public:
    StationRecorder(Client& link, StationCamera& camera)
        : m_link(link)
        , m_camera(camera)
    {
    }

    void OnStartRecordVideo(CaptureVideoSettings settings) override
    {
        const std::string serial = m_camera.GetDeviceInfo()->Identifier();
        const int frames = std::max(1, settings.framesPerDevice);
        Say(QStringLiteral("record %1 %2").arg(QString::fromStdString(serial)).arg(frames));
        m_video = std::make_unique<RecVideo>();
        m_video->SetDevices({&m_camera});
        RecVideoFile file(*m_video);
        if (!file.BeginVideoShot(nullptr)) {
            Say(QStringLiteral("cannot record"));
            return;
        }
        RecFrameInfo info;
        info.Init(serial, 4, 2, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
        for (int i = 0; i < frames; ++i) {
            const QByteArray view = SceneView(serial, i + 1);
            RecFrameSet set;
            set.color.Assign(view.constData(), view.size(), info);
            m_video->GetTimeline(0).AddCopy(set, 40 * i + 7);
            file.AppendDeviceFrame(m_camera);
            Say(QStringLiteral("recorded %1 %2 %3").arg(QString::fromStdString(serial)).arg(i).arg(Sha(view)));
        }
        m_video->GetTimeline(0).mFramesCount = frames;
        file.FinishVideoShot();
        m_link.SetRecVideo(m_video.get());
        m_link.SetRecordingVideo(true);
        m_link.SendNextStep();
    }
    void OnRestartRecordTimer() override { m_link.SendStopRecordVideo(); }

    // A shot as the shot screen takes it: the devices stop once it is
    // taken, which answers the server; a photo camera reports its colour
    // shot first.
    void OnMakeShot(bool, bool colour, bool depth, bool) override
    {
        m_link.SetShotInProgress(true);
        if (colour && !depth) {
            Say(QStringLiteral("shot colour"));
            m_link.SendColorShotCompleted();
        } else {
            Say(QStringLiteral("shot depth"));
        }
        m_link.SetShotInProgress(false);
    }

private:
    Client& m_link;
    StationCamera& m_camera;
    std::unique_ptr<RecVideo> m_video;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const auto option = [&](const QString& name, const QString& fallback) {
        const int at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
    };
    const QString bind = option(QStringLiteral("--bind"), QStringLiteral("127.0.0.2"));
    const quint16 port = static_cast<quint16>(option(QStringLiteral("--port"), QStringLiteral("0")).toUInt());
    const std::string serial = option(QStringLiteral("--serial"), QStringLiteral("STATION")).toStdString();
    // Video shots are named relative to the working folder.
    if (!QDir::setCurrent(option(QStringLiteral("--folder"), QDir::tempPath())) || !LoadBuiltInDefaults()) {
        Say(QStringLiteral("cannot start"));
        return 1;
    }

    const QString view = option(QStringLiteral("--view"), QString());
    simscene::Pose pose;
    if (!view.isEmpty() && (!BoothStation::ParseView(view, pose) || !BoothStation::InstallCamera(serial, pose))) {
        Say(QStringLiteral("cannot start"));
        return 1;
    }
    if (arguments.contains(QStringLiteral("--keep-clips")))
        Settings::General().SaveFusionFilesOnClient = true;
    // A booth station's camera is a depth camera: the server fetches its
    // file under that device's serial.
    const std::int32_t kind = option(QStringLiteral("--kind"), view.isEmpty() ? QStringLiteral("6") : QStringLiteral("9")).toInt();
    auto camera = std::make_shared<StationCamera>(serial, kind);
    camera->Open(false, true, 0);
    const QByteArray live = SceneView(serial, 0);
    camera->GetColorFrame()->SetData(reinterpret_cast<const std::uint8_t*>(live.constData()), live.size());
    RecDeviceManager::Instance().AddDevice(camera);
    Say(QStringLiteral("live %1 %2").arg(QString::fromStdString(serial), Sha(live)));

    // With --search the station finds its server by walking that subnet,
    // as a node whose settings give no server address does.
    const QString search = option(QStringLiteral("--search"), QString());
    std::shared_ptr<Client> link =
        search.isEmpty()
            ? Client::MakeClient(QStringLiteral("127.0.0.1"), port, kStopPauseMs)
            : Client::MakeClient(ServerSearch(search, option(QStringLiteral("--mask"), QStringLiteral("255.255.255.248"))),
                                        port, 300, kStopPauseMs);
    link->SetLocalAddress(QHostAddress(bind));
    auto recorder = std::make_shared<StationRecorder>(*link, *camera);
    link->AddNetworkListener(recorder);
    std::unique_ptr<BoothStation> booth;
    if (!view.isEmpty()) {
        booth = std::make_unique<BoothStation>(link);
        Say(QStringLiteral("video %1").arg(DataPaths::Video()));
    }
    if (!link->StartConnection()) {
        Say(QStringLiteral("cannot connect"));
        return 1;
    }
    QTimer announce;
    bool announced = false;
    QObject::connect(&announce, &QTimer::timeout, [&] {
        if (!link->IsConnected()) {
            announced = false;
            return;
        }
        if (announced)
            return;
        announced = true;
        link->SetDeviceInfo(1, {serial}, {kind});
        Say(QStringLiteral("connected"));
    });
    announce.start(20);
    const int code = app.exec();
    booth.reset();
    link->CloseConnection();
    return code;
}
