/*
 * Runs the photo editing page: sliders, point pickers, brush, curves and levels change the shared
 * image engine directly, and the preview is redrawn from it. Opening or reshowing the page borrows
 * the render system's widget and copies the engine's values into the controls; hiding, closing or
 * destroying the page gives the widget back. OnAfterOpen and OnBeforeClose bracket the outside
 * connections, the histogram consumer and the preset edit. The m_unchanged flag decides whether
 * Back and exit ask a question, and Continue commits the edits before the next screen is
 * requested.
 */
#include "screens/editor3dview/Vexa3DViewEditor.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Filtering/Processors/QtHistogramImageConsumer.h"
#include "Module/Filtering/Profiles/PresetEditState.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesWidget.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/WebLinks/ScreenInfo.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/HandlerSwitcher.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/binders/CurvesWidgetBinder.h"
#include "widgets/binders/LevelsWidgetBinder.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/style/StyleAppliers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Continue opens this view mode when the previous mode is not one that IsShowViewModeId accepts.
constexpr int kPlayerViewMode = 12;
// The render mode the borrowed widget is switched to each time it is attached to this page.
constexpr int kImageProcRenderMode = 14;

std::shared_ptr<VexaImgProc::ImgProcLib> Engine()
{
    return VexaImgProc::GetImgProcLib();
}

VexaImgProc::ColorSettings& Colors()
{
    // The shared pointer from Engine() is a temporary that ends with this statement, so the
    // returned reference relies on the engine being owned elsewhere for as long as it is used.
    return Engine()->GetColorSettings();
}

VexaImgProc::HandlerSwitcher* Switcher()
{
    return Engine()->GetHandlerSwitcher();
}

void UpdateTexture()
{
    // Without a renderer only the redraw is skipped; a value already written to the engine stays
    // there.
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer())
        renderer->UpdateTexture();
}

QString Tr(const char* text)
{
    // The text is looked up at the moment of the call, so a caption built with it keeps its old
    // language until it is set again, as changeEvent does for the slider labels.
    return QCoreApplication::translate("Vexa3DViewEditor", text);
}

void SelectViewHandler()
{
    if (VexaImgProc::HandlerSwitcher* switcher = Switcher())
        switcher->SelectViewHandler();
}

// One colour slider: its label text, the engine value it writes and the
// factor between the two.
struct SliderBinding
{
    const char* name;
    // Engine value = slider step / divisor, and step = engine value * divisor. Brightness 50 is
    // 0.5 in the engine.
    float divisor;
    // The getter and setter are member pointers, so one routine can serve all the colour sliders
    // instead of a copy for each.
    float (VexaImgProc::ColorSettings::*get)() const;
    void (VexaImgProc::ColorSettings::*set)(float);
};

// With the divisor 201 the full slider travel of -100 to 100 gives about -0.4975 to 0.4975, so the
// value stays just inside one half on both sides.
constexpr SliderBinding kTemperature{"Temperature", 201.0f, &VexaImgProc::ColorSettings::GetTemperature,
                                     &VexaImgProc::ColorSettings::SetTemperature};
constexpr SliderBinding kTint{"Tint", 201.0f, &VexaImgProc::ColorSettings::GetTint,
                              &VexaImgProc::ColorSettings::SetTint};
constexpr SliderBinding kBrightness{"Brightness", 100.0f, &VexaImgProc::ColorSettings::GetBrightness,
                                    &VexaImgProc::ColorSettings::SetBrightness};
constexpr SliderBinding kContrast{"Contrast", 100.0f, &VexaImgProc::ColorSettings::GetContrast,
                                  &VexaImgProc::ColorSettings::SetContrast};
constexpr SliderBinding kSaturation{"Saturation", 100.0f, &VexaImgProc::ColorSettings::GetSaturation,
                                    &VexaImgProc::ColorSettings::SetSaturation};
constexpr SliderBinding kSharpness{"Sharpness", 100.0f, &VexaImgProc::ColorSettings::GetSharpness,
                                   &VexaImgProc::ColorSettings::SetSharpness};
constexpr SliderBinding kVibrance{"Vibrance", 100.0f, &VexaImgProc::ColorSettings::GetVibrance,
                                  &VexaImgProc::ColorSettings::SetVibrance};

// Null buttons are let through here so that callers need to check only the main form and not each
// button on it.
template <class Button>
void SetShown(Button* button, bool shown)
{
    if (button)
        button->setVisible(shown);
}

void SetChosen(QAbstractButton* button, bool chosen)
{
    if (!button)
        return;
    button->setChecked(chosen);
    // The chosen button is disabled as well as checked: a second click could otherwise uncheck it
    // and leave no panel marked as current.
    button->setEnabled(!chosen);
}

} // namespace

// The two answers are independent, and for each one either of its two screen tests is enough. They
// are read once, at construction, so a page keeps its layout for life.
EditorScreenLayout DetectEditorScreenLayout()
{
    EditorScreenLayout layout;
    layout.compact = ScreenInfo::IsSmallDiagonal() || ScreenInfo::IsLowPrimaryMonitor();
    layout.backUnderPhoto = ScreenInfo::IsSquarish() || ScreenInfo::IsLowDesktop();
    return layout;
}

// Delegates with the detected layout; the other constructor takes the layout from the caller and
// asks the screen nothing.
Vexa3DViewEditor::Vexa3DViewEditor(ModeDialogInfo listeners)
    : Vexa3DViewEditor(std::move(listeners), DetectEditorScreenLayout())
{
}

