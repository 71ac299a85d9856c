/*
 * Shows the current print job's model, has it uploaded and priced, and leads the user through
 * ordering it. Opening takes the job from the PrintJob singleton, sets up the preview and starts
 * the upload; the report arrives in CallBackUploadFile, which applies the material of the checked
 * colour button. A new material or a released slider then runs a price request between
 * BeginServiceWait and EndServiceWait, and m_orderable follows its outcome. The address and
 * delivery dialogs work on the same facade as the pricing. The render widget is only borrowed from
 * the render system and has to be taken out before this form goes.
 */
#include "screens/orderprinting/VexaOrderPrinting.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Print/Client/MaterialiseInterface.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "render/core/IRenderWidget.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/orderprinting/MaterialiseObserver.h"
#include "screens/orderprinting/OrderScale.h"
#include "screens/orderprinting/VexaChooseDeliveryType.h"
#include "screens/orderprinting/VexaMakeOrder3dPrint.h"
#include "screens/account/payment/PaymentService.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/webview/VexaWebViewWindow.h"
#include "screens/print/PrintJob.h"
#include "viewmodes/host/IMainWindowForm.h"

#include <QApplication>
#include <QColor>
#include <QDebug>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVector3D>

#include <vector>

namespace {

constexpr int kScene = 0;
constexpr int kMeshRenderMode = 10;

// Each material goes with the finish below it, and the pair is handed to the facade as written,
// without translation. SelectMaterial gives up when CanSelectMaterial refuses the pair, so a
// changed spelling can leave a colour button without effect.
const char* const kOneColorMaterial = "Polyamide";
const char* const kOneColorFinish = "Natural white";
const char* const kMultiColorMaterial = "Multicolor";
const char* const kMultiColorFinish = "Multicolor Gloss";

// Asked for anew on each use instead of being stored; null while the render system has no modes,
// so callers test the result.
MeshMode* Mesh()
{
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    return modes ? &modes->GetMeshMode() : nullptr;
}

// Null without a render manager. The preview builders then skip loading the mesh but still set
// placement, camera and display flags.
std::shared_ptr<VexaRender::MeshRenderResources> NewResources()
{
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    return manager ? std::make_shared<VexaRender::MeshRenderResources>(manager) : nullptr;
}

void SetEnabled(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}

// The widget's own state: the upload's report and the price can come while
// a mode switch has the whole side panel disabled.
bool IsEnabled(const QWidget* widget)
{
    // WA_ForceDisabled is set only when the widget itself was disabled, not when a parent was.
    // Plain isEnabled() would read false under a disabled panel, and EndServiceWait would then
    // write that back as the button's own state, leaving it off after the panel is enabled again.
    return widget && !widget->testAttribute(Qt::WA_ForceDisabled);
}

} // namespace

VexaOrderPrinting::VexaOrderPrinting(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_facade(std::make_shared<MaterialiseInterface>())
    , m_sliderFactor(orderscale::kSliderFactor)
    , m_markup(orderscale::kPriceMarkupPercent)
{
    setModal(true);
    m_ui.setupUi(this);
    // Needs setupUi to have run, since it connects widgets that setupUi creates.
    ConnectSignals();
}

VexaOrderPrinting::~VexaOrderPrinting()
{
    // The render widget belongs to the render system and must not go with
    // the form.
    TakeOutRenderWidget();
    m_paymentWindow.reset();
    m_observer.reset();
    m_facade.reset();
}

RevidovuzClass* VexaOrderPrinting::MainForm() const
{
    // Null when there is no main window UI, so the code using the side panel's buttons has to cope
    // without them.
    return GetUi() ? GetUi()->Form() : nullptr;
}

void VexaOrderPrinting::ConnectSignals()
{
    connect(m_ui.btnMakeOrder, &QPushButton::clicked, this, &VexaOrderPrinting::OnClickMakeOrder);
    if (RevidovuzClass* form = MainForm()) {
        // These buttons belong to the main form, not to this dialog. Passing this as the context
        // makes Qt drop the connection, lambda included, when the dialog is destroyed.
        if (form->btnBackFromOrder)
            connect(form->btnBackFromOrder, &QToolButton::clicked, this, [this] { emit SignalOpenPreviousViewMode(); });
        if (form->btnOneColor)
            connect(form->btnOneColor, &QToolButton::clicked, this, &VexaOrderPrinting::OnClickOneColor);
        if (form->btnMultiColor)
            connect(form->btnMultiColor, &QToolButton::clicked, this, &VexaOrderPrinting::OnClickMultiColor);
    }
    // Dragging only moves the slider; the release reprices.
    connect(m_ui.scaleSlider, &QSlider::sliderReleased, this, &VexaOrderPrinting::UpdateScale);
}

QWidget* VexaOrderPrinting::ViewWidget()
{
    return m_ui.mainWidget;
}

void VexaOrderPrinting::changeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange)
        m_ui.retranslateUi(this);
    IModeDialog::changeEvent(event);
}

