/*
 * Carries curve points both ways between the editor and the engine. A change in the editor is
 * written to the engine's curve, then the preview is refreshed and the change announced; the
 * engine's own update signal takes the opposite path and announces nothing. Curve access on the
 * engine side happens under its StateMutex. The editor can be destroyed by whichever parent took
 * it, so the methods check the QPointer before using it.
 */
#include "widgets/binders/CurvesWidgetBinder.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "widgets/tone/CurvesWidget.h"

#include <QLayout>

#include <mutex>
#include <vector>

namespace revidovuz {
namespace widgets {
namespace {

vexawidgets::CurvesWidgetStyle EditorStyle()
{
    vexawidgets::CurvesWidgetStyle style;
    style.histogramColor = QColor(QStringLiteral("#e2e2e2"));
    style.grid.color = QColor(QStringLiteral("#e2e2e2"));
    style.grid.width = 1;
    style.grid.rows = 16;
    style.grid.columns = 16;
    style.curve.lineColor = QColor(QStringLiteral("#333333"));
    style.curve.lineWidth = 2.0;
    style.curve.pointColor = QColor(255, 255, 255, 255);
    style.curve.pointRadius = 5.0;
    style.border.color = QColor(QStringLiteral("#C4C4C4"));
    style.border.width = 1;
    return style;
}

} // namespace

CurvesWidgetBinder::CurvesWidgetBinder(QObject* parent)
    : QObject(parent)
    , m_widget(new vexawidgets::CurvesWidget())
{
    vfilter::RegisterHistogramMetaTypes();
    // An explicit hide also holds when a parent is shown later, so the editor stays hidden until
    // ShowWidget.
    m_widget->hide();
    m_widget->SetStyle(EditorStyle());
    // QPointer clears itself when the editor is destroyed.
    connect(m_widget, &vexawidgets::CurvesWidget::SignalPointChangeEvent, this, &CurvesWidgetBinder::OnChangeEvent);
    connect(&VexaImgProc::GetImgProcLib()->GetLegacyBinder(), &VexaImgProc::LegacyBinder::SignalUpdateCurvesFromLib,
            this, &CurvesWidgetBinder::ReloadCurvesFromEngine);
}

CurvesWidgetBinder::~CurvesWidgetBinder()
{
    // The pointer is already null if a parent destroyed the editor first.
    if (m_widget && !m_widget->parent() && !m_widget->parentWidget())
        delete m_widget.data();
}

void CurvesWidgetBinder::OnChangeEvent()
{
    if (!m_widget)
        return;
    auto engine = VexaImgProc::GetImgProcLib();
    {
        // Held only for the copy: the block ends before the preview refresh and the signal, so
        // listeners do not run under this lock.
        std::lock_guard<std::recursive_mutex> lock(engine->GetColorSettings().StateMutex());
        engine->GetColorSettings().GetCurve()->SetPoints(m_widget->GetPoints());
    }
    engine->GetLegacyBinder().RefreshPreview();
    emit SignalCurveChanged();
}

void CurvesWidgetBinder::ResetCurves()
{
    if (!m_widget)
        return;
    // The editor and the engine are reset separately, because the points set here are not copied
    // on to the engine by this method.
    m_widget->SetPoints(vfilter::MakeDefaultCurvePoints());
    auto engine = VexaImgProc::GetImgProcLib();
    {
        std::lock_guard<std::recursive_mutex> lock(engine->GetColorSettings().StateMutex());
        engine->GetColorSettings().GetCurve()->Reset();
    }
    engine->GetLegacyBinder().RefreshPreview();
    emit SignalCurveChanged();
}

void CurvesWidgetBinder::ReloadCurvesFromEngine()
{
    if (!m_widget)
        return;
    const VexaImgProc::ColorSettings& colors = VexaImgProc::GetImgProcLib()->GetColorSettings();
    std::vector<vfilter::CurvePoint> points;
    {
        // The points are copied out under the lock and given to the editor after its release, so
        // updating the editor does not hold up other users of the engine's state.
        std::lock_guard<std::recursive_mutex> lock(colors.StateMutex());
        points = colors.GetCurve()->GetPoints();
    }
    m_widget->SetPoints(points);
}

void CurvesWidgetBinder::OnUpdateHistogram(vfilter::Histograms histograms)
{
    if (!m_widget)
        return;
    // Refers into the by-value parameter, which lives until the method returns. Only the RGB
    // channel is shown, copied into a vector of uint64_t.
    const auto& counts = histograms.Channel(vfilter::ChannelType::RGB);
    m_widget->SetHistogram(std::vector<uint64_t>(counts.begin(), counts.end()));
}

void CurvesWidgetBinder::AddToLayout(QLayout* layout)
{
    // A layout installed on a widget makes that widget the editor's parent, and from then on the
    // destructor leaves the editor alone. A null layout is ignored.
    if (layout && m_widget)
        layout->addWidget(m_widget);
}

void CurvesWidgetBinder::ShowWidget()
{
    if (m_widget)
        m_widget->show();
}

void CurvesWidgetBinder::HideWidget()
{
    if (m_widget)
        m_widget->hide();
}

} // namespace widgets
} // namespace revidovuz
