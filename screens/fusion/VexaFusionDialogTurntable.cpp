/*
 * Finds, adjusts and stores the position and size of the turntable for the connected depth sensor.
 * The table is either searched for automatically, followed by the diameter set-up, or marked by
 * hand in the area selection. Both ways work on m_cylinder, whose mode tells the steps apart, and
 * both end in OnClickSaveCalibrationButton, which writes the cylinder under the sensor's serial.
 * GetTurntableDiameter reads that entry back. Two developer console actions follow at the end.
 */
#include "screens/fusion/VexaFusionDialog.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/waiting/FileExporterHolder.h"

#include <QFileDialog>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

// Nodes passed to SetNodeVisible; the set-up pages hide the first and show the second.
constexpr int kBarFusionMain = 10;
constexpr int kBarFusionCalibrate = 15;
constexpr int kIntelKind = 9;
// The Intel camera parameter the turntable search raises while it looks for
// the table's rim.
constexpr int kSearchParameter = 3;
constexpr int kSearchParameterValue = 100;
constexpr int kCountdownTimerMs = 1000;
constexpr int kSetupCountdown = 5;
// Used when there is no depth device or no stored entry for its serial.
constexpr float kDefaultDiameter = 0.25f;

void ShowBox(const QString& title, const QString& text)
{
    VexaMessageBox box(title, text);
    ExecMessageBox(&box);
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

bool IsIntelDevice(const std::shared_ptr<IRecDevice>& device)
{
    // Tests the object's real class, not the kind it reports; a null device gives false.
    return device && dynamic_cast<RecIntelDevice*>(device.get()) != nullptr;
}

std::string SerialOf(const IRecDevice& device)
{
    const RecDeviceInfo* info = device.GetDeviceInfo();
    // A device without info yields an empty serial.
    return info ? info->Identifier() : std::string();
}

} // namespace

void VexaFusionDialog::EnterTurntableSetup()
{
    // Without an opened and listening Intel device the phase and the page stay as they are, and
    // the caller gets no sign of it.
    if (!IsIntelDevice(DepthDevice()) || !IsDepthDeviceReady())
        return;
    SetPhase(kTurntableSetup);
    ClearOverlay();
    ShowTurntableSetup();
    ProcessEvents();
    OnResize();
}

void VexaFusionDialog::OnClickCalibrateButton()
{
    // A countdown already under way is stopped first, so none of its ticks falls into the set-up
    // while the page is being built.
    m_countdownTimer.stop();
    EnterTurntableSetup();
    // UpdateStartTimer holds this count while no turntable is detected, so it starts to run down
    // once one is found.
    m_countdown = kSetupCountdown;
    m_countdownTimer.start(kCountdownTimerMs);
}

void VexaFusionDialog::OnClickResetCalibrationButton()
{
    SetHintText(QStringLiteral(" "));
    EnterTurntableSetup();
    m_countdown = kSetupCountdown;
    m_countdownTimer.start(kCountdownTimerMs);
}

void VexaFusionDialog::ShowTurntableSetup()
{
    // Comes before the cylinder starts, so the sensor parameter is already raised when detection
    // begins.
    StartTurntableSearch();
    SetFileExporterMode(0);
    SetNodeVisible(kBarFusionMain, false);
    SetNodeVisible(kBarFusionCalibrate, true);
    // The diameter controls and the save button stay hidden here because the search works out the
    // size itself; ShowDiameterSetup brings them back.
    m_ui.scrollDiameter->hide();
    m_ui.lblDiameterValue->hide();
    m_ui.lblDiameter->hide();
    m_ui.btnResetObjectParams->hide();
    if (RevidovuzClass* form = MainForm())
        SetShown(form->btnSaveTurntable, false);
    m_ui.cylinderParameter->show();
    emit ClickSettings(false);
    // Observers go first, so the hint callback from ShowAreaSelection cannot fire during the
    // search.
    m_cylinder.ClearObservers();
    m_cylinder.Stop();
    m_cylinder.Start(m_depthDevice);
    // An earlier detection must not count, or UpdateStartTimer would run the countdown down before
    // this search has found anything.
    m_cylinder.SetDetected(false);
    m_cylinder.SetMode(2);
}

