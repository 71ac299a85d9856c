/*
 * Moves values between the depth camera controls and the bound Intel camera. A slider change runs
 * through an Update slot and SetIfChanged to the camera, after which UpdateSlider reads the
 * parameter back and displays that. The check boxes and the filter list send directly and are put
 * back when the camera refuses. Refresh works the other way and fills the controls from Settings.
 * The device is held weakly and looked up again by CurrentIntelDevice for each operation, so a
 * camera that stops or goes away turns the slots into no-ops.
 */
#include "Sources/Device/Dialogs/CameraSettingsImpl.h"

#include "Sources/Device/IIntelCameraModel.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QSlider>

namespace camerasettings {

namespace {

// Compared with GetCameraModel in ApplyModelVisibility; a model with any other number shows
// neither the sharpness nor the sensor range group.
constexpr int kF200 = 0;
constexpr int kSR300 = 2;

} // namespace

// The slider limits the value to its range but the title does not: with a range of 0 to 100, a
// value of 150 puts the slider at 100 and the title reads "[150]".
void ShowValue(QSlider* slider, int value, QGroupBox* group, const QString& baseTitle)
{
    if (slider) {
        // Without the blocker setValue would emit valueChanged, and the Update slot that called
        // this would be entered again.
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
    if (group)
        group->setTitle(QStringLiteral("%1 [%2]").arg(baseTitle).arg(value));
}

CameraSettingsImpl::CameraSettingsImpl(const CameraSettingsWidgets& widgets)
    : QWidget(nullptr)
    , m_widgets(widgets)
{
    // An incomplete record may hold null controls, so neither the titles are read nor the signals
    // connected.
    if (IsInert())
        return;
    // The plain titles are kept before ShowValue first changes them; building on the current title
    // would pile up values, as in "Title [5] [7]".
    m_whiteBalanceTitle = m_widgets.whiteBalanceGroup->title();
    m_exposureTitle = m_widgets.exposureGroup->title();
    m_sharpnessTitle = m_widgets.sharpnessGroup->title();
    m_sensorRangeTitle = m_widgets.sensorRangeGroup->title();
    Connect();
}

void CameraSettingsImpl::Connect()
{
    const CameraSettingsWidgets& w = m_widgets;
    // Dragging sends values as the slider moves; the release runs the same path once more, and
    // SetIfChanged drops it when the camera already holds the value.
    connect(w.whiteBalanceSlider, &QSlider::valueChanged, this, &CameraSettingsImpl::UpdateWhiteBalance);
    connect(w.whiteBalanceSlider, &QSlider::sliderReleased, this, &CameraSettingsImpl::ChangeWhiteBalance);
    connect(w.whiteBalanceSlider, &QSlider::sliderPressed, this, &CameraSettingsImpl::ColorModeOn);
    // clicked comes from the user only, not from setChecked, so Refresh and CheckAuto can set the
    // box without sending anything to the camera.
    connect(w.autoWhiteBalance, &QCheckBox::clicked, this, [this] {
        CheckAutoWhiteBalance();
        emit ColorModeOn();
    });
    connect(w.sharpnessSlider, &QSlider::valueChanged, this, &CameraSettingsImpl::UpdateSharpness);
    connect(w.sharpnessSlider, &QSlider::sliderReleased, this, &CameraSettingsImpl::ChangeSharpness);
    connect(w.sharpnessSlider, &QSlider::sliderPressed, this, &CameraSettingsImpl::ColorModeOn);
    // The sensor range reaches the camera only when the slider is let go.
    connect(w.sensorRangeSlider, &QSlider::sliderPressed, this, &CameraSettingsImpl::DepthModeOn);
    connect(w.sensorRangeSlider, &QSlider::sliderReleased, this, &CameraSettingsImpl::ChangeAndWarningMotionRange);
    connect(w.exposureSlider, &QSlider::valueChanged, this, &CameraSettingsImpl::UpdateExposure);
    connect(w.exposureSlider, &QSlider::sliderReleased, this, &CameraSettingsImpl::ChangeExposure);
    connect(w.exposureSlider, &QSlider::sliderPressed, this, &CameraSettingsImpl::ColorModeOn);
    connect(w.autoExposure, &QCheckBox::clicked, this, [this] {
        CheckAutoExposure();
        emit ColorModeOn();
    });
    // activated has the same property for the list: it reports the user's choice, not
    // setCurrentIndex.
    connect(w.filterOption, QOverload<int>::of(&QComboBox::activated), this, &CameraSettingsImpl::ChangeFilterOption);
    connect(w.restore, &QAbstractButton::clicked, this, &CameraSettingsImpl::Restore);
}

// The returned pointer keeps the device alive while the caller uses it. Listening is checked at
// each call, so a camera bound before its start becomes usable once it listens, without being
// bound again.
std::shared_ptr<IRecDevice> CameraSettingsImpl::CurrentIntelDevice() const
{
    std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device)
        return nullptr;
    const RecDeviceInfo* info = device->GetDeviceInfo();
    if (!info || info->Kind() != RecDeviceInfo::DeviceType::Intel || !device->IsListening())
        return nullptr;
    return device;
}

void CameraSettingsImpl::SetDevice(const std::weak_ptr<IRecDevice>& device)
{
    const std::shared_ptr<IRecDevice> bound = device.lock();
    const RecDeviceInfo* info = bound ? bound->GetDeviceInfo() : nullptr;
    if (!info || info->Kind() != RecDeviceInfo::DeviceType::Intel) {
        m_device.reset();
        return;
    }
    // Binding does not ask whether the camera is listening; the ranges, values and group
    // visibility below are applied only if it is.
    m_device = bound;
    if (IsInert())
        return;
    // Ranges come before Refresh because a slider cuts a value to its range: a stored 300 shown
    // while the old maximum is still 100 would leave the slider at 100.
    if (const std::shared_ptr<IRecDevice> camera = CurrentIntelDevice())
        ApplyRanges(*camera);
    Refresh();
    if (const std::shared_ptr<IRecDevice> camera = CurrentIntelDevice())
        ApplyModelVisibility(*camera);
}

void CameraSettingsImpl::ClearDevice()
{
    m_device.reset();
}

// Setting a range can move a slider's value; that is display only, the
// camera keeps its own.
void CameraSettingsImpl::ApplyRanges(IRecDevice& device)
{
    const auto setRange = [&device](QSlider* slider, int minimumId, int maximumId) {
        // Where valueChanged is connected, a value moved by the new range would otherwise be sent
        // to the camera as if the user had chosen it.
        const QSignalBlocker blocker(slider);
        slider->setRange(device.GetParameter(minimumId), device.GetParameter(maximumId));
    };
    setRange(m_widgets.sensorRangeSlider, MotionRangeMin, MotionRangeMax);
    setRange(m_widgets.exposureSlider, ExposureMin, ExposureMax);
    setRange(m_widgets.whiteBalanceSlider, WhiteBalanceMin, WhiteBalanceMax);
    setRange(m_widgets.sharpnessSlider, SharpnessMin, SharpnessMax);
}

void CameraSettingsImpl::ApplyModelVisibility(IRecDevice& device)
{
    const auto* model = dynamic_cast<const IIntelCameraModel*>(&device);
    // A device without the model interface gets 3, which matches neither constant, so both
    // model-dependent groups are hidden.
    const int kind = model ? model->GetCameraModel() : 3;
    m_widgets.sharpnessGroup->setVisible(kind == kSR300);
    m_widgets.sensorRangeGroup->setVisible(kind == kF200 || kind == kSR300);
    m_widgets.filterGroup->setVisible(false);
}

void CameraSettingsImpl::Refresh()
{
    if (IsInert())
        return;
    const std::shared_ptr<IRecDevice> camera = CurrentIntelDevice();
    // The cast of a null pointer is null, so the one check below covers both a missing camera and
    // one without the model interface.
    const auto* model = dynamic_cast<const IIntelCameraModel*>(camera.get());
    if (!model)
        return;
    // Kept in a named local because ByModel hands back a pointer that may lead into it.
    const IntelModelParams stored = Settings::CurrentIntelModel();
    const IntelParams* params = stored.ByModel(QString::fromLatin1(model->GetModelName()));
    if (!params)
        return;
    const CameraSettingsWidgets& w = m_widgets;
    ShowValue(w.sensorRangeSlider, params->MotionRangeTradeOff, w.sensorRangeGroup, m_sensorRangeTitle);
    ShowValue(w.exposureSlider, params->ColorExposure, w.exposureGroup, m_exposureTitle);
    w.autoExposure->setChecked(params->ColorAutoExposure);
    // The manual slider is usable only while the automatic mode is off; CheckAuto keeps the same
    // rule after a click.
    w.exposureSlider->setEnabled(!params->ColorAutoExposure);
    {
        const QSignalBlocker blocker(w.filterOption);
        w.filterOption->setCurrentIndex(params->FilterOption);
    }
    ShowValue(w.whiteBalanceSlider, params->ColorWhiteBalance, w.whiteBalanceGroup, m_whiteBalanceTitle);
    w.autoWhiteBalance->setChecked(params->ColorAutoWhiteBalance);
    w.whiteBalanceSlider->setEnabled(!params->ColorAutoWhiteBalance);
    ShowValue(w.sharpnessSlider, params->ColorSharpness, w.sharpnessGroup, m_sharpnessTitle);
}

void CameraSettingsImpl::Restore()
{
    if (const std::shared_ptr<IRecDevice> camera = CurrentIntelDevice()) {
        // The camera applies its values first; Refresh then reads Settings, not the camera's
        // parameters.
        camera->ApplyStoredParameters();
        Refresh();
    }
}

void CameraSettingsImpl::RestoreForMode()
{
    if (const std::shared_ptr<IRecDevice> camera = CurrentIntelDevice()) {
        camera->ApplyStoredParametersForMode();
        Refresh();
    }
}

// False has three causes: no usable camera, a value the camera already holds, or a refusal.
// UpdateSlider therefore ignores the result and asks the camera what it holds.
bool CameraSettingsImpl::SetIfChanged(int value, int parameter)
{
    const std::shared_ptr<IRecDevice> camera = CurrentIntelDevice();
    if (!camera || camera->GetParameter(parameter) == value)
        return false;
    return camera->SetParameter(parameter, value);
}

void CameraSettingsImpl::UpdateSlider(int value, int parameter, QSlider* slider, QGroupBox* group,
                                      const QString& baseTitle)
{
    if (IsInert())
        return;
    const std::shared_ptr<IRecDevice> camera = CurrentIntelDevice();
    if (!camera)
        return;
    SetIfChanged(value, parameter);
    // Reading back makes a refused or adjusted value visible: if the camera stays at 40 when 55 is
    // sent, the slider returns to 40.
    ShowValue(slider, camera->GetParameter(parameter), group, baseTitle);
}

// Integer division rounds down to the step: 4650 / 100 * 100 is 4600. If the camera holds 4600,
// moving from 4610 to 4620 sends nothing and the slider goes back to 4600.
void CameraSettingsImpl::UpdateWhiteBalance(int value)
{
    // The camera takes white balance in steps of 100.
    UpdateSlider(value / 100 * 100, ColorWhiteBalance, m_widgets.whiteBalanceSlider, m_widgets.whiteBalanceGroup,
                 m_whiteBalanceTitle);
}

void CameraSettingsImpl::UpdateExposure(int value)
{
    UpdateSlider(value, ColorExposure, m_widgets.exposureSlider, m_widgets.exposureGroup, m_exposureTitle);
}

void CameraSettingsImpl::UpdateSharpness(int value)
{
    UpdateSlider(value, ColorSharpness, m_widgets.sharpnessSlider, m_widgets.sharpnessGroup, m_sharpnessTitle);
}

void CameraSettingsImpl::UpdateMotionRange(int value)
{
    UpdateSlider(value, MotionRangeTradeOff, m_widgets.sensorRangeSlider, m_widgets.sensorRangeGroup,
                 m_sensorRangeTitle);
}

// The Change slots resend the slider's present position on release. They are public, so the
// pointer is checked for a panel with missing controls.
void CameraSettingsImpl::ChangeWhiteBalance()
{
    if (m_widgets.whiteBalanceSlider)
        UpdateWhiteBalance(m_widgets.whiteBalanceSlider->value());
}

void CameraSettingsImpl::ChangeExposure()
{
    if (m_widgets.exposureSlider)
        UpdateExposure(m_widgets.exposureSlider->value());
}

void CameraSettingsImpl::ChangeSharpness()
{
    if (m_widgets.sharpnessSlider)
        UpdateSharpness(m_widgets.sharpnessSlider->value());
}

void CameraSettingsImpl::ChangeAndWarningMotionRange()
{
    if (m_widgets.sensorRangeSlider && CurrentIntelDevice())
        UpdateMotionRange(m_widgets.sensorRangeSlider->value());
    // Shown on every release, whatever the camera did with the value.
    VexaMessageBox warning(QString(), QStringLiteral("#SensorRangeWarning"), nullptr);
    ExecMessageBox(&warning);
}

// The list index itself is the parameter value, so the order of the entries must match the
// camera's filter numbers. The list already shows the new choice here, hence the step back to the
// camera's value on refusal.
void CameraSettingsImpl::ChangeFilterOption(int index)
{
    const std::shared_ptr<IRecDevice> camera = CurrentIntelDevice();
    if (!camera || IsInert())
        return;
    if (!camera->SetParameter(Filter, index)) {
        const QSignalBlocker blocker(m_widgets.filterOption);
        m_widgets.filterOption->setCurrentIndex(camera->GetParameter(Filter));
    }
}

// The click has already flipped the box when this runs. The earlier state is read before the send
// so that a refusal can restore it: with 0 before, a refused tick is cleared and the slider's
// enabled state stays as it was.
bool CameraSettingsImpl::CheckAuto(QCheckBox* box, QSlider* slider, int parameter)
{
    const std::shared_ptr<IRecDevice> camera = CurrentIntelDevice();
    if (!box || !slider || !camera)
        return false;
    const int before = camera->GetParameter(parameter);
    if (camera->SetParameter(parameter, box->isChecked() ? 1 : 0)) {
        slider->setEnabled(!box->isChecked());
        return true;
    }
    box->setChecked(before != 0);
    return false;
}

void CameraSettingsImpl::CheckAutoWhiteBalance()
{
    CheckAuto(m_widgets.autoWhiteBalance, m_widgets.whiteBalanceSlider, ColorAutoWhiteBalance);
}

void CameraSettingsImpl::CheckAutoExposure()
{
    CheckAuto(m_widgets.autoExposure, m_widgets.exposureSlider, ColorAutoExposure);
}

} // namespace camerasettings
