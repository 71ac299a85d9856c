/*
 * Guides the user while a scan runs, through overlay hints, a corner text and a turntable progress
 * bar. UpdateTimer reads the state of the fusion and turns to the sector grabber for a hand-held
 * scan or to m_guidance for a turntable scan. For a turntable the answer is a set of actions,
 * which ApplyTurntableActions carries out on the fusion, the overlay and the bar. The texts last
 * shown are remembered in members, in the form in which the caller passed them.
 */
#include "screens/fusion/VexaFusionDialog.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Mesh/LiveFusion/SectorGrabber.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"

#include <QCoreApplication>
#include <QFont>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPen>
#include <QToolButton>

namespace {

// The Kind() a colour device must report before IsManualTurntable accepts it.
constexpr int kCanonCamera = 2;

QFont OverlayFont()
{
    return QFont(QStringLiteral("Arial"), 20);
}

QColor ToColor(const fusionguidance::Rgba& c)
{
    return QColor(c.r, c.g, c.b, c.a);
}

} // namespace

void VexaFusionDialog::SetHintText(const QString& text)
{
    m_hintText = text;
    m_ui.scanHint->setText(text);
    ShowOverlayHint(text, fusionguidance::White(), false);
}

void VexaFusionDialog::ShowOverlayHint(const QString& text, const fusionguidance::Rgba& colour, bool boxed)
{
    VexaRender::OverlayPainter* overlay = RenderSystem::Instance().GetOverlayPainter();
    if (fusionguidance::IsBlankText(text)) {
        // Blank text takes the hint away, and the remembered text goes with it so that member and
        // overlay agree.
        m_overlayHint.clear();
        if (overlay)
            overlay->HideText();
        return;
    }
    m_overlayHint = text;
    // m_overlayHint keeps the untranslated text; just the shown copy goes through the translators.
    // Each lookup receives the result of the one before, so changing their order changes the key
    // the later ones see.
    QString shown = TranslatorMessage::Tr(text);
    shown = QCoreApplication::translate("VexaFusionDialog", shown.toUtf8().constData());
    shown = TranslatorStatus::Tr(shown);
    if (!overlay)
        return;
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    // The render mode has a say in whether the hint is boxed; index 0 stands in when there are no
    // render modes.
    const int mode = modes ? modes->GetCurrentModeIndex() : 0;
    overlay->SetText({shown, OverlayFont(), ToColor(colour)}, fusionguidance::HintBoxed(mode, boxed));
}

void VexaFusionDialog::ShowCornerText(const QString& text)
{
    VexaRender::OverlayPainter* overlay = RenderSystem::Instance().GetOverlayPainter();
    if (fusionguidance::IsBlankText(text)) {
        m_cornerText.clear();
        if (overlay)
            overlay->HideCornerText();
        return;
    }
    m_cornerText = text;
    if (overlay)
        overlay->SetCornerText({text, OverlayFont(), QColor(0, 0, 0, 255)});
}

bool VexaFusionDialog::IsManualTurntable() const
{
    RevidovuzClass* form = MainForm();
    const bool external = form && form->btnExternalCamera && form->btnExternalCamera->isChecked();
    std::shared_ptr<IRecDevice> colour = ColorDevice();
    const bool canon = colour && colour->GetDeviceInfo() && colour->GetDeviceInfo()->Kind() == kCanonCamera;
    // All three must hold: the external camera button is checked, its calibration is done and the
    // colour device is of the expected kind. A missing form, button or device gives false.
    return external && m_externalCameraCalibrated && canon;
}

