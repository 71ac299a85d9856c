/*
 * Shows, hides and enables the buttons of a toolbar according to a numbered mode. The constructor
 * looks the buttons up by name once and then enters mode 0; after that SetMode picks a row of a
 * table and adjusts it by two general settings. Button changes go through SetButtonVisible, which
 * passes over a button that was not found or has been deleted since.
 */
#include "screens/exportdialog/fileexporter/FileExporter.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QToolButton>

#include <initializer_list>

namespace {

// Indexed by FileExporter::Button, so the order must match that enum; a name out of place would
// make SetMode act on the wrong button.
const char* const kButtonNames[FileExporter::ButtonCount] = {
    "btnOpen",         "btnSave",       "btnSaveAs",    "btnUpload",        "btnExport",    "btnOptions",
    "btnCloud",        "btnExportToVive", "btnBatch",   "btnExportCommon",  "btnARFactory", "btnImportObj",
    "btnImportFiles",  "btnImportPhotos", "btnLoad3DView", "btnARDebug",
    "btnShareVideo",
};

struct ModeRow
{
    std::initializer_list<FileExporter::Button> visible;
    int keep; // the button left as it was, or -1
};

using B = FileExporter;

// Rows of modes 1..8.
const ModeRow kRows[] = {
    {{B::Open, B::Cloud, B::Load3DView, B::ImportFiles, B::ImportPhotos, B::ImportObj, B::Batch}, -1},
    {{B::Save}, B::ExportCommon},
    {{B::Open, B::Cloud, B::ImportObj}, B::Export},
    {{B::Open, B::Save, B::SaveAs}, B::ImportPhotos},
    {{B::Open, B::Save, B::SaveAs, B::Upload, B::Export, B::Options, B::ExportToVive}, -1},
    {{B::Open, B::Cloud, B::Save, B::SaveAs, B::Upload, B::ExportCommon, B::ShareVideo, B::ARFactory, B::ARDebug}, -1},
    {{B::Open, B::Save, B::SaveAs, B::Upload, B::Export, B::ExportToVive}, -1},
    {{B::Open, B::Save, B::SaveAs, B::Upload, B::ExportToVive}, -1},
};

} // namespace

FileExporter::FileExporter(std::shared_ptr<IVexaToolBar> bar)
    : m_bar(std::move(bar))
{
    if (m_bar) {
        for (int i = 0; i < ButtonCount; ++i)
            m_buttons[i] = m_bar->GetButton(kButtonNames[i]);
    }
    SetMode(0);
}

void FileExporter::SetButtonVisible(Button button, bool visible)
{
    if (m_buttons[button])
        m_buttons[button]->setVisible(visible);
}

void FileExporter::SetMode(int kind)
{
    m_mode = kind;
    const GeneralParams& general = Settings::General();
    // These two are set for any kind, even one outside 0 to 8, and the loop below skips them, so
    // their listing in row 6 has no effect.
    SetButtonVisible(ARDebug, kind == 6 && general.SecretARMode);
    SetButtonVisible(ARFactory, kind == 6);

    if (kind == 0) {
        if (m_bar)
            m_bar->SetVisible(false);
    } else if (kind >= 1 && kind <= 8) {
        if (m_bar)
            m_bar->SetVisible(true);
        const ModeRow& row = kRows[kind - 1];
        for (int i = 0; i < ButtonCount; ++i) {
            const auto button = static_cast<Button>(i);
            if (button == ARDebug || button == ARFactory || i == row.keep)
                continue;
            bool visible = false;
            for (Button listed : row.visible)
                visible = visible || listed == button;
            if (button == ExportToVive)
                visible = visible && general.ViveExport;
            SetButtonVisible(button, visible);
        }
    }

    // Mode 1 lists all three import buttons, and this then leaves only ImportFiles of them. It has
    // to follow the showing of the bar, because isVisible is true only while the parents are
    // visible too.
    if (m_buttons[ImportFiles] && m_buttons[ImportFiles]->isVisible()) {
        SetButtonVisible(ImportObj, false);
        SetButtonVisible(ImportPhotos, false);
    }
}

void FileExporter::SetEnabled(bool enabled)
{
    if (m_bar)
        m_bar->SetEnabled(enabled);
}