Vexa3DViewEditor::Vexa3DViewEditor(ModeDialogInfo listeners, EditorScreenLayout layout)
    : IModeSession(std::move(listeners))
{
    m_ui.setupUi(this);
    // Both binders are children of the page, so Qt deletes them with it. They must exist before
    // ChooseLayout, which already shows one and hides the other.
    m_curvesBinder = new revidovuz::widgets::CurvesWidgetBinder(this);
    m_levelsBinder = new revidovuz::widgets::LevelsWidgetBinder(this);
    m_curvesBinder->AddToLayout(m_ui.verticalLayout_5);
    m_levelsBinder->AddToLayout(m_ui.verticalLayout_5);
    if (RevidovuzClass* form = MainForm()) {
        const Image3DViewParams& view = Settings::Image3DView();
        SetShown(form->btnShowWhitePixels, view.ShowWhitePixelsButton != 0);
        SetShown(form->btnShowBlackPixels, view.ShowBlackPixelsButton != 0);
    }
    ChooseLayout(layout);
    ConnectControls();
}

Vexa3DViewEditor::~Vexa3DViewEditor()
{
    // The base destructors delete the page's child widgets after this body has run, so the
    // borrowed render widget has to be out by then. Does nothing if Hide or CloseSession came
    // first.
    DetachRenderWidget();
}

RevidovuzClass* Vexa3DViewEditor::MainForm() const
{
    // The panel, reset, Back and Continue buttons sit on the main window's form and not on this
    // page. The form can be null, so callers check it before use.
    return GetUi() ? GetUi()->Form() : nullptr;
}

void Vexa3DViewEditor::ChooseLayout(const EditorScreenLayout& layout)
{
    RevidovuzClass* form = MainForm();
    // The compact layout shows one panel at a time, the colour sliders included, so its buttons go
    // to the Toggle slots. The wide layout keeps the colours in view and switches only curves,
    // levels and brush. Both start on levels.
    if (layout.compact) {
        if (form)
            SetShown(form->btnResetWB, false);
        ToggleLevels();
        if (form) {
            connect(form->btnCurves, &QToolButton::clicked, this, &Vexa3DViewEditor::ToggleCurves);
            connect(form->btnLevels, &QToolButton::clicked, this, &Vexa3DViewEditor::ToggleLevels);
            connect(form->btnPaintbrush, &QToolButton::clicked, this, &Vexa3DViewEditor::TogglePaintbrush);
            connect(form->btnColors, &QToolButton::clicked, this, &Vexa3DViewEditor::ToggleColors);
        }
        m_ui.horizontalLayout_8->setStretch(0, 65);
        m_ui.horizontalLayout_8->setStretch(1, 35);
    } else {
        if (form)
            SetShown(form->btnColors, false);
        m_ui.frColor->setVisible(true);
        SwitchToLevels();
        if (form) {
            connect(form->btnCurves, &QToolButton::clicked, this, &Vexa3DViewEditor::SwitchToCurves);
            connect(form->btnLevels, &QToolButton::clicked, this, &Vexa3DViewEditor::SwitchToLevels);
            connect(form->btnPaintbrush, &QToolButton::clicked, this, &Vexa3DViewEditor::SwitchToPaintbrush);
        }
    }
    if (layout.backUnderPhoto) {
        // removeWidget only takes the frame out of its layout and neither hides nor deletes it, so
        // the same frame can go into the other column. The stretches then give the spare height to
        // item 0 and none to item 1.
        m_ui.verticalLayout_7->removeWidget(m_ui.frBack);
        m_ui.verticalLayout_8->addWidget(m_ui.frBack);
        m_ui.verticalLayout_8->setStretch(0, 100);
        m_ui.verticalLayout_8->setStretch(1, 0);
    }
}

void Vexa3DViewEditor::ConnectControls()
{
    // Queued, so OnFilteringComplete runs from the event loop after the click handler has
    // returned; the request to change screens is then not made from inside the button's own click.
    connect(this, &Vexa3DViewEditor::SignalFilteringComplete, this, &Vexa3DViewEditor::OnFilteringComplete,
            Qt::QueuedConnection);
    RevidovuzClass* form = MainForm();
    if (form) {
        connect(form->btnBackEditor, &QToolButton::clicked, this, &Vexa3DViewEditor::OnClickBack);
        connect(form->btnContinueEdit, &QToolButton::clicked, this, &Vexa3DViewEditor::OnClickContinueInEditor);
    }
    connect(m_ui.btnBlackPoint, &QPushButton::clicked, this, &Vexa3DViewEditor::SetBlackPoint);
    connect(m_ui.btnWhitePoint, &QPushButton::clicked, this, &Vexa3DViewEditor::SetWhitePoint);
    connect(m_ui.btnBackground, &QPushButton::clicked, this, &Vexa3DViewEditor::SetBackground);
    connect(m_ui.btnResetBlack, &QToolButton::clicked, this, &Vexa3DViewEditor::ResetBlackPoint);
    connect(m_ui.btnResetWhite, &QToolButton::clicked, this, &Vexa3DViewEditor::ResetWhitePoint);
    connect(m_ui.btnResetBackground, &QToolButton::clicked, this, &Vexa3DViewEditor::ResetBackground);
    // valueChanged also fires when code moves a slider. The reset slots depend on that to reach
    // the engine, while ResetControls and SyncFromEngine block the signals to prevent it.
    connect(m_ui.sliderBrightness, &QSlider::valueChanged, this, &Vexa3DViewEditor::BrightnessChanged);
    connect(m_ui.sliderContrast, &QSlider::valueChanged, this, &Vexa3DViewEditor::ContrastChanged);
    connect(m_ui.sliderSaturation, &QSlider::valueChanged, this, &Vexa3DViewEditor::SaturationChanged);
    connect(m_ui.sliderSharpness, &QSlider::valueChanged, this, &Vexa3DViewEditor::SharpnessChanged);
    connect(m_ui.sliderVibrance, &QSlider::valueChanged, this, &Vexa3DViewEditor::VibranceChanged);
    connect(m_ui.sliderTemperature, &QSlider::valueChanged, this, &Vexa3DViewEditor::WhiteBalanceChanged);
    connect(m_ui.sliderTint, &QSlider::valueChanged, this, &Vexa3DViewEditor::TintChanged);
    connect(m_ui.btnBlackBrush, &QPushButton::clicked, this, &Vexa3DViewEditor::SelectBlackBrush);
    connect(m_ui.btnWhiteBrush, &QPushButton::clicked, this, &Vexa3DViewEditor::SelectWhiteBrush);
    connect(m_ui.btnEraser, &QPushButton::clicked, this, &Vexa3DViewEditor::SelectEraser);
    connect(m_ui.btnEraseAll, &QPushButton::clicked, this, &Vexa3DViewEditor::OnClickEraseAll);
    connect(m_ui.btnPaintDone, &QPushButton::clicked, this, &Vexa3DViewEditor::SetPaintMode);
    connect(m_ui.sliderBrushRadius, &QSlider::valueChanged, this, &Vexa3DViewEditor::OnBrushRadiusChanged);
    connect(m_curvesBinder, &revidovuz::widgets::CurvesWidgetBinder::SignalCurveChanged, this,
            &Vexa3DViewEditor::OnCurvesChanged);
    connect(m_levelsBinder, &revidovuz::widgets::LevelsWidgetBinder::SignalLevelsChanged, this,
            &Vexa3DViewEditor::OnLevelsChanged);
    if (form) {
        connect(form->btnResetWB, &QToolButton::clicked, this, &Vexa3DViewEditor::ResetWB);
        connect(form->btnResetColors, &QToolButton::clicked, this, &Vexa3DViewEditor::ResetColors);
        connect(form->btnResetCurves, &QToolButton::clicked, this, &Vexa3DViewEditor::ResetCurves);
        connect(form->btnResetLevels, &QToolButton::clicked, this, &Vexa3DViewEditor::ResetLevels);
        // These use toggled and not clicked, so unchecking a button from code also switches its
        // highlight layer off.
        connect(form->btnShowWhitePixels, &QToolButton::toggled, this, &Vexa3DViewEditor::OnShowWhitePixelsToggled);
        connect(form->btnShowBlackPixels, &QToolButton::toggled, this, &Vexa3DViewEditor::OnShowBlackPixelsToggled);
    }
}

