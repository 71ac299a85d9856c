#include "Module/Filtering/Profiles/PresetEditState.h"

#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QColor>
#include <QCoreApplication>

namespace {

// The colour items of a preset: everything before the crop.
constexpr unsigned kColorItems = 0xFFF;

} // namespace

PresetEditState& PresetEditState::Instance()
{
    static PresetEditState state;
    return state;
}

void PresetEditState::Begin()
{
    m_current = m_atEntry = GetCurrentPresetName();
    ProfileManager::Instance().SetPreviewOnly(true);
}

void PresetEditState::End()
{
    ProfileManager::Instance().SetPreviewOnly(false);
}

void PresetEditState::NoteProfileChange()
{
    m_current = GetCurrentPresetName();
}

CommittedEdits PresetEditState::CommitEdits(int forceTransform)
{
    auto engine = VexaImgProc::GetImgProcLib();
    CommittedEdits done;
    VexaImgProc::ColorSettings& colors = engine->GetColorSettings();
    if (colors.HasChanges(kColorItems)) {
        colors.SaveState();
        done.colorsCommitted = true;
    }
    VexaImgProc::MaskPainter& painter = engine->GetMaskPainter();
    if (painter.HasChanges()) {
        painter.SaveState();
        done.strokesCommitted = true;
    }
    if (HasProcessingChanges() || forceTransform > 0) {
        engine->GetTransform().SaveState();
        done.transformSaved = true;
    }
    return done;
}

void PresetEditState::DiscardAndRestore(IPresetBar* bar)
{
    if (bar && m_current != m_atEntry) {
        bar->SelectProfile(m_atEntry);
        const QString stored = m_atEntry == QLatin1String("Default")
                                   ? QCoreApplication::translate("profileswidget", "Default")
                                   : m_atEntry;
        UserSettings::Instance()->SetValue(QStringLiteral("FiltersProfile"), stored);
    }
    auto engine = VexaImgProc::GetImgProcLib();
    VexaImgProc::PreviewRenderer* renderer = engine->GetPreviewRenderer();
    if (renderer) {
        renderer->SetLayerColors(0, Qt::white, Qt::white, false);
        renderer->SetLayerColors(1, Qt::white, Qt::white, false);
    }
    engine->GetColorSettings().Restore();
    engine->GetMaskPainter().Restore();
    engine->GetTransform().RestoreState();
    if (renderer)
        renderer->RefreshFilters();
    m_current.clear();
    m_atEntry.clear();
}

int AskLeaveEditorQuestion(bool leavingForShowMode)
{
    operatorprompt::MessagePrompt question;
    if (leavingForShowMode) {
        question.text = QStringLiteral("#SaveChangesQuestion");
        question.buttons = operatorprompt::PromptButtons::YesNoCancel;
        return operatorprompt::Ask(question);
    }
    question.text = QStringLiteral("#AreYouSureQuestion");
    question.buttons = operatorprompt::PromptButtons::YesNo;
    return operatorprompt::Ask(question) == MessageBoxYes ? MessageBoxNo : 0x100000;
}