void VexaOrderPrinting::OnResize()
{
    ApplyLabelFonts();
    // Lets pending events, layout changes among them, run before the side panel's width is read
    // below.
    QCoreApplication::processEvents();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const RevidovuzClass* form = MainForm();
    const int panel = form && form->leftScroll ? form->leftScroll->width() : 0;
    // The dialog takes the screen less the side panel: a 1920 by 1080 screen with a 400 pixel
    // panel gives 1520 by 1080. Without a panel it takes the full width.
    resize(area.width() - panel, area.height());
}

void VexaOrderPrinting::SetEnabledButtons(bool enabled)
{
    // A mode switch enables the buttons at its end; an order needs a price.
    m_ui.btnMakeOrder->setEnabled(enabled && m_orderable);
    // Passes the plain flag on, without m_orderable: the order dialog listens to this signal while
    // it is open and sets its own buttons.
    emit SignalEnableButtons(enabled);
}

void VexaOrderPrinting::ApplyLabelFonts()
{
    QFont font = m_ui.labelPrice->font();
    font.setBold(true);
    const int pixels = Settings::Sizes().LargeTextPx;
    // QFont accepts only pixel sizes above zero; otherwise the label's current size is kept.
    if (pixels > 0)
        font.setPixelSize(pixels);
    for (QLabel* label : {m_ui.labelPrice, m_ui.price, m_ui.labelScale})
        label->setFont(font);
}

// ---- Opening and closing ----

void VexaOrderPrinting::Open(SharedTransmittedContainer)
{
    RevidovuzClass* form = MainForm();
    if (form && form->barOrderPrinting)
        form->barOrderPrinting->show();
    PrintJob& job = PrintJob::Instance();
    if (!job.IsValid()) {
        // The back button is not touched on this path, and no upload is started that would later
        // switch it on.
        TakeInvalidJobPath();
        return;
    }
    // Has to come before the upload, because it registers the observer and clears the values of
    // the previous job.
    PrepareForJob();
    PlaceRenderWidget();
    m_orderable = false;
    if (job.kind == PrintJob::kImportedModel)
        BuildImportedPreview(job);
    else
        BuildPreview(job);
    m_fileName = job.fileName;

    // PrepareForJob has just enabled the colour buttons; they go off again here until the upload
    // reports. The back button is off for the same time, and CallBackUploadFile enables it on
    // success and on failure alike.
    m_ui.btnMakeOrder->setEnabled(false);
    if (form) {
        SetEnabled(form->btnOneColor, false);
        SetEnabled(form->btnMultiColor, false);
        SetEnabled(form->btnBackFromOrder, false);
    }
    m_ui.frameInfo->hide();
    if (MeshMode* mesh = Mesh()) {
        mesh->SetTextured(true, kScene);
        mesh->SetLighted(false, kScene);
    }
    // Returns once the upload and its report have ended; the report itself
    // comes back queued, after this open.
    m_facade->UploadModel(m_fileName, job.fileData, FileUnits::Mm);
}

void VexaOrderPrinting::PrepareForJob()
{
    if (!m_observer) {
        // weak_from_this() yields nothing until a shared_ptr owns the object, so the observer
        // can't be made in the constructor. It is made at the first open that finds an owner and
        // kept for later ones.
        if (const std::shared_ptr<VexaOrderPrinting> self = weak_from_this().lock()) {
            m_observer = std::make_shared<MaterialiseObserver>(self);
            m_facade->SetObserver(m_observer);
        }
    }
    ApplyLabelFonts();
    // With no material recorded, the choice made after the upload is not taken for a repeat by
    // ChooseMaterial, even if the last job used the same one.
    m_materialChoice = kNoMaterial;
    m_minX = m_minY = m_minZ = 0;
    m_maxX = m_maxY = m_maxZ = 0;
    // Zero sizes also keep the order button off: Reprice refuses a model with a zero size on any
    // axis until SelectMaterial has stored real ones.
    m_modelX = m_modelY = m_modelZ = 0.0;
    m_scale = m_minScale = m_maxScale = 0.0;
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnOneColor)
            form->btnOneColor->setChecked(true);
        SetEnabled(form->btnOneColor, true);
        SetEnabled(form->btnMultiColor, true);
    }
}