QWidget* Vexa3DViewEditor::ViewWidget()
{
    return this;
}

void Vexa3DViewEditor::Close()
{
    CloseSession();
}

void Vexa3DViewEditor::SetSession(SharedTransmittedContainer data)
{
    // Data that is null or of another container type leaves m_session as it was. A container whose
    // handler is not a photo session sets it to null, which is why later code checks the session
    // before using it.
    if (auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(data))
        m_session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(container->Handler());
}

void Vexa3DViewEditor::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    SetSession(std::move(data));
    // The order matters: ResetControls sets the slider ranges first, because setValue clamps to
    // the range in force when SyncFromEngine fills in the values. The flag is set last, so nothing
    // done while filling the controls counts as an edit.
    ResetControls();
    AttachRenderWidget();
    SyncFromEngine();
    m_unchanged = true;
}

void Vexa3DViewEditor::Reshow()
{
    ResetControls();
    AttachRenderWidget();
    SyncFromEngine();
    m_unchanged = true;
}

void Vexa3DViewEditor::Hide()
{
    // The session is kept, unlike in CloseSession, so that Reshow can carry on with it without
    // being given the data again.
    DetachRenderWidget();
}

void Vexa3DViewEditor::CloseSession()
{
    DetachRenderWidget();
    m_session.reset();
}

std::shared_ptr<ISessionHandler> Vexa3DViewEditor::Session() const
{
    return m_session;
}

void Vexa3DViewEditor::SetEnabledButtons(bool enabled)
{
    // Only the page's own frames are switched; buttons on the main form keep their state. The list
    // type is spelled out because the frames are wanted as plain QWidget pointers.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_ui.frAdjustments, m_ui.frBack, m_ui.frColor,
                                                           m_ui.frPaintbrush, m_ui.frRenderWgt})
        widget->setEnabled(enabled);
}

void Vexa3DViewEditor::InitStyleSheet()
{
    for (QWidget* label : std::initializer_list<QWidget*>{m_ui.lblWhiteBalance, m_ui.lblBackground,
                                                          m_ui.lblPaintbrush, m_ui.lblColor, m_ui.lblAdjustments})
        ApplyLargeFontSize(label);
}

void Vexa3DViewEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        const QString adjustments = m_ui.lblAdjustments->text();
        m_ui.retranslateUi(this);
        m_pickingWhitePoint = m_pickingBlackPoint = m_pickingBackground = m_painting = false;
        // retranslateUi puts the designer's texts back, which drops the values shown in the
        // labels, so each slider label and the brush label is built again in the new language.
        for (QSlider* slider : {static_cast<QSlider*>(m_ui.sliderTemperature), static_cast<QSlider*>(m_ui.sliderTint),
                                static_cast<QSlider*>(m_ui.sliderBrightness), static_cast<QSlider*>(m_ui.sliderContrast),
                                static_cast<QSlider*>(m_ui.sliderSaturation), static_cast<QSlider*>(m_ui.sliderSharpness),
                                static_cast<QSlider*>(m_ui.sliderVibrance)})
            UpdateSliderLabel(slider);
        OnBrushRadiusChanged(m_ui.sliderBrushRadius->value());
        if (m_levelsBinder)
            m_levelsBinder->Retranslate();
    }
    IModeSession::changeEvent(event);
}

