#pragma once

#include "GUI/ui/model3d/Model3DForm.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "viewmodes/dialogs/IModeDialog.h"

#include <QMetaObject>

#include <memory>
#include <vector>

class CameraSettingsRevidovuz;
class Init3DLook;
class NetConnector;
class RecFileListener;
class RevidovuzClass;

template <class Owner>
class NetworkObserver;

namespace liveview {
class ILiveView;
}

namespace mode3dlook {

// The 3Z Orov home screen (view mode 17): the selected depth sensor's live
// picture and settings panel, and the station's place in multi-device
// capture. Its server and client buttons start this station as the server
// or as a client; while a connection exists the screen carries out the
// connection's start, stop, restart and new-device commands, and only
// those of its own connection.
class Vexa3DLookDialog : public IModeDialog, public std::enable_shared_from_this<Vexa3DLookDialog>
{
    Q_OBJECT
public:
    explicit Vexa3DLookDialog(ModeDialogInfo listeners);
    ~Vexa3DLookDialog() override;

    QWidget* ViewWidget() override;
    // Prepares the devices and the network controls, selects the defaults
    // and starts the devices; the container is not read.
    void Open(SharedTransmittedContainer data) override;
    // Ends the network role, stops the picture, closes and drops every
    // device.
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void OnChangeEvent(QEvent* event) override;

    const Model3DForm& Form() const { return m_ui; }
    CameraSettingsRevidovuz* SettingsPanel() const { return m_settingsPanel.get(); }
    std::shared_ptr<liveview::ILiveView> LiveView() const;
    RecFileListener* FileListener() const { return m_fileListener.get(); }
    std::shared_ptr<INetworkListener> NetworkListener() const;

signals:
    // The devices were restarted while the sensor calibration (5) or the
    // multi-device fusion (6) was shown: their screens restart theirs.
    void RestartDevicesSensorCalibrate();

public slots:
    void StartDevices();
    void StopDevices();
    void OnClickCamera();
    void OnDepthToggled();
    void OnClickStartServer();
    void OnClickStartClient();
    // The multi-device fusion asks for the role to be started again.
    void RestartNetwork();
    // Sends this station's local devices to the server.
    void AnnounceLocalDevices();
    // A remote station's device: kinds 5 and 10 are registered, then the
    // devices restart.
    void AddNetworkDevice(int kind, INetworkListener::DeviceProperties properties);

    // The connection's commands, as the network observer delivers them.
    void OnNetworkRestartDevices();
    void OnNetworkInitDevices();
    void OnNetworkShowMainWindow();

protected:
    void changeEvent(QEvent* event) override;

private:
    RevidovuzClass* MainForm() const;
    void ConnectButtons();
    void DisconnectButtons();
    void PrepareNetwork();
    void ShowLiveView();
    void HideLiveView();
    void UpdateDeviceButtons();
    void RebuildDeviceManager();
    void AttachObserver();
    void DetachRenderWidget();

    Model3DForm m_ui;
    std::unique_ptr<CameraSettingsRevidovuz> m_settingsPanel;
    std::unique_ptr<Init3DLook> m_startup;
    std::unique_ptr<NetConnector> m_connector;
    std::shared_ptr<NetworkObserver<Vexa3DLookDialog>> m_networkObserver;
    std::unique_ptr<RecFileListener> m_fileListener;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_activationSeen = false;
};

} // namespace mode3dlook
