/*
 * Passes values both ways between a camera settings object and a row of combo boxes. Outward, a
 * changed selection reaches OnChanged, which takes the value stored with the entry and hands it to
 * the settings object through SendValue. Inward, a camera report enters OnPropertyValue or
 * OnPropertyDesc and is re-emitted as a queued signal; values end in UpdateProperty, which moves
 * the selection, and descriptions in a Fill slot, which rebuilds the list through RefillComboBox.
 * Widgets() is the table both directions use to find a property's controls. The settings object
 * can be replaced or removed while signals are still queued, so the Fill slots check for it again.
 */
#include "Sources/Device/Dialogs/VexaCameraSettings.h"

#include "Sources/Device/Dialogs/DeviceDialogsResources.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/style/StyleSheets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QShowEvent>

#include <algorithm>

namespace {

const char* const kDropDownStyle = "QComboBox::down-arrow\n\t\t{\n\t\t   image: "
                                   "url(:/Revidovuz/icons/grey/arrows/arrow_down_thin.svg);\n\t\t   width: "
                                   "18;\n\t\t}\n\t\tQComboBox::drop-down \n\t\t{\n  \t\t\twidth: 30px;\n\t\t\tborder: "
                                   "0px;\n\t\t} ";

// Shared by the profile, mode and auto focus lists.
const char* const kModeIcon = ":/Revidovuz/icons/grey/cameraSettings/mode.svg";

// The constructor connects the list of each entry without a null check, so a property added here
// needs its own case in Widgets().
const ColorDeviceProperty kAllProperties[] = {
    ColorDeviceProperty::Profile,  ColorDeviceProperty::Mode,     ColorDeviceProperty::Shutter,
    ColorDeviceProperty::Aperture, ColorDeviceProperty::WhiteBalance, ColorDeviceProperty::Exposure,
    ColorDeviceProperty::Iso,      ColorDeviceProperty::AutoFocus};

} // namespace

VexaCameraSettings::VexaCameraSettings(QWidget* parent)
    : QFrame(parent)
    , m_parent(parent)
{
    InitDeviceDialogsResources();
    m_form.setupUi(this);
    // A queued connection copies its arguments into an event and needs their types known to Qt's
    // meta-type system, so both are registered before the connections are made.
    qRegisterMetaType<ColorDevicePropertyDesc>("ColorDevicePropertyDesc");
    qRegisterMetaType<ColorDeviceProperty>("ColorDeviceProperty");

    for (ColorDeviceProperty property : kAllProperties)
        ConnectChanged(property, true);
    // Queued delivery is stated explicitly, so a handler runs from the event loop even if the
    // signal was emitted on the GUI thread. The strip is the receiver, so Qt discards calls still
    // pending when it is destroyed.
    const auto queued = Qt::QueuedConnection;
    connect(this, &VexaCameraSettings::SignalFillProfile, this, &VexaCameraSettings::FillProfile, queued);
    connect(this, &VexaCameraSettings::SignalFillMode, this, &VexaCameraSettings::FillMode, queued);
    connect(this, &VexaCameraSettings::SignalFillShutter, this, &VexaCameraSettings::FillShutter, queued);
    connect(this, &VexaCameraSettings::SignalFillAperture, this, &VexaCameraSettings::FillAperture, queued);
    connect(this, &VexaCameraSettings::SignalFillWhiteBalance, this, &VexaCameraSettings::FillWhiteBalance, queued);
    connect(this, &VexaCameraSettings::SignalFillExposure, this, &VexaCameraSettings::FillExposure, queued);
    connect(this, &VexaCameraSettings::SignalFillIso, this, &VexaCameraSettings::FillIso, queued);
    connect(this, &VexaCameraSettings::SignalFillAutoFocus, this, &VexaCameraSettings::FillAutoFocus, queued);
    connect(
        this, &VexaCameraSettings::SignalSetEnabled, this,
        [](QFrame* frame, bool isEnabled) {
            if (frame)
                frame->setEnabled(isEnabled);
        },
        queued);
    connect(this, &VexaCameraSettings::SignalUpdateProperty, this, &VexaCameraSettings::UpdateProperty, queued);

    m_form.frameProfile->hide();
    m_form.frameAF->hide();
    // Greyed out until the camera reports allowed values. OnPropertyDesc then enables five of
    // these six frames; the mode frame is not among them.
    for (QFrame* frame : {m_form.frameMode, m_form.frameShutter, m_form.frameAperture, m_form.frameWB,
                          m_form.frameExposure, m_form.frameISO})
        frame->setEnabled(false);
}