void Vexa3DViewEditor::AttachRenderWidget()
{
    if (!m_ui.frRenderWgt->layout()) {
        auto* layout = new QGridLayout(m_ui.frRenderWgt);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // A second attach stops here, so the render mode and zoom are not set again while the widget
    // is already on the page.
    if (m_renderWidgetAttached)
        return;
    if (VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget()) {
        // Adding the widget to the layout also makes the frame its parent. It has to be shown
        // explicitly because DetachRenderWidget hides it before letting it go.
        m_ui.frRenderWgt->layout()->addWidget(widget);
        widget->show();
    }
    if (RenderModes* modes = RenderSystem::Instance().GetRenderModes())
        modes->SwitchMode(kImageProcRenderMode);
    if (VexaImgProc::EditingContext* context = Engine()->GetEditingContext())
        context->HandleZoomAction(VexaImgProc::ModeEditor);
    HideHighlightLayers();
    m_renderWidgetAttached = true;
}

void Vexa3DViewEditor::DetachRenderWidget()
{
    if (!m_renderWidgetAttached)
        return;
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // Another page may have taken the widget in the meantime. It is removed only if it is still
    // inside this frame; otherwise just the flag is cleared and the new holder keeps it.
    if (widget && m_ui.frRenderWgt->layout() && m_ui.frRenderWgt->isAncestorOf(widget)) {
        m_ui.frRenderWgt->layout()->removeWidget(widget);
        // The render widget belongs to the render system: it leaves the page
        // before the page can go with the main window.
        widget->hide();
        widget->setParent(nullptr);
    }
    m_renderWidgetAttached = false;
}

void Vexa3DViewEditor::HideHighlightLayers()
{
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer()) {
        // Layer 0 marks the black pixels and layer 1 the white ones, as in the two toggle slots.
        // Both are turned off on attach and on Continue, so a highlight does not outlast the
        // editing.
        renderer->SetLayerColors(0, Qt::white, Qt::white, false);
        renderer->SetLayerColors(1, Qt::white, Qt::white, false);
    }
}

namespace {

// Gives null for a slider without an engine value, such as the brush radius. ColorSliderChanged
// and SyncFromEngine use the result unchecked, so a new colour slider must be added here before it
// is passed to them, and to LabelOf if its label is to show the value.
const SliderBinding* BindingOf(const Vexa3DViewEditorForm& ui, const QSlider* slider)
{
    if (slider == ui.sliderTemperature)
        return &kTemperature;
    if (slider == ui.sliderTint)
        return &kTint;
    if (slider == ui.sliderBrightness)
        return &kBrightness;
    if (slider == ui.sliderContrast)
        return &kContrast;
    if (slider == ui.sliderSaturation)
        return &kSaturation;
    if (slider == ui.sliderSharpness)
        return &kSharpness;
    if (slider == ui.sliderVibrance)
        return &kVibrance;
    return nullptr;
}

QLabel* LabelOf(const Vexa3DViewEditorForm& ui, const QSlider* slider)
{
    if (slider == ui.sliderTemperature)
        return ui.lblTemperature;
    if (slider == ui.sliderTint)
        return ui.lblTint;
    if (slider == ui.sliderBrightness)
        return ui.lblBrightness;
    if (slider == ui.sliderContrast)
        return ui.lblContrast;
    if (slider == ui.sliderSaturation)
        return ui.lblSaturation;
    if (slider == ui.sliderSharpness)
        return ui.lblSharpness;
    if (slider == ui.sliderVibrance)
        return ui.lblVibrance;
    return nullptr;
}

} // namespace

void Vexa3DViewEditor::UpdateSliderLabel(QSlider* slider)
{
    const SliderBinding* binding = BindingOf(m_ui, slider);
    QLabel* label = LabelOf(m_ui, slider);
    // Builds the caption from the translated name and the step, not the engine value: a tint step
    // of -12 reads "Tint [ -12 ]". Sliders without a binding or label are ignored.
    if (binding && label)
        label->setText(Tr(binding->name) + QStringLiteral(" [ %1 ]").arg(slider->value()));
}

void Vexa3DViewEditor::ResetControls()
{
    const struct
    {
        QSlider* slider;
        int minimum;
        int maximum;
    } sliders[] = {
        {m_ui.sliderBrightness, -100, 100}, {m_ui.sliderContrast, -100, 100},    {m_ui.sliderSaturation, -100, 100},
        {m_ui.sliderVibrance, -100, 100},   {m_ui.sliderTemperature, -100, 100}, {m_ui.sliderTint, -100, 100},
        {m_ui.sliderSharpness, 0, 100},
    };
    for (const auto& entry : sliders) {
        // Signals are blocked because a slider going to 0 would otherwise write that 0 into the
        // engine, wiping the values SyncFromEngine is about to read.
        const QSignalBlocker block(entry.slider);
        entry.slider->setRange(entry.minimum, entry.maximum);
        entry.slider->setSingleStep(1);
        entry.slider->setValue(0);
        UpdateSliderLabel(entry.slider);
    }
    m_ui.sliderBrushRadius->setRange(1, 1000);
    m_ui.sliderBrushRadius->setSingleStep(1);
    m_ui.sliderBrushRadius->setValue(10);
    // Called directly because setValue(10) sends no signal when the slider already stands at 10,
    // and the stored radius, the engine's brush and the label must be set in any case.
    OnBrushRadiusChanged(10);
}

