#pragma once

#include "GUI/ui/multiscan/MultiScanForm.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "screens/multifusion/booth/MFMode.h"
#include "viewmodes/dialogs/IModeDialog.h"
#include "widgets/progress/ProgressPlate.h"

#include <QLCDNumber>
#include <QLabel>
#include <QTimer>

#include <memory>

class RecScene;
class RevidovuzClass;

namespace multifusion {
class MFNetworkListener;
class MFViewSwitcher;
} // namespace multifusion

// The screen of view mode 6 on the server station of a multi-device
// session: the live pictures of every device (local and remote), a timed
// capture of the whole rig run by the booth mode, its phases (timer,
// downloading, fusion, mesh) and the hand-over of the textured scan to the
// mesh result mode.
class VexaMultiFusionDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaMultiFusionDialog(ModeDialogInfo listeners);
    ~VexaMultiFusionDialog() override;

    // "fusionWidget".
    QWidget* ViewWidget() override;
    // The container is not used: the mode opens through OpenWithPreset.
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void OnResize() override;
    void SetEnabledButtons(bool enabled) override;

    // Opens with the "Multi"/"FullBody" preset the mode loaded.
    void OpenWithPreset(std::shared_ptr<Preset> preset, SharedTransmittedContainer data);
    // The developer console's "fusetest": clips chosen by hand.
    void RunClipFusionTest();

    std::shared_ptr<Preset> GetPreset() const { return m_preset; }
    const MultiScanForm& Form() const { return m_ui; }
    // 0 before the first open and after closing.
    int GetViewKind() const;
    std::shared_ptr<multifusion::MFMode> GetBoothMode() const { return m_booth; }
    bool HasNetworkListener() const { return m_networkListener != nullptr; }
    bool IsRenderWidgetEmbedded() const { return m_embedded; }
    const QTimer& StartTimer() const { return m_startTimer; }
    QLCDNumber* CountdownDisplay() const { return m_countdown.get(); }
    QLabel* StatusLabel() const { return m_statusLabel.get(); }

    // Where each open's booth mode comes from; the booth mode unless
    // replaced.
    using BoothFactory = std::function<std::shared_ptr<multifusion::MFMode>()>;
    void SetBoothFactory(BoothFactory factory) { m_makeBooth = std::move(factory); }
    // Tells the mesh result mode the kind of result before the hand-over;
    // the mode sets it.
    void SetResultKindHandler(std::function<void(int)> handler) { m_resultKindHandler = std::move(handler); }

signals:
    // Asks the 3Z Orov home to end and start its network role again.
    void SignalRestartNetwork();

public slots:
    // Opens and starts every registered device again (the home restarted
    // them while this screen was shown).
    void RestartDevices();
    void OnNetworkDisconnected();
    void UpdateOrbFusionNetworkStatus(OrbFusionNetworkStatus status);
    void InitTimer();
    void UpdateTimer(int seconds);
    void ClearTimer();
    void MeshCreated();
    void TexturingDone();
    void ProcessError();
    void OnStartTimer();
    void OnClickStart();
    void OnClickExit();

protected:
    void changeEvent(QEvent* event) override;

private:
    RevidovuzClass* MainForm() const;
    void SetView(int kind);
    void BuildViews();
    void CreateCountdownAndStatus();
    void OpenAndStartDevices();
    void EmbedRenderWidget();
    void TakeOutRenderWidget();
    void AttachNetworkListener();
    void DetachNetworkListener();
    SharedTransmittedContainer MakeScanSession();
    void Retranslate();
    void ShowLogo();

    MultiScanForm m_ui;
    std::shared_ptr<VexaMultiFusionDialog*> m_self;
    std::unique_ptr<multifusion::MFViewSwitcher> m_switcher;
    std::shared_ptr<RecScene> m_scene;
    ProgressPlateScopePtr m_plateScope;
    std::shared_ptr<Preset> m_preset;
    std::shared_ptr<multifusion::MFMode> m_booth;
    std::shared_ptr<multifusion::MFNetworkListener> m_networkListener;
    QTimer m_startTimer;
    // The screen's children; Qt deletes them, the pointers only share them
    // with the views.
    std::shared_ptr<QLCDNumber> m_countdown;
    std::shared_ptr<QLabel> m_statusLabel;
    bool m_embedded = false;
    BoothFactory m_makeBooth;
    std::function<void(int)> m_resultKindHandler;
};