VexaCameraSettings::~VexaCameraSettings()
{
    // No report may reach the strip once it starts going away.
    RemoveCallbacks();
    // Released here, while the form and the other members still exist, and after the callbacks
    // that capture this have been taken out.
    m_settings.reset();
}

void VexaCameraSettings::RemoveCallbacks()
{
    // Cleared before the callbacks are removed, so that OnPropertyDesc already turns away a
    // description that arrives in between.
    m_hasSettings = false;
    if (m_settings) {
        m_settings->SetValueChangedCallback(nullptr);
        m_settings->SetDescChangedCallback(nullptr);
    }
}

// Passing null is allowed: the old object is released and the lists keep their entries, but
// choices are no longer sent because OnChanged finds no settings.
void VexaCameraSettings::SetCameraSettings(std::unique_ptr<IPhotoCameraImpl> settings)
{
    // Must come before the move, which destroys the old object and would leave nothing to detach
    // from.
    RemoveCallbacks();
    m_settings = std::move(settings);
    if (!m_settings)
        return;
    // Set before the callbacks go in, because OnPropertyDesc drops descriptions while it is false
    // and the first one may come as soon as its callback is installed.
    m_hasSettings = true;
    m_settings->SetValueChangedCallback(
        [this](ColorDeviceProperty property, int value) { OnPropertyValue(property, value); });
    m_settings->SetDescChangedCallback([this](ColorDeviceProperty property, ColorDevicePropertyDesc&& desc) {
        OnPropertyDesc(property, desc);
    });
    // The settings object has to build its mode list first; the strip's own FillMode only copies
    // that list into the combo box.
    m_settings->FillMode();
    FillMode();
}

// Ties each property to its frame, list, change slot and icon in one place. ConnectChanged uses
// the slot given here both to connect and to disconnect. A value outside the enumerators yields
// null pointers, which RefillComboBox and UpdateProperty test for.
VexaCameraSettings::PropertyWidgets VexaCameraSettings::Widgets(ColorDeviceProperty property) const
{
    switch (property) {
    case ColorDeviceProperty::Profile:
        return {m_form.frameProfile, m_form.cmbProfile, &VexaCameraSettings::OnProfileChanged, kModeIcon};
    case ColorDeviceProperty::Mode:
        return {m_form.frameMode, m_form.cmbMode, &VexaCameraSettings::OnModeChanged, kModeIcon};
    case ColorDeviceProperty::Shutter:
        return {m_form.frameShutter, m_form.cmbShutter, &VexaCameraSettings::OnShutterChanged,
                ":/Revidovuz/icons/grey/cameraSettings/shutter.svg"};
    case ColorDeviceProperty::Aperture:
        return {m_form.frameAperture, m_form.cmbAperture, &VexaCameraSettings::OnApertureChanged,
                ":/Revidovuz/icons/grey/cameraSettings/aperture.svg"};
    case ColorDeviceProperty::WhiteBalance:
        return {m_form.frameWB, m_form.cmbWB, &VexaCameraSettings::OnWhiteBalanceChanged,
                ":/Revidovuz/icons/grey/cameraSettings/white_balance.svg"};
    case ColorDeviceProperty::Exposure:
        return {m_form.frameExposure, m_form.cmbExposure, &VexaCameraSettings::OnExposureChanged,
                ":/Revidovuz/icons/grey/cameraSettings/exposure.svg"};
    case ColorDeviceProperty::Iso:
        return {m_form.frameISO, m_form.cmbISO, &VexaCameraSettings::OnIsoChanged,
                ":/Revidovuz/icons/grey/cameraSettings/iso.svg"};
    case ColorDeviceProperty::AutoFocus:
        return {m_form.frameAF, m_form.cmbAF, &VexaCameraSettings::OnAutoFocusChanged, kModeIcon};
    }
    return {};
}