void Vexa3DViewEditor::SyncFromEngine()
{
    // The sliders show the engine's values in their steps without writing
    // the rounded steps back: opening the screen changes nothing.
    const VexaImgProc::ColorSettings& colors = Colors();
    for (QSlider* slider : {static_cast<QSlider*>(m_ui.sliderTemperature), static_cast<QSlider*>(m_ui.sliderTint),
                            static_cast<QSlider*>(m_ui.sliderBrightness), static_cast<QSlider*>(m_ui.sliderContrast),
                            static_cast<QSlider*>(m_ui.sliderSaturation), static_cast<QSlider*>(m_ui.sliderSharpness),
                            static_cast<QSlider*>(m_ui.sliderVibrance)}) {
        const SliderBinding* binding = BindingOf(m_ui, slider);
        // The cast drops the fraction: a brightness of 0.256 gives 25.6 and shows as 25, while the
        // engine keeps 0.256. A product outside the slider's range is clamped by setValue, so 1.5
        // shows as 100.
        const float product = (colors.*(binding->get))() * binding->divisor;
        const QSignalBlocker block(slider);
        slider->setValue(static_cast<int>(product));
        UpdateSliderLabel(slider);
    }
    m_curvesBinder->ReloadCurvesFromEngine();
    m_levelsBinder->ReloadLevelsFromEngine();
    m_levelsBinder->SelectAllChannels();
    if (RevidovuzClass* form = MainForm()) {
        // Unchecking a button that was on raises toggled, which turns its highlight layer off too;
        // a button already off sends nothing.
        form->btnShowWhitePixels->setChecked(false);
        form->btnShowBlackPixels->setChecked(false);
        // The title follows whichever panel button is checked on the main form. With the brush or
        // colour panel chosen, neither test holds and the title stays as it is.
        if (form->btnLevels->isChecked())
            m_ui.lblAdjustments->setText(Tr("Levels"));
        if (form->btnCurves->isChecked())
            m_ui.lblAdjustments->setText(Tr("Curves"));
    }
    // Each opening starts with an opaque white brush, whatever colour was used last time.
    SetBrushColor(QColor(255, 255, 255, 255));
}

void Vexa3DViewEditor::OnAfterOpen()
{
    LogHub::Log(QStringLiteral("Vexa3DViewEditor mode is shown"), false);
    // The picker captions change between their long text and "Done". Holding the present widths
    // stops the buttons and the left column from resizing with each change.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_ui.btnWhitePoint, m_ui.btnBlackPoint, m_ui.btnBackground,
                                                           m_ui.wgtLeftPart})
        widget->setFixedWidth(widget->width());
    if (QObject* window = GetMainWindow()) {
        // The window is known here only as a QObject, so its signal is looked up by name and
        // connected by string. A window without that signal is left alone.
        if (window->metaObject()->indexOfSignal("AboutToCloseSignal()") >= 0) {
            // SuspendClosing is connected first because slots run in the order they were
            // connected: closing is held back before CheckForSavedModelWhenExit shows its
            // question.
            m_openConnections.push_back(connect(window, SIGNAL(AboutToCloseSignal()), window, SLOT(SuspendClosing())));
            m_openConnections.push_back(
                connect(window, SIGNAL(AboutToCloseSignal()), this, SLOT(CheckForSavedModelWhenExit())));
        }
    }
    ProfileManager& profiles = ProfileManager::Instance();
    // The connections are kept so that OnBeforeClose can drop them. Without that, each reopening
    // would add another set and the slots would run several times per signal.
    m_openConnections.push_back(connect(&profiles, &ProfileManager::SignalDefaultProfileLoaded, this,
                                        &Vexa3DViewEditor::OnDefaultProfileLoaded));
    m_openConnections.push_back(
        connect(&profiles, &ProfileManager::SignalProfileChanged, this, &Vexa3DViewEditor::OnProfileChanged));

    // Counted on the processor's worker; the binders take them on this thread.
    auto consumer = std::make_unique<VexaImgProc::QtHistogramImageConsumer>();
    // Both connections are made before the consumer is moved into the processor, since the local
    // pointer is empty afterwards. If there is no processor, the consumer is destroyed at the end
    // of this method.
    connect(consumer.get(), &VexaImgProc::QtHistogramImageConsumer::SignalHistogramsReady, m_curvesBinder,
            &revidovuz::widgets::CurvesWidgetBinder::OnUpdateHistogram);
    connect(consumer.get(), &VexaImgProc::QtHistogramImageConsumer::SignalHistogramsReady, m_levelsBinder,
            &revidovuz::widgets::LevelsWidgetBinder::OnUpdateHistogram);
    if (VexaImgProc::IImageProcessor* processor = Colors().GetImageProcessor())
        processor->SetHistogramConsumer(std::move(consumer));

    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer())
        renderer->Refresh();
    PresetEditState::Instance().Begin();
}

// Undoes OnAfterOpen step by step: outside signals no longer reach the hidden page, the processor
// lets go of the histogram consumer, and the preset edit started by Begin is ended.
void Vexa3DViewEditor::OnBeforeClose()
{
    LogHub::Log(QStringLiteral("Vexa3DViewEditor mode is closed or hidden"), false);
    for (const QMetaObject::Connection& connection : m_openConnections)
        disconnect(connection);
    m_openConnections.clear();
    if (VexaImgProc::IImageProcessor* processor = Colors().GetImageProcessor())
        processor->SetHistogramConsumer(nullptr);
    PresetEditState::Instance().End();
}

// Caption, flag and mouse handler change together here, as in the other Leave methods. Clearing
// the flag alone would leave the button reading "Done" with no picking going on.
void Vexa3DViewEditor::LeaveWhitePointMode()
{
    m_ui.btnWhitePoint->setText(Tr("Set white point"));
    m_pickingWhitePoint = false;
    SelectViewHandler();
}

void Vexa3DViewEditor::LeaveBlackPointMode()
{
    m_ui.btnBlackPoint->setText(Tr("Set black point"));
    m_pickingBlackPoint = false;
    if (VexaImgProc::HandlerSwitcher* switcher = Switcher())
        switcher->SetArrowCursor();
}

// Runs whether or not painting is on, so callers need no check. It also selects the view handler,
// which is why a method that starts a picker calls this first and selects its picker last.
void Vexa3DViewEditor::LeavePainting()
{
    m_ui.btnPaintDone->setText(Tr("Paint"));
    m_painting = false;
    SelectViewHandler();
}

void Vexa3DViewEditor::LeaveBackgroundMode()
{
    m_ui.btnBackground->setText(Tr("Background color"));
    m_pickingBackground = false;
    SelectViewHandler();
}

// Brings the mouse back to plain viewing and the pick and paint buttons back to their normal
// captions. Slider, curve and level edits, panel switches and leaving the page all begin with
// this, so no picker stays active behind them.
void Vexa3DViewEditor::LeavePickModes()
{
    if (m_pickingWhitePoint)
        LeaveWhitePointMode();
    if (m_pickingBlackPoint)
        LeaveBlackPointMode();
    SelectViewHandler();
    LeavePainting();
    if (m_pickingBackground)
        LeaveBackgroundMode();
}

