/*
 * Runs the Canon calibration screen with buttons of the main window and the shared render widget,
 * and turns calibration progress into labels, tutorial pages and message boxes. Opening drops
 * whatever an earlier session held, finds the devices, registers a listener and starts the
 * camera's live view. A start click hands the held devices to the process-wide calibration, whose
 * countdowns and results come back through that listener. A successful result sets m_calibrated,
 * which decides on closing whether the calibration is saved. Listener and devices are passed as
 * raw pointers, so the calibration must be stopped before they are released.
 */
#include "screens/calibration/canon/VexaCalibrateDialog.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/IRecColorDevice.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "render/core/IRenderWidget.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/system/RenderSystem.h"
#include "screens/tutorial/VexaDSLRTutorial.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/IVexaToolBar.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QUrl>

namespace {

// Class mask of RecDeviceManager::StartDevices.
constexpr int kDepthSensors = 1;
// The camera calibration bar's index in the main window's left tree.
constexpr int kCameraCalibrationBar = 0;
// The state Open sets, and the one in which OnClickStartCalibrate starts a run.
constexpr int kOpenedState = 3;

const char* const kBoxTitle = "Canon Calibration";

void ShowBox(const QString& text)
{
    VexaMessageBox box(QString::fromLatin1(kBoxTitle), text);
    ExecMessageBox(&box);
}

} // namespace

// ---- the status listener ------------------------------------------------------

QString VexaCalibrateDialog::IStatusListener::StatusText(int32_t status)
{
    // Indexed by the status itself. Entry 0 is null because 0 has no error text, so it must not
    // reach fromLatin1. Status 3, for example, picks calibrate:err_NoCornersOnColorSensor.
    static const char* const keys[] = {
        nullptr,
        "calibrate:err_NoFrameFromSensor",
        "calibrate:err_NoFrameFromCanon",
        "calibrate:err_NoCornersOnColorSensor",
        "calibrate:err_NoCornersOnDepthSensor",
        "calibrate:err_NoCornersOnCanon",
        "calibrate:complete_bad_calibration",
    };
    // The bounds follow the table's last index, 6; a key added above needs the upper bound raised
    // with it.
    if (status < 1 || status > 6)
        return QString();
    return TranslatorMessage::Tr(QString::fromLatin1(keys[status]));
}

// Shared by the three countdown callbacks. With two of five shots done it writes "Shots Done 2 of
// 5." and, if turnPage is set, shows tutorial page 2, so the page number follows the shot count.
void VexaCalibrateDialog::IStatusListener::ShowCountdown(int32_t secondsLeft, int32_t total, bool turnPage)
{
    const CanonCalibration* calibration = CanonCalibration::Instance();
    const int32_t shots = calibration->GetShotsDone();
    const CameraCalibrationForm& ui = m_owner->m_ui;
    ui.statusShotCount->setText(QStringLiteral("Shots Done %1 of %2.").arg(shots, 0, 10).arg(total, 0, 10));
    ui.statusShotTimer->setText(QStringLiteral("Next Shot in %1 s.").arg(secondsLeft, 0, 10));
    // The status of the last shot stays on display through the countdown until a later shot or the
    // final result replaces it.
    ui.statusError->setText(m_lastStatus != 0 ? StatusText(m_lastStatus) : QStringLiteral(" "));
    if (turnPage)
        m_owner->ShowTutorialPage(shots);
}

void VexaCalibrateDialog::IStatusListener::OnIntrinsicsCountdown(int32_t secondsLeft)
{
    ShowCountdown(secondsLeft, CanonCalibration::Instance()->IntrinsicsShotsCount, true);
}

// Leaves the tutorial on its current page, unlike the other two countdowns.
void VexaCalibrateDialog::IStatusListener::OnExtrinsicsCountdown(int32_t secondsLeft)
{
    ShowCountdown(secondsLeft, CanonCalibration::Instance()->ExtrinsicsShotsCount, false);
}