void VexaFusionDialog::ShowDiameterSetup()
{
    SetFileExporterMode(0);
    m_ui.scrollDiameter->show();
    m_ui.lblDiameterValue->show();
    m_ui.lblDiameter->show();
    if (RevidovuzClass* form = MainForm())
        SetShown(form->btnSaveTurntable, true);
    // The slider counts the diameter in thousandths, so the radius is multiplied by 2 and by 1000:
    // a radius of 0.125 becomes 250. The cast drops any fraction. The detected radius is read
    // before the cylinder is restarted below.
    m_ui.scrollDiameter->setValue(int(m_cylinder.GetRadius() * 2000.0f));
    SetHintText(QStringLiteral("tutorial_choose_params"));
    m_cylinder.ClearObservers();
    m_cylinder.Stop();
    m_cylinder.Start(m_depthDevice);
    // Mode 3 also takes the cylinder out of detection, so a later countdown leads to a scan and
    // not back to this page.
    m_cylinder.SetMode(3);
}

void VexaFusionDialog::OnClickManual()
{
    // Leaves the automatic search: without this its countdown would still run while the user marks
    // the area.
    m_countdownTimer.stop();
    if (!IsDepthDeviceReady())
        return;
    SetPhase(kAreaSelection);
    ClearOverlay();
    ShowAreaSelection();
    ProcessEvents();
    OnResize();
}

void VexaFusionDialog::ShowAreaSelection()
{
    SetFileExporterMode(0);
    SetNodeVisible(kBarFusionMain, false);
    SetNodeVisible(kBarFusionCalibrate, true);
    m_ui.scrollDiameter->show();
    m_ui.lblDiameterValue->show();
    m_ui.lblDiameter->show();
    if (RevidovuzClass* form = MainForm())
        SetShown(form->btnSaveTurntable, true);
    m_ui.cylinderParameter->show();
    emit ClickSettings(false);
    m_cylinder.ClearObservers();
    // Added after ClearObservers, so opening the page again does not pile up callbacks. It
    // captures this and moves the hint on from selecting the area to choosing the size.
    m_cylinder.AddObserver([this] { SetHintText(QStringLiteral("tutorial_choose_params")); });
    m_cylinder.Stop();
    m_cylinder.Start(m_depthDevice);
    // There is no detected radius in this path, so the cylinder starts from whatever the slider
    // shows.
    m_cylinder.SetRadius(fusionguidance::DiameterToRadius(m_ui.scrollDiameter->value()));
    m_cylinder.SetMode(1);
    SetHintText(QStringLiteral("tutorial_select_area"));
}

void VexaFusionDialog::OnClickScrollDiameter(int value)
{
    // The label follows the slider in both scan kinds, but the cylinder changes for a turntable
    // scan alone.
    if (m_scanKind == kTurntable)
        m_cylinder.SetRadius(fusionguidance::DiameterToRadius(value));
    m_ui.lblDiameterValue->setText(fusionguidance::DiameterLabel(value));
}

void VexaFusionDialog::OnClickSaveCalibrationButton()
{
    m_countdownTimer.stop();
    std::shared_ptr<IRecDevice> depth = DepthDevice();
    if (!depth)
        return;
    std::unique_ptr<MultiFusionCalibration> temporary;
    // A live fusion's own calibration is changed directly, so that it holds the new values too.
    // Otherwise a temporary store is loaded first, which keeps the entries of other sensors when
    // it is saved.
    MultiFusionCalibration* store = m_fusion ? m_fusion->GetCalibration() : nullptr;
    if (!store) {
        temporary = std::make_unique<MultiFusionCalibration>();
        temporary->Load();
        store = temporary.get();
    }
    const QVector3D centre = m_cylinder.GetCenter();
    const QVector3D scaledAxis = m_cylinder.GetAxis(true);
    const QVector3D axis = m_cylinder.GetAxis(false);
    // Save runs after SetCutData has accepted the values; if either fails, saved is false. Height
    // and radius are stored squared, which is why GetTurntableDiameter takes a square root.
    const bool saved = store->SetCutData(SerialOf(*depth), true, false, {centre.x(), centre.y(), centre.z()},
                                         {scaledAxis.x(), scaledAxis.y(), scaledAxis.z()}, {axis.x(), axis.y(), axis.z()},
                                         m_cylinder.GetHeightSquared(), m_cylinder.GetRadiusSquared(), true)
        && store->Save();
    if (temporary)
        temporary->Clear();
    if (!saved) {
        // The sensor still has no usable entry: it stays in the diameter
        // set-up and keeps needing the calibration.
        LogHub::Log(QStringLiteral("Turntable calibration could not be saved"), true);
        return;
    }
    SetHintText(QStringLiteral(" "));
    if (RevidovuzClass* form = MainForm())
        if (form->btnCalibrate)
            form->btnCalibrate->setEnabled(true);
    // Cleared after a successful save, since this flag is what makes OnClickStartButton open the
    // set-up instead of scanning.
    m_needsTurntableCalibration = false;
    ShowBox(QStringLiteral("Turntable Scan"), QStringLiteral("tutorial_press_start_button"));
    ShowMainMenu();
}