// The common path of the colour sliders: end any picking, show the step, write the scaled value,
// redraw, then mark the edit. Contrast -25 is written as -0.25, and temperature 50 as 50 / 201,
// about 0.249.
void Vexa3DViewEditor::ColorSliderChanged(QSlider* slider, int value)
{
    LeavePickModes();
    UpdateSliderLabel(slider);
    const SliderBinding* binding = BindingOf(m_ui, slider);
    (Colors().*(binding->set))(static_cast<float>(value) / binding->divisor);
    UpdateTexture();
    m_unchanged = false;
}

// The signal carries only the number, so each of these slots exists to name the slider it came
// from; ColorSliderChanged needs it to find the binding and the label.
void Vexa3DViewEditor::BrightnessChanged(int value)
{
    ColorSliderChanged(m_ui.sliderBrightness, value);
}

void Vexa3DViewEditor::ContrastChanged(int value)
{
    ColorSliderChanged(m_ui.sliderContrast, value);
}

void Vexa3DViewEditor::SaturationChanged(int value)
{
    ColorSliderChanged(m_ui.sliderSaturation, value);
}

void Vexa3DViewEditor::VibranceChanged(int value)
{
    ColorSliderChanged(m_ui.sliderVibrance, value);
}

void Vexa3DViewEditor::SharpnessChanged(int value)
{
    ColorSliderChanged(m_ui.sliderSharpness, value);
}

void Vexa3DViewEditor::WhiteBalanceChanged(int value)
{
    // White balance here means the temperature slider; tint has its own slot.
    ColorSliderChanged(m_ui.sliderTemperature, value);
}

void Vexa3DViewEditor::TintChanged(int value)
{
    ColorSliderChanged(m_ui.sliderTint, value);
}

void Vexa3DViewEditor::SetWhitePoint()
{
    LeavePainting();
    if (m_pickingBackground)
        LeaveBackgroundMode();
    // The button works as a switch: the first press starts picking and reads "Done", the second
    // ends it. If the black point was being picked, that mode is left first, so only one picker is
    // active at a time.
    if (m_pickingWhitePoint) {
        LeaveWhitePointMode();
    } else {
        if (m_pickingBlackPoint)
            LeaveBlackPointMode();
        m_pickingWhitePoint = true;
        m_ui.btnWhitePoint->setText(Tr("Done"));
        if (VexaImgProc::HandlerSwitcher* switcher = Switcher())
            switcher->SelectWhitePointPicker();
    }
    // A press counts as an edit even if no point is picked afterwards, so Back will ask its
    // question.
    m_unchanged = false;
}

// Mirrors SetWhitePoint with the two points exchanged: a white point pick in progress is ended
// before the black point picker is selected.
void Vexa3DViewEditor::SetBlackPoint()
{
    LeavePainting();
    if (m_pickingBackground)
        LeaveBackgroundMode();
    if (m_pickingBlackPoint) {
        LeaveBlackPointMode();
    } else {
        if (m_pickingWhitePoint)
            LeaveWhitePointMode();
        m_pickingBlackPoint = true;
        m_ui.btnBlackPoint->setText(Tr("Done"));
        if (VexaImgProc::HandlerSwitcher* switcher = Switcher())
            switcher->SelectBlackPointPicker();
    }
    m_unchanged = false;
}

void Vexa3DViewEditor::SetBackground()
{
    LeavePainting();
    if (m_pickingWhitePoint)
        LeaveWhitePointMode();
    if (m_pickingBlackPoint)
        LeaveBlackPointMode();
    // Selected before the branch, so that when picking starts, the background picker chosen below
    // is the last handler set and stays in force.
    SelectViewHandler();
    if (m_pickingBackground) {
        LeaveBackgroundMode();
    } else {
        m_pickingBackground = true;
        m_ui.btnBackground->setText(Tr("Done"));
        if (VexaImgProc::HandlerSwitcher* switcher = Switcher())
            switcher->SelectBackgroundPicker();
    }
    m_unchanged = false;
}

void Vexa3DViewEditor::SetPaintMode()
{
    if (m_pickingWhitePoint)
        LeaveWhitePointMode();
    if (m_pickingBlackPoint)
        LeaveBlackPointMode();
    SelectViewHandler();
    if (m_pickingBackground)
        LeaveBackgroundMode();
    // LeavePainting is not called up front as in the picker slots: it would clear m_painting, and
    // pressing "Done" would then start painting again instead of ending it.
    if (m_painting) {
        LeavePainting();
    } else {
        m_ui.btnPaintDone->setText(Tr("Done"));
        m_painting = true;
        // The brush is given the stored colour and radius, so choices made while painting was off
        // take effect now.
        if (VexaImgProc::HandlerSwitcher* switcher = Switcher())
            switcher->SelectBrush(m_brushColor, m_brushRadius);
    }
    m_unchanged = false;
}

void Vexa3DViewEditor::SetBrushColor(const QColor& color)
{
    // The colour is stored as well as passed on, because SetPaintMode needs it the next time it
    // selects the brush.
    m_brushColor = color;
    if (VexaImgProc::HandlerSwitcher* switcher = Switcher())
        switcher->SetBrushColor(color);
}

void Vexa3DViewEditor::SelectWhiteBrush()
{
    SetBrushColor(QColor(255, 255, 255, 255));
}

void Vexa3DViewEditor::SelectBlackBrush()
{
    SetBrushColor(QColor(0, 0, 0, 255));
}

void Vexa3DViewEditor::SelectEraser()
{
    // The eraser is the same brush with a fully transparent colour, so it needs no painting mode
    // of its own.
    SetBrushColor(QColor(0, 0, 0, 0));
}