void VexaCalibrateDialog::IStatusListener::OnCountdown(int32_t secondsLeft)
{
    // The combined run counts ShotsCount; the display keeps the intrinsics
    // total (both 5 as shipped).
    ShowCountdown(secondsLeft, CanonCalibration::Instance()->IntrinsicsShotsCount, true);
}

// Ends a separate intrinsics or extrinsics run; OnDone is the counterpart for the combined run.
// The buttons are enabled first, and a failure disables them again through OnClickStartCalibrate.
void VexaCalibrateDialog::IStatusListener::ShowComputationResult(int32_t status, double error)
{
    VexaCalibrateDialog* owner = m_owner;
    for (QLabel* label : {owner->m_ui.statusShotCount, owner->m_ui.statusShotTimer, owner->m_ui.statusError})
        label->setText(QString());
    m_lastStatus = status;
    owner->EnableToolBarButtons();
    if (status != 0) {
        ShowBox(QStringLiteral("%1 [error %2]")
                    .arg(TranslatorMessage::Tr(QStringLiteral("calibrate:complete_bad_calibration")))
                    .arg(error));
        // Cleared before the restart, or the first countdown of the new run would still show the
        // old error.
        m_lastStatus = 0;
        owner->OnClickStartCalibrate();
        return;
    }
    // Makes Close write the calibration to its file.
    owner->m_calibrated = true;
    ShowBox(QStringLiteral("%1 [error %2]")
                .arg(TranslatorMessage::Tr(QStringLiteral("calibrate:complete_success")))
                .arg(error));
    m_lastStatus = 0;
}

void VexaCalibrateDialog::IStatusListener::OnIntrinsicsDone(int32_t status, double error)
{
    ShowComputationResult(status, error);
}

void VexaCalibrateDialog::IStatusListener::OnExtrinsicsDone(int32_t status, double error)
{
    ShowComputationResult(status, error);
}

// One status covers both halves of the combined run, so the two texts are either both success or
// both failure, each with its own error value. They go to the log, while the box gets a key of its
// own.
void VexaCalibrateDialog::IStatusListener::OnDone(int32_t status, double intrinsicsError, double extrinsicsError)
{
    VexaCalibrateDialog* owner = m_owner;
    for (QLabel* label : {owner->m_ui.statusShotCount, owner->m_ui.statusShotTimer, owner->m_ui.statusError})
        label->setText(QString());
    m_lastStatus = status;
    owner->EnableToolBarButtons();
    const bool failed = status != 0;
    if (!failed)
        owner->m_calibrated = true;
    const QString first =
        QString::fromLatin1(failed ? "%1 [errorI %2] ]" : "%1 [errorI %2]")
            .arg(TranslatorMessage::Tr(QString::fromLatin1(failed ? "calibrate:complete_Intrinsic_bad_calibration"
                                                             : "calibrate:complete_Intrinsic_success")))
            .arg(intrinsicsError);
    const QString second =
        QStringLiteral("%1 [errorE %2]")
            .arg(TranslatorMessage::Tr(QString::fromLatin1(failed ? "calibrate:complete_Extrinsic_bad_calibration"
                                                             : "calibrate:complete_Extrinsic_success")))
            .arg(extrinsicsError);
    VexaMessageBox box(QString::fromLatin1(kBoxTitle),
                       QString::fromLatin1(failed ? "#CanonCalibrationFail" : "#CanonCalibrationSuccess"));
    LogHub::Log(first, false);
    LogHub::Log(second, false);
    ExecMessageBox(&box);
    // Reset before a possible restart, for the same reason as in ShowComputationResult.
    m_lastStatus = 0;
    if (failed)
        owner->OnClickStartCalibrate();
}

// ---- the screen -----------------------------------------------------------------

VexaCalibrateDialog::VexaCalibrateDialog(ModeDialogInfo info)
    : IModeDialog(info)
    , m_tutorial(CreateDSLRTutorial(info))
{
    m_state = 0;
    // The form's widgets exist only from here on, so mainWidget cannot be hidden any earlier.
    m_ui.setupUi(this);
    m_ui.mainWidget->hide();
    ConnectButtons();
    m_calibrated = false;
    m_tutorial->LoadDslrScanPages();
}

