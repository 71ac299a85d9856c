/*
 * Builds one tickable row per preset from ProfileManager and deletes the ticked ones after a
 * confirmation. The constructor reads the names and group masks once and stores the rows in m_rows
 * in display order; column alignment, separators and deletion then work from that vector, not from
 * the manager. A row's StateChanged signal leads to SetSpacersVisibility. A deletion takes rows
 * out of the layout and m_rows together, then hands their names to the manager.
 */
#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"

#include "GUI/ui/profiles/ProfilesManagementForm.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/PresetGroups.h"
#include "Module/Filtering/Profiles/Widgets/ProfileManagerItem.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesModel.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/browser/items/VexaTableView.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/style/StyleAppliers.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

using namespace presetgroups;

VexaProfilesManagement::VexaProfilesManagement(QWidget* parent)
    : IVexaDialogWidget(parent, Qt::Tool)
    , m_ui(new ProfilesManagementForm)
    , m_model(new ProfilesModel(nullptr))
    , m_tableView(new VexaTableView(nullptr))
{
    m_ui->setupUi(this);
    SetContent(this);
    const QString title = TranslatorMessage::Tr(QStringLiteral("Preset manager"));
    setWindowTitle(title);
    m_ui->lblTitle->setText(title);
    m_ui->lblDescription->hide();

    ApplyWhitePanelStyle(m_ui->scrollAreaWidgetContents);
    ApplyWhitePanelStyle(m_ui->frMain);
    ApplyLargeFont(m_ui->lblTitle);
    ApplySmallFontSize(m_ui->lblBtnDescription, QColor(120, 120, 120));
    ApplyButtonStyle(m_ui->btnDelete, ButtonStyleBlack);
    ApplyButtonStyle(m_ui->btnCancel, ButtonStyleDarkGrey);
    ApplyLightPanelStyle(m_ui->frButtons);
    SetPreferredSize(QSize(580, 680));

    ProfileManager& manager = ProfileManager::Instance();
    const QStringList names = manager.GetProfileNames();
    for (const QString& name : names) {
        // The groups come as a bit mask and each flag below tests its own part of it, so a preset
        // can show none, one or several.
        const unsigned groups = manager.GetProfileParams(name);
        auto* row = new ProfileManagerItem((groups & kCropTest) != 0, (groups & kColorTest) != 0,
                                           (groups & kPaintbrushTest) != 0, name, this);
        connect(row, &ProfileManagerItem::StateChanged, this, &VexaProfilesManagement::SetSpacersVisibility);
        m_rows.push_back(row);
        m_ui->vlItems->addWidget(row);
        // The last separator stays out of the layout because no row follows it. The test compares
        // names, so it relies on them being distinct.
        if (name != names.last())
            m_ui->vlItems->addWidget(row->Spacer());
    }
    m_ui->vlItems->addStretch(1);
    AlignColumns();

    m_ui->lblimage->setPixmap(LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/windowIcons/presets.svg"), QSize()));
    m_ui->lblBtnIcon->setPixmap(LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/common/info.svg"), QSize()));

    connect(m_ui->btnCancel, &QPushButton::clicked, this, &VexaProfilesManagement::OnClickCancel);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &VexaProfilesManagement::OnClickDelete);
}

// Defaulted here because the unique_ptr members need complete types to delete, and the header only
// forward-declares them.
VexaProfilesManagement::~VexaProfilesManagement() = default;

void VexaProfilesManagement::AlignColumns()
{
    if (m_rows.empty())
        return;
    int cropWidth = 0;
    int colorWidth = 0;
    // Two passes, as the widest label is known only after every row is measured: crop labels 40
    // and 55 wide both become 55.
    for (ProfileManagerItem* row : m_rows) {
        cropWidth = std::max(cropWidth, row->CropLabelWidth());
        colorWidth = std::max(colorWidth, row->ColorLabelWidth());
    }
    for (ProfileManagerItem* row : m_rows) {
        row->SetCropLabelWidth(cropWidth);
        row->SetColorLabelWidth(colorWidth);
    }
}

void VexaProfilesManagement::SetSpacersVisibility()
{
    if (m_rows.empty())
        return;
    // A middle row is visited first as lower, then as upper, and the second visit decides its
    // state. Row i thus depends on rows i and i + 1: both ticked give 0, one gives 1, none gives
    // 2. With rows A, B, C and only B ticked, A and B end at 1.
    for (size_t i = 0; i + 1 < m_rows.size(); ++i) {
        ProfileManagerItem* upper = m_rows[i];
        ProfileManagerItem* lower = m_rows[i + 1];
        const bool u = upper->IsChecked();
        const bool l = lower->IsChecked();
        if (u && l) {
            upper->SetSpacerState(0);
            lower->SetSpacerState(0);
        } else if (u) {
            upper->SetSpacerState(1);
            lower->SetSpacerState(2);
        } else if (l) {
            upper->SetSpacerState(1);
            lower->SetSpacerState(1);
        } else {
            upper->SetSpacerState(2);
            lower->SetSpacerState(2);
        }
    }
    // After a deletion the new last row may be one whose separator was in the layout, so it is
    // hidden here.
    m_rows.back()->SetSpacerVisible(false);
}

void VexaProfilesManagement::OnClickDelete()
{
    // The names are collected first because the rows that supply them are deleted before the
    // manager is called.
    QStringList names;
    for (ProfileManagerItem* row : m_rows)
        if (row->IsChecked())
            names << row->Name();
    if (names.isEmpty()) {
        VexaMessageBox box(QStringLiteral("#PleaseSelectProfile"), nullptr);
        ExecMessageBox(&box);
        return;
    }
    VexaMessageBoxYesNo question(
        names.size() == 1 ? QStringLiteral("#DeleteProfileQuestion") : QStringLiteral("#DeleteProfilesQuestion"),
        nullptr);
    if (!ExecMessageBoxAccepted(&question))
        return;

    for (auto it = m_rows.begin(); it != m_rows.end();) {
        ProfileManagerItem* row = *it;
        if (!row->IsChecked()) {
            ++it;
            continue;
        }
        // The row leaves the layout and the vector before it is deleted, so neither keeps a
        // dangling pointer. erase gives the next position, which is why this branch does not
        // advance the iterator.
        m_ui->vlItems->removeWidget(row);
        if (row->Spacer())
            m_ui->vlItems->removeWidget(row->Spacer());
        it = m_rows.erase(it);
        delete row;
    }
    m_ui->vlItems->addStretch(1);
    AlignColumns();
    m_ui->btnDelete->setEnabled(!m_rows.empty());
    m_ui->vlItems->update();
    SetSpacersVisibility();

    ProfileManager::Instance().DeleteProfiles(names);
}

void VexaProfilesManagement::OnClickCancel()
{
    // Only closes the dialog; presets already removed by OnClickDelete are not brought back.
    reject();
}