void Vexa3DViewEditor::OnBrushRadiusChanged(int value)
{
    // Slider steps are thousandths: the starting 10 is a radius of 0.01, and the range 1 to 1000
    // gives 0.001 to 1.0, so the radius never becomes zero.
    m_brushRadius = static_cast<float>(value) / 1000.0f;
    if (VexaImgProc::HandlerSwitcher* switcher = Switcher())
        switcher->SetBrushRadius(m_brushRadius);
    m_ui.lblBrushRadius->setText(Tr("Brush radius") + QStringLiteral(" [ %1 ]").arg(value));
}

void Vexa3DViewEditor::OnClickEraseAll()
{
    // Clears the painted mask and redraws just the overlay. The painting mode is left as it is, so
    // the operator can go on with the brush straight away.
    Engine()->GetMaskPainter().Clear();
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer())
        renderer->RefreshOverlay();
    m_unchanged = false;
}

void Vexa3DViewEditor::OnCurvesChanged()
{
    // The signal brings no data and nothing is written to the engine here; this slot only ends
    // picking and records that there is something to keep. OnLevelsChanged does the same.
    LeavePickModes();
    m_unchanged = false;
}

void Vexa3DViewEditor::OnLevelsChanged()
{
    LeavePickModes();
    m_unchanged = false;
}

void Vexa3DViewEditor::ResetWhitePoint()
{
    LeavePickModes();
    Colors().SetWhitePoint(Qt::white);
    UpdateTexture();
}

void Vexa3DViewEditor::ResetBlackPoint()
{
    LeavePickModes();
    Colors().SetBlackPoint(Qt::black);
    UpdateTexture();
}

void Vexa3DViewEditor::ResetBackground()
{
    LeavePickModes();
    Colors().SetAdjustmentColor(Qt::white);
    UpdateTexture();
}

void Vexa3DViewEditor::ResetWB()
{
    // Signals are left on, unlike in ResetControls: moving the slider has to run its slot, which
    // writes the zero into the engine and marks the edit.
    m_ui.sliderTemperature->setValue(0);
    m_ui.sliderTint->setValue(0);
    UpdateTexture();
}

void Vexa3DViewEditor::ResetColors()
{
    m_ui.sliderBrightness->setValue(0);
    m_ui.sliderContrast->setValue(0);
    m_ui.sliderSaturation->setValue(0);
    // The engine's neutral sharpness is 0.1.
    m_ui.sliderSharpness->setValue(10);
    m_ui.sliderVibrance->setValue(0);
    m_ui.sliderTemperature->setValue(0);
    m_ui.sliderTint->setValue(0);
    UpdateTexture();
}

void Vexa3DViewEditor::ResetCurves()
{
    m_curvesBinder->ResetCurves();
    UpdateTexture();
}

void Vexa3DViewEditor::ResetLevels()
{
    m_levelsBinder->ResetLevels();
    UpdateTexture();
}

void Vexa3DViewEditor::SelectMainPanelButton(QWidget* chosen)
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    // Checks one button and frees the other two. With null, as ToggleColors passes, all three are
    // released, because the colour button is handled by ShowCompactPanel.
    for (QToolButton* button : {form->btnCurves, form->btnLevels, form->btnPaintbrush})
        SetChosen(button, button == chosen);
}

void Vexa3DViewEditor::SwitchToCurves()
{
    LeavePickModes();
    m_curvesBinder->ShowWidget();
    m_levelsBinder->HideWidget();
    m_ui.lblAdjustments->setText(Tr("Curves"));
    m_ui.frAdjustments->setVisible(true);
    m_ui.frPaintbrush->setVisible(false);
    SelectMainPanelButton(MainForm() ? MainForm()->btnCurves : nullptr);
    // The curves panel gives item 4 nine tenths of the stretch. Levels and brush set it to 0 and
    // give everything to item 5, so each switch must set both numbers or the last panel's
    // proportions would remain.
    m_ui.verticalLayout_7->setStretch(4, 90);
    m_ui.verticalLayout_7->setStretch(5, 10);
}

void Vexa3DViewEditor::SwitchToLevels()
{
    LeavePickModes();
    m_curvesBinder->HideWidget();
    m_levelsBinder->ShowWidget();
    m_levelsBinder->SelectAllChannels();
    m_ui.lblAdjustments->setText(Tr("Levels"));
    m_ui.frAdjustments->setVisible(true);
    m_ui.frPaintbrush->setVisible(false);
    SelectMainPanelButton(MainForm() ? MainForm()->btnLevels : nullptr);
    m_ui.verticalLayout_7->setStretch(4, 0);
    m_ui.verticalLayout_7->setStretch(5, 100);
}

void Vexa3DViewEditor::SwitchToPaintbrush()
{
    LeavePickModes();
    m_ui.frAdjustments->setVisible(false);
    m_ui.frPaintbrush->setVisible(true);
    // The hidden adjustments frame no longer holds the column open, so the brush frame takes the
    // white balance frame's width as its minimum.
    m_ui.frPaintbrush->setMinimumWidth(m_ui.frWhiteBalance->width());
    SelectMainPanelButton(MainForm() ? MainForm()->btnPaintbrush : nullptr);
    m_ui.verticalLayout_7->setStretch(4, 0);
    m_ui.verticalLayout_7->setStretch(5, 100);
}

namespace {

// Which of the compact layout's panels shows and which reset goes with it.
void ShowCompactPanel(RevidovuzClass* form, QFrame* colorFrame, bool colors, bool curves, bool levels)
{
    // The colour frame is on the page and is switched even without a main form; the buttons below
    // are on the form. Callers set at most one of the three flags, and the brush panel sets none.
    colorFrame->setVisible(colors);
    if (!form)
        return;
    SetChosen(form->btnColors, colors);
    SetShown(form->btnResetCurves, curves);
    SetShown(form->btnResetColors, !curves && !levels);
    SetShown(form->btnResetLevels, levels);
}

} // namespace