void VexaOrderPrinting::TakeInvalidJobPath()
{
    m_orderable = false;
    m_ui.btnMakeOrder->setEnabled(false);
    if (RevidovuzClass* form = MainForm()) {
        SetEnabled(form->btnOneColor, false);
        SetEnabled(form->btnMultiColor, false);
    }
    m_ui.frameInfo->hide();
    LogHub::Log(TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ")
                    + TranslatorError::Tr(QStringLiteral("Incorrect preview data")),
                true);
    // Drops the refused data so that it does not stay in the singleton for the next open.
    PrintJob::Instance().Reset();
}

void VexaOrderPrinting::Close()
{
    TakeOutRenderWidget();
    // The size labels belong to this screen's view.
    if (VexaRender::OverlayPainter* overlay = RenderSystem::Instance().GetOverlayPainter())
        overlay->Clear();
    PrintJob::Instance().Reset();
    RevidovuzClass* form = MainForm();
    if (form && form->barOrderPrinting)
        form->barOrderPrinting->hide();
}

void VexaOrderPrinting::PlaceRenderWidget()
{
    if (!m_ui.outputFrame->layout()) {
        auto* layout = new QGridLayout(m_ui.outputFrame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // The flag makes a repeated open harmless to the layout: the widget is added once until
    // TakeOutRenderWidget clears it.
    if (m_renderWidgetPlaced || !widget)
        return;
    // Adding it to the layout makes outputFrame its parent. Qt deletes children with their parent,
    // hence the need for TakeOutRenderWidget.
    m_ui.outputFrame->layout()->addWidget(widget);
    widget->show();
    m_renderWidgetPlaced = true;
}

void VexaOrderPrinting::TakeOutRenderWidget()
{
    if (!m_renderWidgetPlaced)
        return;
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // The widget is detached only if it still sits below this frame. If it has been given another
    // parent meanwhile, it is left there and only the flag is cleared.
    if (widget && m_ui.outputFrame->layout() && m_ui.outputFrame->isAncestorOf(widget)) {
        m_ui.outputFrame->layout()->removeWidget(widget);
        widget->hide();
        // Without a parent the widget outlives outputFrame.
        widget->setParent(nullptr);
    }
    m_renderWidgetPlaced = false;
}

// ---- The preview ----

void VexaOrderPrinting::BuildPreview(const PrintJob& job)
{
    MeshMode* mesh = Mesh();
    // With no fusion there is nothing to show or measure, and the display flags stay as they were.
    if (!mesh || !job.fusion)
        return;
    if (job.view) {
        if (std::shared_ptr<VexaRender::MeshRenderResources> resources = NewResources()) {
            resources->LoadFusion(job.fusion.get(), job.view->renderOption);
            mesh->SetMesh(std::move(resources));
        }
    }
    OrbMeshOperations& ops = job.fusion->GetMeshOps();
    // The box is computed from the mesh held by ops, so the mesh has to be set first. A mesh or
    // box already there is kept.
    if (!ops.GetMesh())
        ops.SetMesh(job.fusion->GetMesh());
    if (!ops.HasBoundingBox())
        ops.UpdateBoundingBox();
    const vmesh::Float3 size = ops.GetBoxSize();
    const vmesh::Float3 centre = ops.GetBoxCentre();
    mesh->SetHelperVisible(true, kScene);
    // The centre goes in with Y and Z negated while the size stays as measured: a centre of (1, 2,
    // 3) is passed as (1, -2, -3).
    mesh->SetModelPlacement(QVector3D(centre.x, -centre.y, -centre.z), QVector3D(size.x, size.y, size.z), kScene);
    if (job.view)
        mesh->SetCameraAngles(job.view->firstAngle, job.view->secondAngle);
    else
        mesh->SetCameraAngles(0.0f, 0.0f);
    SetUpDisplay();
}

void VexaOrderPrinting::BuildImportedPreview(const PrintJob& job)
{
    MeshMode* mesh = Mesh();
    if (!mesh || !job.importedModel)
        return;
    OrbTexturedMesh& model = *job.importedModel;
    if (std::shared_ptr<VexaRender::MeshRenderResources> resources = NewResources()) {
        // The pixels stay with the job's mesh until the screen closes.
        std::vector<VexaRender::ShotImage> shots;
        for (const MeshTexture& texture : model.textures) {
            VexaRender::ShotImage shot;
            shot.width = texture.width;
            shot.height = texture.height;
            // A texture without pixels still gets an entry, with a null pointer, so the shots keep
            // the count and order of the model's textures.
            shot.pixels = texture.HasPixels() ? texture.Pixels() : nullptr;
            shots.push_back(shot);
        }
        resources->SetShots(std::move(shots));
        resources->SetTextureDownscale(0);
        resources->BuildFromOrbMesh(model, static_cast<int>(model.TextureCount()), true);
        resources->Upload();
        mesh->SetMesh(std::move(resources));
    }
    // The box is recomputed on every open here, whereas BuildPreview reuses one that exists.
    model.UpdateBoundingBox();
    const OrbMesh::Box& box = model.BoundingBox();
    const QVector3D low(box.min.x, box.min.y, box.min.z);
    const QVector3D high(box.max.x, box.max.y, box.max.z);
    const QVector3D size = high - low;
    // For corners (-10, 0, 0) and (30, 20, 50) the size is (40, 20, 50) and the centre (10, 10,
    // 25), which is placed as (10, -10, -25).
    const QVector3D centre = (high + low) / 2.0f;
    mesh->SetHelperVisible(true, kScene);
    mesh->SetModelPlacement(QVector3D(centre.x(), -centre.y(), -centre.z()), size, kScene);
    mesh->SetCameraAngles(0.0f, 0.0f);
    SetUpDisplay();
}

void VexaOrderPrinting::SetUpDisplay()
{
    MeshMode* mesh = Mesh();
    if (!mesh)
        return;
    mesh->SetInfoFlag(false);
    mesh->SetVisible(true, kScene);
    mesh->SetSolid(true, kScene);
    mesh->SetWireframe(false, kScene);
    mesh->SetModelRotation(0.0f, kScene);
    mesh->SetMarkerAVisible(false, kScene);
    mesh->SetVisible(true, kScene);
    mesh->SetInfoFlag(false);
    // Switched last, when the mesh, its placement and the flags are all set.
    if (RenderModes* modes = RenderSystem::Instance().GetRenderModes())
        modes->SwitchMode(kMeshRenderMode);
}

// ---- The upload's result ----

void VexaOrderPrinting::CallBackUploadFile(bool ok)
{
    RevidovuzClass* form = MainForm();
    if (ok) {
        // Holds only until a material is chosen below: BeginServiceWait clears it again and
        // Reprice sets it from the price.
        m_orderable = true;
        m_ui.btnMakeOrder->setEnabled(true);
        if (form) {
            SetEnabled(form->btnOneColor, true);
            SetEnabled(form->btnMultiColor, true);
        }
        m_ui.frameInfo->show();
    } else {
        qDebug().noquote() << "Could not upload model";
    }
    // Must precede ChooseMaterial, as must the colour buttons above: BeginServiceWait records the
    // buttons' states and EndServiceWait restores them, so a button still off at that point would
    // stay off.
    if (form)
        SetEnabled(form->btnBackFromOrder, true);
    if (!form)
        return;
    // The check against m_materialChoice avoids a second price request when that material is
    // already the current one.
    if (form->btnOneColor && form->btnOneColor->isChecked() && m_materialChoice != kOneColor)
        ChooseMaterial(kOneColor);
    else if (form->btnMultiColor && form->btnMultiColor->isChecked() && m_materialChoice != kMultiColor)
        ChooseMaterial(kMultiColor);
}

// ---- Material, scale and price ----

void VexaOrderPrinting::OnClickOneColor()
{
    ChooseMaterial(kOneColor);
}

void VexaOrderPrinting::OnClickMultiColor()
{
    ChooseMaterial(kMultiColor);
}

void VexaOrderPrinting::OnClickMakeOrder()
{
    VexaMakeOrder3dPrint form(m_facade);
    connect(this, &VexaOrderPrinting::SignalEnableButtons, &form, &VexaMakeOrder3dPrint::SetEnabledButtons);
    // The dialogs run modally one after the other, and leaving either of them ends the order
    // before any payment is requested.
    if (!form.Run())
        return;
    const QString cartId = form.GetCartId();
    if (cartId.isEmpty())
        return;

    VexaChooseDeliveryType delivery(m_facade);
    if (!delivery.Run(m_markup))
        return;
    const DeliveryOption& option = delivery.GetSelectedOption();

    PaymentService payments;
    payments.SetUserInfo(RegService::Instance().GetCurrentUser());
    QString paymentLink;
    const bool paid = payments.PayPrintOrder(
        cartId, option.name, static_cast<float>(option.price), static_cast<float>(delivery.GetQuotedPrintPrice()),
        static_cast<float>(delivery.GetDeliveryPlusQuotedPrice()), static_cast<float>(delivery.GetTotalPrice()),
        paymentLink);
    // Only a web page is opened. A sale the cloud took without one is still
    // a sale: it is told as such, never as an error without a text.
    if (paid && LinkMarkup::IsWebLink(paymentLink)) {
        auto window = std::make_unique<VexaWebViewWindow>(nullptr);
        // Held by the member because this method returns while the page is still open; a local
        // window would be destroyed at once. A window from an earlier order is replaced here.
        m_paymentWindow = std::move(window);
        m_paymentWindow->OpenUrl(paymentLink);
        return;
    }
    VexaMessageBox box(QString(),
                       paid ? TranslatorMessage::Tr(QStringLiteral("#MakeOrder"))
                            : payments.GetLastError().GetUserMessage(),
                       nullptr);
    ExecMessageBox(&box);
}

QWebEngineView* VexaOrderPrinting::PaymentView() const
{
    return m_paymentWindow ? m_paymentWindow->GetView() : nullptr;
}

void VexaOrderPrinting::ChooseMaterial(int choice)
{
    // A click during a running request is dropped, as is a click on the material already in use,
    // so neither causes another request.
    if (m_waitingForService || choice == m_materialChoice)
        return;
    m_materialChoice = choice;
    const bool multiColor = choice == kMultiColor;
    if (MeshMode* mesh = Mesh()) {
        // The two flags are opposites: multicolour shows the texture unlit, one colour shows the
        // shape lit and without texture.
        mesh->SetTextured(multiColor, kScene);
        mesh->SetLighted(!multiColor, kScene);
    }
    BeginServiceWait();
    if (multiColor)
        SelectMaterial(QLatin1String(kMultiColorMaterial), QLatin1String(kMultiColorFinish));
    else
        SelectMaterial(QLatin1String(kOneColorMaterial), QLatin1String(kOneColorFinish));
    // Runs after SelectMaterial because it reads the slider, whose range and value were just set
    // for the new material.
    Reprice();
    EndServiceWait();
}

void VexaOrderPrinting::SelectMaterial(const QString& materialName, const QString& finishName)
{
    if (!m_facade->CanSelectMaterial(materialName, finishName))
        return;
    double model[3] = {0.0, 0.0, 0.0};
    m_facade->GetModelSize(model[0], model[1], model[2]);
    // A model without an extent on some axis has no scale bounds: it is
    // refused as an unknown material would be, before the service hears of
    // the choice.
    orderscale::Bounds bounds;
    // Zero limits make this first call a test of the model's size alone; its bounds are
    // overwritten by the second call.
    const int noLimit[3] = {0, 0, 0};
    if (!orderscale::ComputeBounds(model, noLimit, noLimit, bounds))
        return;
    m_facade->SetMaterial(materialName, finishName);
    int minimum[3] = {0, 0, 0};
    int maximum[3] = {0, 0, 0};
    // The limits are asked for only after SetMaterial, so that they are read with the new material
    // in place.
    m_facade->GetMinimumSize(minimum[0], minimum[1], minimum[2]);
    m_facade->GetMaximumSize(maximum[0], maximum[1], maximum[2]);
    if (!orderscale::ComputeBounds(model, minimum, maximum, bounds))
        return;
    // Members change only after every check has passed, so a refusal never leaves a mix of old and
    // new sizes, limits and scales.
    m_modelX = model[0];
    m_modelY = model[1];
    m_modelZ = model[2];
    m_minX = minimum[0];
    m_minY = minimum[1];
    m_minZ = minimum[2];
    m_maxX = maximum[0];
    m_maxY = maximum[1];
    m_maxZ = maximum[2];
    m_minScale = bounds.minimum;
    m_maxScale = bounds.maximum;
    m_scale = bounds.scale;
    DrawSizeLabels();
    // The range comes before the value, since QSlider clamps a value to its current range. Neither
    // call emits sliderReleased, so no extra price request starts.
    m_ui.scaleSlider->setRange(orderscale::SliderPosition(m_minScale), orderscale::SliderPosition(m_maxScale));
    m_ui.scaleSlider->setValue(orderscale::SliderPosition(m_scale));
}

void VexaOrderPrinting::UpdateScale()
{
    if (m_waitingForService)
        return;
    BeginServiceWait();
    Reprice();
    EndServiceWait();
}

void VexaOrderPrinting::ChangeScale()
{
    UpdateScale();
}

void VexaOrderPrinting::Reprice()
{
    // The scale is read back from the slider's whole-number position, so price, labels and slider
    // all refer to the same step.
    m_scale = orderscale::ScaleAt(m_ui.scaleSlider->value(), m_minScale, m_maxScale);
    m_orderable = false;
    m_ui.btnMakeOrder->setEnabled(false);
    // The facade needs the new scale before the price is requested.
    m_facade->SetScale(static_cast<float>(m_scale));
    double price = 0.0;
    const bool priced = m_facade->RequestPrice(price, MatCurrency::USD);
    // A model that fits no scale is never ordered.
    const bool sized = m_modelX != 0.0 && m_modelY != 0.0 && m_modelZ != 0.0;
    m_orderable = priced && sized;
    // Decided here and not in EndServiceWait, which restores the slider and the side buttons but
    // leaves the order button alone.
    m_ui.btnMakeOrder->setEnabled(m_orderable);
    m_ui.price->setText(orderscale::PriceText(orderscale::ShownPrice(price, m_markup)));
    DrawSizeLabels();
}

void VexaOrderPrinting::DrawSizeLabels()
{
    VexaRender::OverlayPainter* overlay = RenderSystem::Instance().GetOverlayPainter();
    if (!overlay)
        return;
    // AddLabel adds to what is there, so without clearing the old sizes would remain beside the
    // new ones.
    overlay->Clear();
    const QFont font(QStringLiteral("Arial"), 20);
    using orderscale::Axis;
    overlay->AddLabel({orderscale::SizeLabel(Axis::Length, m_scale * m_modelX), font, QColor(255, 0, 0)});
    // Width comes from the model's Z and height from its Y. At scale 0.5 a model of X 100, Y 200,
    // Z 50 is labelled length 50, width 25, height 100.
    overlay->AddLabel({orderscale::SizeLabel(Axis::Width, m_scale * m_modelZ), font, QColor(0, 255, 0)});
    overlay->AddLabel({orderscale::SizeLabel(Axis::Height, m_scale * m_modelY), font, QColor(0, 0, 255)});
}

void VexaOrderPrinting::BeginServiceWait()
{
    RevidovuzClass* form = MainForm();
    // States are saved before anything is disabled. Calls must not nest: a second one would save
    // the disabled states over the real ones, which is why ChooseMaterial and UpdateScale test
    // m_waitingForService first.
    m_beforeWait.slider = m_ui.scaleSlider->isEnabled();
    m_beforeWait.oneColor = form && IsEnabled(form->btnOneColor);
    m_beforeWait.multiColor = form && IsEnabled(form->btnMultiColor);
    m_beforeWait.back = form && IsEnabled(form->btnBackFromOrder);
    m_waitingForService = true;
    // Keeps the order button off even if a mode switch calls SetEnabledButtons(true) during the
    // wait.
    m_orderable = false;
    m_ui.scaleSlider->setEnabled(false);
    m_ui.btnMakeOrder->setEnabled(false);
    if (form) {
        SetEnabled(form->btnOneColor, false);
        SetEnabled(form->btnMultiColor, false);
        SetEnabled(form->btnBackFromOrder, false);
    }
}

void VexaOrderPrinting::EndServiceWait()
{
    RevidovuzClass* form = MainForm();
    m_ui.scaleSlider->setEnabled(m_beforeWait.slider);
    if (form) {
        // Puts back the saved state instead of simply enabling, so a button that was off before
        // the wait stays off.
        SetEnabled(form->btnOneColor, m_beforeWait.oneColor);
        SetEnabled(form->btnMultiColor, m_beforeWait.multiColor);
        SetEnabled(form->btnBackFromOrder, m_beforeWait.back);
    }
    // Cleared last; from here on new material and scale requests are accepted again.
    m_waitingForService = false;
}