// Works whether or not Close ran before, as both calls accept a listener already gone and a widget
// already detached. The listener has to leave CanonCalibration here, since it keeps a pointer back
// to this screen.
VexaCalibrateDialog::~VexaCalibrateDialog()
{
    ReleaseCalibration();
    DetachRenderWidget();
    m_tutorial.reset();
}

std::unique_ptr<VexaDSLRTutorial> VexaCalibrateDialog::CreateDSLRTutorial(const ModeDialogInfo& info)
{
    return std::make_unique<VexaDSLRTutorial>(info);
}

// Null when there is no host UI; callers test the form, and then each button, before use.
RevidovuzClass* VexaCalibrateDialog::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

// Called once, from the constructor: a second call would connect each button twice and run its
// slot twice per click. The buttons belong to the main window, but with this screen as the
// receiver Qt drops the connections when the screen is destroyed.
void VexaCalibrateDialog::ConnectButtons()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    if (form->btnStartCalibrateCC)
        connect(form->btnStartCalibrateCC, &QToolButton::clicked, this, &VexaCalibrateDialog::OnClickStartCalibrate);
    if (form->btnPrintBoardCC)
        connect(form->btnPrintBoardCC, &QToolButton::clicked, this, &VexaCalibrateDialog::OnClickPrintBoard);
    if (form->btnBackFromCameraCalibration)
        connect(form->btnBackFromCameraCalibration, &QToolButton::clicked, this,
                [this] { emit SignalOpenPreviousViewMode(); });
}

// Undoes the disabling in OnClickStartCalibrate; called on each opening and when a run reports its
// result.
void VexaCalibrateDialog::EnableToolBarButtons()
{
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnStartCalibrateCC)
            form->btnStartCalibrateCC->setEnabled(true);
        if (form->btnPrintBoardCC)
            form->btnPrintBoardCC->setEnabled(true);
    }
}

QWidget* VexaCalibrateDialog::ViewWidget()
{
    return m_ui.mainWidget;
}

void VexaCalibrateDialog::Open(SharedTransmittedContainer data)
{
    OpenWithState(kOpenedState, std::move(data));
}

// The order matters: ReleaseCalibration empties the listener and device pointers, SetupDevices
// fills them again, and the live view comes last because it needs the m_camera found there.
void VexaCalibrateDialog::OpenWithState(int state, SharedTransmittedContainer data)
{
    // The container carries nothing for this screen.
    data.reset();
    m_state = state;
    if (state == 2)
        ShowBox(QStringLiteral("calibrate:before_calibrate"));
    for (QLabel* label : {m_ui.statusShotCount, m_ui.statusShotTimer, m_ui.statusError})
        label->setText(QString());
    EnableToolBarButtons();
    ReleaseCalibration();
    SetupDevices();
    if (state != 1)
        m_ui.frameFirst->show();
    m_ui.mainWidget->show();
    AttachRenderWidget();
    StartCameraLiveView();
}