// Each item pairs a display text with the camera's value for it. The order matters: a position in
// this list is also the position in the combo box.
PropertyValueList VexaCameraSettings::ItemList(ColorDeviceProperty property) const
{
    if (!m_settings)
        return {};
    switch (property) {
    case ColorDeviceProperty::Profile:
        return m_settings->ProfileList();
    case ColorDeviceProperty::Mode:
        return m_settings->ModeList();
    case ColorDeviceProperty::Shutter:
        return m_settings->ShutterList();
    case ColorDeviceProperty::Aperture:
        return m_settings->ApertureList();
    case ColorDeviceProperty::WhiteBalance:
        return m_settings->WhiteBalanceList();
    case ColorDeviceProperty::Exposure:
        return m_settings->ExposureList();
    case ColorDeviceProperty::Iso:
        return m_settings->IsoList();
    case ColorDeviceProperty::AutoFocus:
        return m_settings->AutoFocusList();
    }
    return {};
}

// Zero also stands for "no settings", so a caller can't tell it from a real value of zero.
int VexaCameraSettings::CurrentValue(ColorDeviceProperty property) const
{
    if (!m_settings)
        return 0;
    switch (property) {
    case ColorDeviceProperty::Profile:
        return m_settings->GetProfile();
    case ColorDeviceProperty::Mode:
        return m_settings->GetMode();
    case ColorDeviceProperty::Shutter:
        return m_settings->GetShutter();
    case ColorDeviceProperty::Aperture:
        return m_settings->GetAperture();
    case ColorDeviceProperty::WhiteBalance:
        return m_settings->GetWhiteBalance();
    case ColorDeviceProperty::Exposure:
        return m_settings->GetExposure();
    case ColorDeviceProperty::Iso:
        return m_settings->GetIso();
    case ColorDeviceProperty::AutoFocus:
        return m_settings->GetAutoFocus();
    }
    return 0;
}

// Needs a settings object: m_settings is used unchecked here because OnChanged has already tested
// it.
void VexaCameraSettings::SendValue(ColorDeviceProperty property, int value)
{
    switch (property) {
    case ColorDeviceProperty::Profile:
        m_settings->SetProfile(value);
        break;
    case ColorDeviceProperty::Mode:
        m_settings->SetMode(value);
        break;
    case ColorDeviceProperty::Shutter:
        m_settings->SetShutter(value);
        break;
    case ColorDeviceProperty::Aperture:
        m_settings->SetAperture(value);
        break;
    case ColorDeviceProperty::WhiteBalance:
        m_settings->SetWhiteBalance(value);
        break;
    case ColorDeviceProperty::Exposure:
        m_settings->SetExposure(value);
        break;
    case ColorDeviceProperty::Iso:
        m_settings->SetIso(value);
        break;
    case ColorDeviceProperty::AutoFocus:
        m_settings->SetAutoFocus(value);
        break;
    }
}

// Emits even while no settings are attached; the queued UpdateProperty deals with that case on the
// GUI thread.
void VexaCameraSettings::OnPropertyValue(ColorDeviceProperty property, int value)
{
    emit SignalUpdateProperty(property, value);
}

void VexaCameraSettings::OnPropertyDesc(ColorDeviceProperty property, const ColorDevicePropertyDesc& desc)
{
    if (!m_hasSettings)
        return;
    // The switch only picks which signal to emit, so enabling the frame and sending the
    // description are written once for the five properties handled.
    void (VexaCameraSettings::*fill)(ColorDevicePropertyDesc) = nullptr;
    switch (property) {
    case ColorDeviceProperty::Shutter:
        fill = &VexaCameraSettings::SignalFillShutter;
        break;
    case ColorDeviceProperty::Aperture:
        fill = &VexaCameraSettings::SignalFillAperture;
        break;
    case ColorDeviceProperty::WhiteBalance:
        fill = &VexaCameraSettings::SignalFillWhiteBalance;
        break;
    case ColorDeviceProperty::Exposure:
        fill = &VexaCameraSettings::SignalFillExposure;
        break;
    case ColorDeviceProperty::Iso:
        fill = &VexaCameraSettings::SignalFillIso;
        break;
    // Descriptions of profile, mode and auto focus end here and change neither frame nor list.
    default:
        return;
    }
    // The frame pointer is fixed for the strip's life; only the queued
    // handler touches the frame.
    emit SignalSetEnabled(Widgets(property).frame, !desc.values.empty());
    // Qt delivers events posted from one thread to one receiver in order, so the frame is enabled
    // or disabled before its list is rebuilt. The event holds its own copy of desc, and the
    // caller's object may go away after this call.
    emit(this->*fill)(desc);
}