void VexaFusionDialog::UpdateTimer()
{
    if (m_inactive || !m_fusion)
        return;
    if (m_scanKind == kHandHeld) {
        // While tracking is lost the distance hints pause, so they cannot overwrite the red
        // message set by OnUpdateOrbFusionStatus.
        if (m_trackingLost || !m_grabber)
            return;
        m_grabber->Update();
        fusionguidance::Hint hint;
        if (fusionguidance::DistanceHint(m_grabber->GetHint(), m_grabber->IsHolding(), hint))
            ShowOverlayHint(hint.text, hint.colour, hint.boxed);
        if (fusionguidance::IsAutomaticEnd(m_grabber->IsFinished(), m_fusion->GetCapturedShotCount(), m_grabber->GetRingCount(),
                                           m_grabber->GetHeadCount())) {
            StopScanning();
            m_grabber->ClearState();
        }
        return;
    }
    // After a wrong-direction warning the turntable ticks do nothing, which keeps the warning on
    // screen until another status, a reset or a new start clears the flag.
    if (m_scanKind != kTurntable || m_wrongDirectionShown)
        return;
    // Worked out again on each tick because the camera button can change during a scan.
    // OnUpdateOrbFusionStatus later reads the stored result to choose its warning.
    m_manualTurntable = IsManualTurntable();
    fusionguidance::TurntableTick tick;
    tick.rotationRadians = m_fusion->GetTracker() ? m_fusion->GetTracker()->GetTotalRotation() : 0.0;
    tick.manual = m_manualTurntable;
    tick.grabTextureByAngle = m_preset ? m_preset->GrabTextureByAngle : 0.0f;
    tick.maxSpeed = m_preset ? m_preset->MaxManualRotatingTurntableSpeed : 0;
    tick.grabbedShots = m_fusion->GetCapturedShotCount();
    tick.sectorShotDone = m_fusion->IsShotArmed();
    tick.endReached = m_fusion->IsTwoTurnsPassed();
    const fusionguidance::TurntableActions actions = m_guidance.Tick(tick);
    // A fallback requested by the guidance overrides the manual setting, and the fusion is told
    // before the actions are applied.
    m_fusion->SetManualTurntable(m_manualTurntable && !actions.manualFallback);
    ApplyTurntableActions(actions);
}

void VexaFusionDialog::ApplyTurntableActions(const fusionguidance::TurntableActions& actions)
{
    // Needs m_fusion to be set, as the calls below use it untested; UpdateTimer has checked it.
    for (const QString& line : actions.log)
        LogHub::Log(line, false);
    ShowCornerText(actions.cornerText);
    if (actions.showBar && m_graphicsView)
        m_graphicsView->show();
    // These flags have three states: a negative value leaves the fusion as it is, 1 sets true and
    // 0 sets false.
    if (actions.barMovingFlag >= 0)
        m_fusion->SetRotating(actions.barMovingFlag == 1);
    if (actions.sectorShotDoneFlag >= 0)
        m_fusion->SetShotArmed(actions.sectorShotDoneFlag == 1);
    if (actions.removeLastShot)
        m_fusion->DiscardLastManualShot();
    for (const fusionguidance::TurntableActions::Draw& draw : actions.draws)
        DrawTurntableProgress(draw.percent);
    if (actions.hasHint)
        ShowOverlayHint(actions.hint.text, actions.hint.colour, actions.hint.boxed);
}

void VexaFusionDialog::DrawTurntableProgress(int percent)
{
    if (!m_graphicsScene || !m_graphicsView)
        return;
    // The bar is rebuilt on each draw. clear() deletes the old items, so no pointer to one may be
    // kept between draws.
    m_graphicsScene->clear();
    const QWidget* area = ViewWidget();
    const fusionguidance::ProgressBarLayout bar(area->width(), area->height(),
                                                fusionguidance::SectorCount(m_preset ? m_preset->GrabTextureByAngle : 0));
    m_graphicsScene->setSceneRect(0, 0, bar.e, bar.c);
    m_graphicsView->setGeometry(bar.view.x, bar.view.y, bar.view.width, bar.view.height);
    const QColor blue(Qt::blue);
    // Items of equal z-value stack in the order they are added: the blue fill lies lowest, the
    // half-transparent green sectors let it show through, and the black lines end up on top.
    m_graphicsScene->addRect(0, 0, bar.FilledWidth(percent), bar.c, QPen(blue), QBrush(blue, Qt::SolidPattern));
    const QColor green(0, 255, 0, 128);
    for (int sector : m_guidance.MarkedSectors()) {
        const fusionguidance::IntRect r = bar.SectorRect(sector);
        m_graphicsScene->addRect(r.x, r.y, r.width, r.height, QPen(green), QBrush(green, Qt::SolidPattern));
    }
    const QPen black(Qt::black);
    m_graphicsScene->addLine(0, 0, 0, bar.c, black);
    m_graphicsScene->addLine(0, bar.c, bar.e, bar.c, black);
    m_graphicsScene->addLine(bar.e, bar.c, bar.e, 0, black);
    m_graphicsScene->addLine(bar.e, 0, 0, 0, black);
    for (int x : bar.BorderXs())
        m_graphicsScene->addLine(x, 0, x, bar.c, black);
}