// Locks the manager's weak pointers and keeps the shared ones. In state 1 m_sensor stays empty,
// since OpenWithState has released it just before.
void VexaCalibrateDialog::SetupDevices()
{
    RecDeviceManager& manager = RecDeviceManager::Instance();
    if (m_state == 2 || m_state == kOpenedState) {
        if (!m_sensor)
            m_sensor = manager.GetDepthDevice().lock();
        if (m_sensor) {
            manager.OpenAllDevices();
            manager.StartDevices(kDepthSensors);
        }
    }
    if (!m_camera) {
        std::shared_ptr<IRecDevice> colour = manager.GetColorDevice().lock();
        // If the cast fails, neither pointer is set and the screen goes on without a camera live
        // view. m_camera points into the object that m_cameraDevice keeps alive, so the two are
        // set and cleared together.
        if (auto* camera = dynamic_cast<IRecColorDevice*>(colour.get())) {
            m_cameraDevice = colour;
            m_camera = camera;
        }
    }
    manager.OpenAllDevices();
    manager.StartDevices(kDepthSensors);

    // The views draw the feeder's textures: without the devices bound to it
    // the live view stays blank, whichever screen showed them before.
    if (DeviceUpdater* updater = RenderSystem::Instance().GetDeviceUpdater())
        for (int i = 0; i < manager.GetDeviceCount(); ++i)
            updater->SetDevice(manager.GetDeviceShared(i));
    if (RenderModes* modes = RenderSystem::Instance().GetRenderModes()) {
        // The mode is given its sensor before it becomes the current one.
        modes->GetExternalCameraCalibrateMode().SetDevice(manager.GetDepthDevice());
        modes->SwitchMode(ExternalCameraCalibrateKind);
    }
    if (!m_statusListener) {
        // m_statusListener owns the object and CanonCalibration gets only a raw pointer, so
        // ReleaseCalibration has to unregister it before deleting it.
        m_statusListener = std::make_unique<IStatusListener>(this);
        CanonCalibration::Instance()->AddListener(m_statusListener.get());
    }
    // Each opening starts without a result, so closing without a successful run saves nothing.
    m_calibrated = false;
    if (SharedToolBar bar = GetToolBar())
        if (std::shared_ptr<IVexaToolBar> node = bar->FindChild(kCameraCalibrationBar))
            node->SetVisible(true);
    ShowTutorialPage(0);
}

void VexaCalibrateDialog::Close()
{
    // Has to come before ReleaseCalibration, which clears m_camera; after that this call would do
    // nothing.
    StopCameraLiveView();
    m_ui.mainWidget->hide();
    CanonCalibration* calibration = CanonCalibration::Instance();
    bool reload = true;
    // SaveFile runs only after a successful calibration. With no result, or after a good save, the
    // settings and the file are read again.
    if (m_calibrated && !calibration->SaveFile()) {
        // Reading the old file now would drop the records just made.
        LogHub::Log(QStringLiteral("Can't save %1: the new calibration stays until the program ends")
                        .arg(CanonCalibration::DataFolderFile()),
                    false);
        reload = false;
    }
    if (reload)
        calibration->LoadSettingsAndFile();
    ReleaseCalibration();
    DetachRenderWidget();
}

// Called on opening, on closing and from the destructor, so it accepts an already empty state. The
// listener goes first, so that later reports no longer reach the screen. The calibration stops
// before the devices are let go, because StartCalibrate received them as plain pointers.
void VexaCalibrateDialog::ReleaseCalibration()
{
    CanonCalibration* calibration = CanonCalibration::Instance();
    if (m_statusListener) {
        calibration->RemoveListener(m_statusListener.get());
        m_statusListener.reset();
    }
    calibration->StopCalibration();
    m_sensor.reset();
    m_camera = nullptr;
    m_cameraDevice.reset();
}

// Brings back the render widget that Hide gave up; neither method touches the devices, the
// listener or a running calibration.
void VexaCalibrateDialog::Reshow()
{
    AttachRenderWidget();
}

void VexaCalibrateDialog::Hide()
{
    DetachRenderWidget();
}

void VexaCalibrateDialog::AttachRenderWidget()
{
    // A layout constructed with the frame as its parent installs itself there and is deleted with
    // the frame.
    if (!m_ui.frameFirst->layout())
        new QGridLayout(m_ui.frameFirst);
    if (m_renderWidgetAttached)
        return;
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    if (!widget)
        return;
    m_ui.frameFirst->layout()->addWidget(widget);
    widget->show();
    m_renderWidgetAttached = true;
}

void VexaCalibrateDialog::DetachRenderWidget()
{
    if (!m_renderWidgetAttached)
        return;
    // Cleared before the checks below, so the screen counts as detached even when the widget has
    // already moved elsewhere and is left where it is.
    m_renderWidgetAttached = false;
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // The render widget belongs to the render system: it leaves the page
    // before the page can go with the main window.
    if (!widget || !m_ui.frameFirst->isAncestorOf(widget))
        return;
    if (QLayout* layout = m_ui.frameFirst->layout())
        layout->removeWidget(widget);
    widget->hide();
    widget->setParent(nullptr);
}