void VexaCameraSettings::OnChanged(ColorDeviceProperty property, int index)
{
    // Qt reports index -1 when a combo box has no selection, which is not a choice to send.
    if (!m_settings || index < 0)
        return;
    // The camera gets the value stored with the entry, not its position: with stored values 10, 20
    // and 30, choosing index 1 sends 20.
    const QVariant value = Widgets(property).combo->itemData(index);
    // An entry without data would turn into 0 in toInt, so it is skipped rather than sent as a
    // value.
    if (value.isValid())
        SendValue(property, value.toInt());
}

// The signal carries only an index, so each list has its own slot that adds the property. Being
// named members, the slots can also be disconnected again by pointer.
void VexaCameraSettings::OnProfileChanged(int index) { OnChanged(ColorDeviceProperty::Profile, index); }
void VexaCameraSettings::OnModeChanged(int index) { OnChanged(ColorDeviceProperty::Mode, index); }
void VexaCameraSettings::OnShutterChanged(int index) { OnChanged(ColorDeviceProperty::Shutter, index); }
void VexaCameraSettings::OnApertureChanged(int index) { OnChanged(ColorDeviceProperty::Aperture, index); }
void VexaCameraSettings::OnWhiteBalanceChanged(int index) { OnChanged(ColorDeviceProperty::WhiteBalance, index); }
void VexaCameraSettings::OnExposureChanged(int index) { OnChanged(ColorDeviceProperty::Exposure, index); }
void VexaCameraSettings::OnIsoChanged(int index) { OnChanged(ColorDeviceProperty::Iso, index); }
void VexaCameraSettings::OnAutoFocusChanged(int index) { OnChanged(ColorDeviceProperty::AutoFocus, index); }

// Takes no description although its signal carries one; Qt drops the extra argument. The list
// comes from what the settings object already holds.
void VexaCameraSettings::FillProfile()
{
    if (m_settings)
        RefillComboBox(ColorDeviceProperty::Profile);
}

// Runs directly from SetCameraSettings as well as from its queued signal.
void VexaCameraSettings::FillMode()
{
    if (m_settings)
        RefillComboBox(ColorDeviceProperty::Mode);
}

void VexaCameraSettings::FillAutoFocus()
{
    if (m_settings)
        RefillComboBox(ColorDeviceProperty::AutoFocus);
}

// Runs from the event loop some time after the report, so the settings may be gone by now. The
// aperture, white balance, exposure and ISO slots below follow the same steps.
void VexaCameraSettings::FillShutter(ColorDevicePropertyDesc desc)
{
    if (!m_settings)
        return;
    // The settings object must take in the description first, because RefillComboBox reads the
    // resulting list back through ItemList.
    m_settings->FillShutter(desc);
    RefillComboBox(ColorDeviceProperty::Shutter);
}

void VexaCameraSettings::FillAperture(ColorDevicePropertyDesc desc)
{
    if (!m_settings)
        return;
    m_settings->FillAperture(desc);
    RefillComboBox(ColorDeviceProperty::Aperture);
}

void VexaCameraSettings::FillWhiteBalance(ColorDevicePropertyDesc desc)
{
    if (!m_settings)
        return;
    m_settings->FillWhiteBalance(desc);
    RefillComboBox(ColorDeviceProperty::WhiteBalance);
}

void VexaCameraSettings::FillExposure(ColorDevicePropertyDesc desc)
{
    if (!m_settings)
        return;
    m_settings->FillExposure(desc);
    RefillComboBox(ColorDeviceProperty::Exposure);
}

void VexaCameraSettings::FillIso(ColorDevicePropertyDesc desc)
{
    if (!m_settings)
        return;
    m_settings->FillIso(desc);
    RefillComboBox(ColorDeviceProperty::Iso);
}