void VexaFusionDialog::OnClickCancelCalibrationButton()
{
    // Nothing is stored and m_needsTurntableCalibration keeps its value, so a sensor that needed
    // calibration still does at the next start.
    m_countdownTimer.stop();
    SetHintText(QStringLiteral(" "));
    EnterReady();
}

void VexaFusionDialog::StartTurntableSearch()
{
    // A second call must not get through: it would remember the raised value as the original, and
    // EndTurntableSearch would then restore the wrong one.
    if (m_turntableSearchActive)
        return;
    std::shared_ptr<IRecDevice> depth = DepthDevice();
    if (!depth || !depth->GetDeviceInfo() || depth->GetDeviceInfo()->Kind() != kIntelKind || !IsIntelDevice(depth))
        return;
    m_rememberedSearchParameter = depth->GetParameter(kSearchParameter);
    depth->SetParameter(kSearchParameter, kSearchParameterValue);
    // Set before the message box opens, so a call that comes in while the box is up is turned away
    // by the check at the top.
    m_turntableSearchActive = true;
    ShowBox(QString(), TranslatorMessage::Tr(QStringLiteral("#MsgForSearchingTurntable")));
}

void VexaFusionDialog::EndTurntableSearch()
{
    if (!m_turntableSearchActive)
        return;
    if (std::shared_ptr<IRecDevice> depth = DepthDevice())
        depth->SetParameter(kSearchParameter, m_rememberedSearchParameter);
    // Cleared even if the device is gone, so that a new search can remember a fresh value.
    m_turntableSearchActive = false;
}

float VexaFusionDialog::GetTurntableDiameter() const
{
    std::shared_ptr<IRecDevice> depth = DepthDevice();
    if (!depth)
        return kDefaultDiameter;
    std::unique_ptr<MultiFusionCalibration> temporary;
    const MultiFusionCalibration* store = m_fusion ? m_fusion->GetCalibration() : nullptr;
    if (!store) {
        temporary = std::make_unique<MultiFusionCalibration>();
        temporary->Load();
        store = temporary.get();
    }
    const CutData* entry = store->FindBySerial(SerialOf(*depth));
    // The entry holds the squared radius: 0.015625 gives a radius of 0.125 and a diameter of 0.25.
    const float diameter = entry ? 2.0f * std::sqrt(entry->RadiusSq) : kDefaultDiameter;
    // The entry points into the store, so the diameter is worked out before the temporary store is
    // cleared.
    if (temporary)
        temporary->Clear();
    return diameter;
}

bool VexaFusionDialog::CheckExternalCameraCalibration() const
{
    std::shared_ptr<IRecDevice> colour = ColorDevice();
    // No colour device gives false without a message; the box below is for a camera that is
    // present but lacks its calibration.
    if (!colour)
        return false;
    CanonCalibration* canon = CanonCalibration::Instance();
    // Both parts are needed: the intrinsics describe the camera itself, the extrinsics its
    // position relative to another frame.
    if (canon && canon->HasIntrinsics(colour.get()) && canon->HasExtrinsics(colour.get()))
        return true;
    ShowBox(QStringLiteral("Turntable Scan"), QStringLiteral("calibrate:need_calibrate"));
    return false;
}

// ---- Developer console ----

void VexaFusionDialog::SetShotTime()
{
    bool ok = false;
    // The dialog accepts 1000 up to the largest signed 32-bit number, with three decimals, and
    // starts at 1000.
    const double value = QInputDialog::getDouble(this, QStringLiteral("Shot Time"), QStringLiteral("Shot Time"), 1000, 1000,
                                                 2147483647, 3, &ok);
    if (!ok)
        return;
    m_shotTime = value;
    m_shotTimeMode = true;
    // Restarted when the value is accepted, so the time spent in the dialog does not count.
    m_performanceTimer.restart();
    if (RevidovuzClass* form = MainForm())
        if (form->btnStart)
            form->btnStart->setChecked(true);
}

void VexaFusionDialog::SaveFusionFile()
{
    const QString path = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Binary files (*.cbin)"));
    // An empty path means the user cancelled. Without a fusion nothing is written, even if a name
    // was chosen.
    if (path.isEmpty() || !m_fusion)
        return;
    ShowProgressPlate(QString(), QString());
    m_fusion->SaveJsonBin(path, true, 2048, false);
    HideProgressPlate();
}