void Vexa3DViewEditor::ToggleColors()
{
    LeavePickModes();
    // There is no wide-layout switch for colours to build on, so the binders and both frames are
    // hidden here one by one before the colour frame is shown.
    m_curvesBinder->HideWidget();
    m_levelsBinder->HideWidget();
    m_ui.frAdjustments->setVisible(false);
    m_ui.frPaintbrush->setVisible(false);
    SelectMainPanelButton(nullptr);
    ShowCompactPanel(MainForm(), m_ui.frColor, true, false, false);
}

void Vexa3DViewEditor::ToggleCurves()
{
    // Reuses the wide layout's switch and then hides the colour frame, which that switch leaves
    // visible. The levels and brush toggles work the same way.
    SwitchToCurves();
    ShowCompactPanel(MainForm(), m_ui.frColor, false, true, false);
}

void Vexa3DViewEditor::ToggleLevels()
{
    SwitchToLevels();
    ShowCompactPanel(MainForm(), m_ui.frColor, false, false, true);
}

void Vexa3DViewEditor::TogglePaintbrush()
{
    SwitchToPaintbrush();
    ShowCompactPanel(MainForm(), m_ui.frColor, false, false, false);
}

void Vexa3DViewEditor::OnShowWhitePixelsToggled(bool on)
{
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer())
        renderer->SetLayerColors(1, Qt::white, QColor(Settings::Image3DView().ShowWhitePixelsColor), on);
    // The two highlights exclude each other. Unchecking the other button calls its slot with
    // false, which turns its layer off and, because of the test for on, does not come back here.
    if (on && MainForm())
        MainForm()->btnShowBlackPixels->setChecked(false);
}

void Vexa3DViewEditor::OnShowBlackPixelsToggled(bool on)
{
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer())
        renderer->SetLayerColors(0, Qt::black, QColor(Settings::Image3DView().ShowBlackPixelsColor), on);
    if (on && MainForm())
        MainForm()->btnShowWhitePixels->setChecked(false);
}

SharedTransmittedContainer Vexa3DViewEditor::SessionContainer() const
{
    return MakeTransmittedSessionContainer(m_session);
}

void Vexa3DViewEditor::OnClickContinueInEditor()
{
    LeavePickModes();
    HideHighlightLayers();
    PresetEditState& edit = PresetEditState::Instance();
    // The edits are committed before anything is signalled, so the next screen is requested with
    // them in place. The session becomes unsaved only if colours or strokes were committed or the
    // profile changed; a visit without changes leaves its saved state alone.
    const CommittedEdits done = edit.CommitEdits(0);
    if ((done.colorsCommitted || done.strokesCommitted || edit.ProfileChanged()) && m_session)
        m_session->SetSessionSaved(false);
    emit SignalFilteringComplete();
}

void Vexa3DViewEditor::OnFilteringComplete()
{
    Engine()->SetFullfilled(true);
    // Returns to the previous screen if it was a show mode and opens the player mode otherwise.
    // The session goes along in a container either way.
    if (IsShowViewModeId(GetPreviousViewModeId()))
        emit SignalOpenPreviousSession(SessionContainer());
    else
        emit SignalOpenSession(kPlayerViewMode, SessionContainer());
}

void Vexa3DViewEditor::OnClickBack()
{
    if (!m_unchanged) {
        const int answer = AskLeaveEditorQuestion(IsShowViewModeId(GetPreviousViewModeId()));
        // Yes keeps the edits by taking the Continue path, and No falls through to discarding
        // them. Any other answer, such as closing the box, stays in the editor with nothing
        // changed. Without edits the question is skipped.
        if (answer == MessageBoxYes) {
            OnClickContinueInEditor();
            return;
        }
        if (answer != MessageBoxNo)
            return;
    }
    LeavePickModes();
    auto* window = qobject_cast<QWidget*>(GetMainWindow());
    // The profiles widget is searched for in the main window; null is passed when there is no
    // window or it is not a QWidget.
    PresetEditState::Instance().DiscardAndRestore(window ? window->findChild<ProfilesWidget*>() : nullptr);
    emit SignalOpenPreviousSession(SessionContainer());
}

void Vexa3DViewEditor::OnDefaultProfileLoaded()
{
    if (m_session) {
        // Override cursors are stacked, so this call and the restore below must stay paired, with
        // no return between them.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool reloaded = m_session->ReloadDefaultSettings();
        QApplication::restoreOverrideCursor();
        // A failed reload is only logged, and only for a session that has a path. The controls are
        // refreshed from the engine afterwards in either case.
        if (!reloaded && !m_session->GetSessionPath().isEmpty())
            LogHub::Log(QStringLiteral("Can't reload default settings (maybe because it's <video only> session)"),
                        false);
    }
    OnProfileChanged();
}

void Vexa3DViewEditor::OnProfileChanged()
{
    SyncFromEngine();
    // Set after the sync: the sliders were filled with signals blocked, so the profile change has
    // to be recorded as an edit explicitly.
    m_unchanged = false;
    PresetEditState::Instance().NoteProfileChange();
}

void Vexa3DViewEditor::CheckForSavedModelWhenExit()
{
    // Asks if there are edits on this page or if the session was already unsaved on arrival. With
    // no session and no edits the window may close at once.
    if (!m_unchanged || (m_session && !m_session->IsSessionSaved())) {
        VexaMessageBoxYesNo box(QStringLiteral("#OrbSave3DViewBeforeExitQuestion"));
        if (ExecMessageBoxAccepted(&box)) {
            // Each path ends in exactly one signal, either to save first or to accept closing.
            // Closing was suspended before this slot ran, so a path without a signal would leave
            // the window's request unanswered.
            Engine()->SetFullfilled(true);
            emit SignalSaveBeforeExit();
        } else {
            emit SignalAcceptClosing();
        }
        return;
    }
    emit SignalAcceptClosing();
}