// Calls must alternate between on and off for a property: connecting twice would send each choice
// twice. Disconnecting works only with the same signal, receiver and slot as the connection, which
// is why both branches take them from the same variables.
void VexaCameraSettings::ConnectChanged(ColorDeviceProperty property, bool on)
{
    const PropertyWidgets widgets = Widgets(property);
    const auto signal = QOverload<int>::of(&QComboBox::currentIndexChanged);
    if (on)
        connect(widgets.combo, signal, this, widgets.changed);
    else
        disconnect(widgets.combo, signal, this, widgets.changed);
}

// Replaces all entries of one list and selects the camera's current value, with the change slot
// detached throughout.
void VexaCameraSettings::RefillComboBox(ColorDeviceProperty property)
{
    const PropertyWidgets widgets = Widgets(property);
    if (!widgets.combo || !m_settings)
        return;
    // Clearing the list and adding its first entry both move the current index; while connected,
    // that would send a value the user never chose.
    ConnectChanged(property, false);
    widgets.combo->clear();
    const QIcon icon(QString::fromLatin1(widgets.icon));
    // Fetched once, so the entries added below and the index searched for afterwards refer to the
    // same list.
    const PropertyValueList items = ItemList(property);
    // The camera's own names of its modes and settings, in the program's
    // language; numbers read the same in every language.
    for (const auto& item : items)
        widgets.combo->addItem(icon, QCoreApplication::translate("CanonValues", item.first.toUtf8().constData()),
                               item.second);
    // With values 10, 20 and 30, a current value of 20 selects index 1, while 25 is not found and
    // selects index 0. An empty list is left without a selection.
    if (widgets.combo->count() > 0)
        widgets.combo->setCurrentIndex(IndexOfValue(items, CurrentValue(property)));
    // Reconnected only after the selection is set, so that restoring the camera's own value is not
    // sent back to it.
    ConnectChanged(property, true);
}

// Returns the first match. Zero can mean the first entry, a value that is not in the list, or no
// settings: for values 3, 5 and 8, looking up 8 gives 2 and looking up 7 gives 0.
int VexaCameraSettings::IndexOfValue(const PropertyValueList& list, int value) const
{
    if (!m_settings)
        return 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].second.toInt() == value)
            return static_cast<int>(i);
    }
    return 0;
}

// When the reported value is already selected, setCurrentIndex changes nothing and emits nothing,
// so the exchange ends here. Without settings the list falls back to its first entry and OnChanged
// sends nothing.
void VexaCameraSettings::UpdateProperty(ColorDeviceProperty property, int value)
{
    const PropertyWidgets widgets = Widgets(property);
    if (!widgets.combo)
        return;
    // Still connected: a report that moves the selection is sent back.
    widgets.combo->setCurrentIndex(IndexOfValue(ItemList(property), value));
}

// Works in two passes, since the common height is known only after every list has its style and
// has been measured. The hidden profile and auto focus lists are included.
void VexaCameraSettings::LayoutComboBoxes()
{
    const QComboBox* const ordered[] = {m_form.cmbProfile, m_form.cmbMode, m_form.cmbShutter, m_form.cmbAperture,
                                        m_form.cmbWB,      m_form.cmbExposure, m_form.cmbISO, m_form.cmbAF};
    const QString style = QString::fromLatin1(kDropDownStyle) + ComboBoxWhiteStyle();
    int height = 0;
    for (const QComboBox* constCombo : ordered) {
        auto* combo = const_cast<QComboBox*>(constCombo);
        // Laid out at every show and window fit: the style goes in once.
        if (!combo->styleSheet().endsWith(style))
            combo->setStyleSheet(combo->styleSheet() + style);
        height = std::max(height, combo->height());
    }
    // Whole-number division: a parent 1003 wide gives each of the eight lists 125. The parent is
    // the one passed to the constructor, even if the strip is moved to another later; with none,
    // -1 leaves the widths alone.
    const int width = m_parent ? m_parent->width() / 8 : -1;
    for (const QComboBox* constCombo : ordered) {
        auto* combo = const_cast<QComboBox*>(constCombo);
        combo->setFixedHeight(height);
        if (width >= 0)
            combo->setFixedWidth(width);
    }
}

// The layout is redone at each show because the parent's width may have changed while the strip
// was hidden.
void VexaCameraSettings::showEvent(QShowEvent* event)
{
    LayoutComboBoxes();
    QFrame::showEvent(event);
}