// Shows the current page again, because the picture's scale depends on the frame's size.
void VexaCalibrateDialog::OnResize()
{
    ApplyFonts();
    ShowTutorialPage(m_tutorialPage);
}

// Takes the shot counter's font as the base for all four widgets. QFont accepts only pixel sizes
// above zero, so with any other setting the present size stays.
void VexaCalibrateDialog::ApplyFonts()
{
    QFont font = m_ui.statusShotCount->font();
    const int px = Settings::Sizes().LargeTextPx;
    if (px > 0)
        font.setPixelSize(px);
    for (QWidget* widget : {static_cast<QWidget*>(m_ui.frameTitle), static_cast<QWidget*>(m_ui.statusShotCount),
                            static_cast<QWidget*>(m_ui.statusShotTimer), static_cast<QWidget*>(m_ui.statusError)})
        widget->setFont(font);
}

void VexaCalibrateDialog::StartCameraLiveView()
{
    if (m_camera)
        m_camera->StartLiveView();
}

void VexaCalibrateDialog::StopCameraLiveView()
{
    if (m_camera)
        m_camera->StopLiveView();
}

QString VexaCalibrateDialog::GetTutorialImage(int page) const
{
    return m_tutorial ? m_tutorial->PageImage(page) : QString();
}

// Shows one page's text and picture and remembers the number for OnResize. If the picture cannot
// be loaded, the null pixmap empties the label.
void VexaCalibrateDialog::ShowTutorialPage(int page)
{
    if (!m_tutorial)
        return;
    m_ui.frameTitle->hide();
    m_tutorialPage = page;
    m_ui.title->setText(m_tutorial->PageText(page));
    QPixmap picture(m_tutorial->PageImage(page));
    const int width = m_ui.frameImage->width();
    const int height = m_ui.frameImage->height();
    // A frame not laid out yet shows the picture as it is; the resize hook
    // scales it once the frame has its size.
    if (!picture.isNull() && width > 10 && height > 10) {
        // The side that overshoots more decides the scale, with 10 pixels to spare. In a frame of
        // 410 x 310, a picture of 800 x 600 gives 1.94 for the height and 1.95 for the width, so
        // it is scaled to a width of 400 and becomes 400 x 300. The casts keep integer division
        // from cutting the ratios.
        if (double(picture.height()) / height > double(picture.width()) / width)
            picture = picture.scaledToHeight(height - 10, Qt::FastTransformation);
        else
            picture = picture.scaledToWidth(width - 10, Qt::FastTransformation);
    }
    m_ui.labelImage->setPixmap(picture);
    m_ui.labelImage->show();
}

// Runs on a click and again from the listener after a failed result. The buttons stay disabled
// during the run; its result or the next opening enables them.
void VexaCalibrateDialog::OnClickStartCalibrate()
{
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnStartCalibrateCC)
            form->btnStartCalibrateCC->setEnabled(false);
        if (form->btnPrintBoardCC)
            form->btnPrintBoardCC->setEnabled(false);
    }
    // The plain pointers stay valid during the run because m_sensor and m_cameraDevice hold the
    // devices until ReleaseCalibration has stopped it. Either is null if no such device was found.
    if (m_state == kOpenedState)
        CanonCalibration::Instance()->StartCalibrate(m_sensor.get(), m_cameraDevice.get());
}

void VexaCalibrateDialog::OnClickPrintBoard()
{
    {
        // The inner block destroys the message box before the folder is opened.
        VexaMessageBox box(QStringLiteral("Calibration"), QStringLiteral("#PrintBoard"));
        ExecMessageBox(&box);
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FixedDataPaths::PrintBoard(QString()))))
        LogHub::LogCString("PrintBoard error: Can't open <print board> folder", false);
}

void VexaCalibrateDialog::UpdateExternalFrame() {}

// The base class gets the event in every case, also after a language change has been handled here.
void VexaCalibrateDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui.retranslateUi(this);
    IModeDialog::changeEvent(event);
}
