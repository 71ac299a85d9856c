#include "widgets/binders/LevelsWidgetBinder.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/StyleSheets.h"
#include "widgets/tone/LevelsWidget.h"

#include <QComboBox>
#include <QFont>
#include <QLayout>

#include <memory>
#include <mutex>

// Outside any namespace, as the resource's registration function is.
static void RegisterLevelsHandleImages()
{
    Q_INIT_RESOURCE(binders_icons);
}

namespace revidovuz {
namespace widgets {
namespace {

// Form element numbers of the levels editor.
enum FormWidget
{
    MainFrame = 0,
    FrameChannelSelect = 1,
    LblChannel = 2,
    CmbChannel = 3,
    FrameInputSliders = 5,
    FrameInputSpinBoxes = 6,
    SpinInputBlackPoint = 7,
    SpinGamma = 8,
    SpinInputWhitePoint = 9,
    FrameOutputLabel = 10,
    LblOutput = 11,
    FrameOutputGradient = 12,
    FrameOutputSliders = 13,
    FrameOutputSpinBoxes = 14,
    SpinOutputBlackPoint = 15,
    SpinOutputWhitePoint = 16,
};

enum FormLayout
{
    FrameChannelSelectLayout = 1,
    FrameHistogramLayout = 2,
    FrameInputSlidersLayout = 3,
    FrameInputSpinBoxesLayout = 4,
    FrameOutputLabelLayout = 5,
    FrameOutputGradientLayout = 6,
    FrameOutputSlidersLayout = 7,
    FrameOutputSpinBoxesLayout = 8,
};

void InitHandleImages()
{
    static const bool registered = [] {
        RegisterLevelsHandleImages();
        return true;
    }();
    (void)registered;
}

int EngineKey(int channel)
{
    return channel - 1;
}

} // namespace

LevelsWidgetBinder::LevelsWidgetBinder(QObject* parent)
    : QObject(parent)
    , m_widget(new vexawidgets::LevelsWidget())
{
    vfilter::RegisterHistogramMetaTypes();
    m_widget->hide();
    ApplyStyle();
    connect(m_widget, &vexawidgets::LevelsWidget::SignalSomethingChangeEvent, this, &LevelsWidgetBinder::OnChangeEvent);
    connect(m_widget, &vexawidgets::LevelsWidget::SignalUserInputInvalid, this,
            &LevelsWidgetBinder::OnUserInputInvalid);
    connect(&VexaImgProc::GetImgProcLib()->GetLegacyBinder(), &VexaImgProc::LegacyBinder::SignalUpdateLevelsFromLib,
            this, &LevelsWidgetBinder::ReloadLevelsFromEngine);
}

LevelsWidgetBinder::~LevelsWidgetBinder()
{
    if (m_widget && !m_widget->parent() && !m_widget->parentWidget())
        delete m_widget.data();
}

void LevelsWidgetBinder::ApplyStyle()
{
    vexawidgets::LevelsWidget& w = *m_widget;
    w.SetWidgetStyleSheet(CmbChannel, ColoredComboBoxStyleSheet(Qt::white));

    vexawidgets::HistogramWidgetStyle histogram;
    histogram.histogramColor = QColor(QStringLiteral("#333333"));
    histogram.grid.color = QColor(QStringLiteral("#e2e2e2"));
    histogram.grid.width = 1;
    histogram.grid.rows = 10;
    histogram.grid.columns = 16;
    histogram.border.color = QColor(QStringLiteral("#C4C4C4"));
    histogram.border.width = 1;
    w.SetHistogramStyle(histogram);

    InitHandleImages();
    const QString black = QStringLiteral(":/Revidovuz/icons/grey/arrows/blacktriangle.svg");
    const QString grey = QStringLiteral(":/Revidovuz/icons/grey/arrows/graytriangle.svg");
    const QString white = QStringLiteral(":/Revidovuz/icons/grey/arrows/whitetriangle.svg");
    w.SetSliderSvg(0, black);
    w.SetSliderSvg(1, grey);
    w.SetSliderSvg(2, white);
    w.SetSliderSvg(3, black);
    w.SetSliderSvg(4, white);

    const int pixelSize = Settings::Sizes().NormalTextPx;
    QFont regular(QStringLiteral("Open Sans"));
    regular.setWeight(50);
    regular.setPixelSize(pixelSize);
    QFont demiBold(QStringLiteral("Open Sans"));
    demiBold.setWeight(63);
    demiBold.setPixelSize(pixelSize);
    w.SetWidgetFont(LblChannel, demiBold);
    w.SetWidgetFont(LblOutput, demiBold);
    for (int widget : {CmbChannel, SpinInputBlackPoint, SpinGamma, SpinInputWhitePoint, SpinOutputBlackPoint,
                       SpinOutputWhitePoint})
        w.SetWidgetFont(widget, regular);

    for (int widget : {SpinInputBlackPoint, SpinInputWhitePoint, SpinOutputBlackPoint, SpinOutputWhitePoint})
        w.SetWidgetStyleSheet(widget, SpinBoxStyleSheet());
    w.SetWidgetStyleSheet(SpinGamma, DoubleSpinBoxStyleSheet());

    w.SetWidgetFixedHeight(FrameChannelSelect, 32);
    w.SetLayoutContentsMargins(FrameChannelSelectLayout, QMargins(6, 0, 6, 14));
    w.SetLayoutContentsMargins(FrameHistogramLayout, QMargins(6, 0, 6, 6));
    w.SetWidgetFixedHeight(FrameInputSliders, 21);
    w.SetLayoutContentsMargins(FrameInputSlidersLayout, QMargins(0, 0, 0, 9));
    w.SetWidgetFixedHeight(FrameInputSpinBoxes, 58);
    w.SetLayoutContentsMargins(FrameInputSpinBoxesLayout, QMargins(6, 0, 6, 28));
    for (int widget : {SpinInputBlackPoint, SpinGamma, SpinInputWhitePoint, SpinOutputBlackPoint, SpinOutputWhitePoint})
        w.SetWidgetFixedWidth(widget, 60);
    w.SetWidgetFixedHeight(FrameOutputLabel, 35);
    w.SetLayoutContentsMargins(FrameOutputLabelLayout, QMargins(6, 0, 6, 17));
    w.SetWidgetFixedHeight(FrameOutputGradient, 14);
    w.SetLayoutContentsMargins(FrameOutputGradientLayout, QMargins(6, 0, 6, 6));
    w.SetWidgetFixedHeight(FrameOutputSliders, 20);
    w.SetLayoutContentsMargins(FrameOutputSlidersLayout, QMargins(0, 0, 0, 8));
    w.SetWidgetFixedHeight(FrameOutputSpinBoxes, 30);
    w.SetLayoutContentsMargins(FrameOutputSpinBoxesLayout, QMargins(6, 0, 6, 0));
}

void LevelsWidgetBinder::OnChangeEvent()
{
    if (!m_widget)
        return;
    const int channel = static_cast<int>(m_widget->CurrentChannel());
    const vexawidgets::LevelsChannels levels = m_widget->GetLevels();
    if (channel < 0 || channel >= static_cast<int>(levels.size()))
        return;
    const vexawidgets::LevelsChannel& edited = levels[static_cast<size_t>(channel)];
    auto engine = VexaImgProc::GetImgProcLib();
    {
        std::lock_guard<std::recursive_mutex> lock(engine->GetColorSettings().StateMutex());
        VexaImgProc::LevelsChannel& record = engine->GetColorSettings().GetLevels()->Channel(EngineKey(channel));
        record.gamma = edited.gamma;
        record.inBlack = edited.inputBlack;
        record.inWhite = edited.inputWhite;
        record.outBlack = edited.outputBlack;
        record.outWhite = edited.outputWhite;
    }
    engine->GetLegacyBinder().RefreshPreview();
    emit SignalLevelsChanged();
}

void LevelsWidgetBinder::OnUserInputInvalid(int minimum, int maximum)
{
    const QString text = TranslatorMessage::Tr(QStringLiteral("#LevelsUserInputInvalid"))
                             .arg(QString::number(minimum), QString::number(maximum));
    // The text is already translated; the box's own look-up leaves it as is.
    std::unique_ptr<VexaMessageBox> box(new VexaMessageBox(QString(), text, nullptr));
    ExecMessageBox(box.get());
}

void LevelsWidgetBinder::ResetLevels()
{
    if (!m_widget)
        return;
    m_widget->SetLevels(vexawidgets::LevelsChannels{});
    auto engine = VexaImgProc::GetImgProcLib();
    {
        std::lock_guard<std::recursive_mutex> lock(engine->GetColorSettings().StateMutex());
        engine->GetColorSettings().GetLevels()->Reset();
    }
    engine->GetLegacyBinder().RefreshPreview();
    emit SignalLevelsChanged();
}

void LevelsWidgetBinder::ReloadLevelsFromEngine()
{
    if (!m_widget)
        return;
    const VexaImgProc::ColorSettings& colors = VexaImgProc::GetImgProcLib()->GetColorSettings();
    const auto engineLevels = colors.GetLevels();
    vexawidgets::LevelsChannels levels{};
    std::unique_lock<std::recursive_mutex> lock(colors.StateMutex());
    for (int channel = 0; channel < 4; ++channel) {
        const VexaImgProc::LevelsChannel& record = engineLevels->Channel(EngineKey(channel));
        vexawidgets::LevelsChannel& target = levels[static_cast<size_t>(channel)];
        target.gamma = record.gamma;
        target.inputBlack = record.inBlack;
        target.inputWhite = record.inWhite;
        target.outputBlack = record.outBlack;
        target.outputWhite = record.outWhite;
    }
    lock.unlock();
    m_widget->SetLevels(levels);
}

void LevelsWidgetBinder::Retranslate()
{
    if (m_widget)
        m_widget->Retranslate();
}

void LevelsWidgetBinder::SelectAllChannels()
{
    if (!m_widget)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(m_widget->FormWidget(CmbChannel)))
        combo->setCurrentIndex(0);
}

void LevelsWidgetBinder::OnUpdateHistogram(vfilter::Histograms histograms)
{
    if (m_widget)
        m_widget->SetHistograms(histograms);
}

void LevelsWidgetBinder::AddToLayout(QLayout* layout)
{
    if (layout && m_widget)
        layout->addWidget(m_widget);
}

void LevelsWidgetBinder::ShowWidget()
{
    if (m_widget)
        m_widget->show();
}

void LevelsWidgetBinder::HideWidget()
{
    if (m_widget)
        m_widget->hide();
}

} // namespace widgets
} // namespace revidovuz
