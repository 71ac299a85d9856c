/*
 * Connects the preset combo box to ProfileManager in both directions. A row picked by the user
 * reaches OnCurrentIndexChanged, which opens the creation dialogs for row 0 or applies the preset,
 * refreshes the preview and stores the choice. Changes coming from the manager, and the bar's own
 * corrections, move the row with the combo's signals blocked, so they do not apply a preset again.
 * Rows 0 and 1 are fixed and the presets follow, an order the slots and lookups rely on.
 */
#include "Module/Filtering/Profiles/Widgets/ProfilesWidget.h"

#include "GUI/ui/profiles/ProfilesWidgetForm.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"
#include "Module/Filtering/Profiles/Widgets/PresetGroups.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "screens/naming/PresetNameView.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

constexpr int kNewRow = 0;
constexpr int kDefaultRow = 1;

const QString kFiltersProfileKey = QStringLiteral("FiltersProfile");

// Does nothing while there is no engine or it has no preview renderer yet.
void RefreshPreview()
{
    auto engine = VexaImgProc::GetImgProcLib();
    if (engine && engine->GetPreviewRenderer())
        engine->GetPreviewRenderer()->Refresh();
}

} // namespace

ProfilesWidget::ProfilesWidget(QWidget* parent)
    : QFrame(parent)
    , m_ui(new ProfilesWidgetForm)
{
    // Creates the child widgets, so it has to come before the connections that use them.
    m_ui->setupUi(this);
    ProfileManager& manager = ProfileManager::Instance();
    connect(m_ui->btnSave, &QPushButton::clicked, this, &ProfilesWidget::OnSaveProfile);
    connect(&manager, &ProfileManager::SignalProfileDeleted, this, &ProfilesWidget::OnProfileDeleted);
    connect(&manager, &ProfileManager::SignalDefaultProfileLoaded, this, &ProfilesWidget::OnDefaultProfileLoaded);
    connect(&manager, &ProfileManager::SignalProfileChanged, this, &ProfilesWidget::OnProfileChanged);
    connect(m_ui->cmbProfiles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ProfilesWidget::OnCurrentIndexChanged);
    connect(&manager, &ProfileManager::SignalProfilesReloaded, this, &ProfilesWidget::ReloadProfiles);
    ReloadProfiles();
    ApplyIconSizeStyle(this);
    m_ui->btnSave->setIcon(LoadSvgIcon(QStringLiteral(":/Revidovuz/icons/grey/common/save.svg"), 0.5f, QSize()));
    // The stretches alone would squeeze the button to a sliver in a narrow
    // bar, its icon cut off.
    m_ui->btnSave->setMinimumSize(m_ui->btnSave->sizeHint());
}

ProfilesWidget::~ProfilesWidget() = default;

QComboBox* ProfilesWidget::Combo() const
{
    return m_ui->cmbProfiles;
}

void ProfilesWidget::Retranslate()
{
    m_ui->retranslateUi(this);
    QComboBox* combo = m_ui->cmbProfiles;
    // Listeners to the combo box are not told of the new texts, as the selected preset stays the
    // same.
    const QSignalBlocker blocker(combo);
    if (combo->count() > kNewRow)
        combo->setItemText(kNewRow, QCoreApplication::translate("profileswidget", "New..."));
    if (combo->count() > kDefaultRow)
        combo->setItemText(kDefaultRow, QCoreApplication::translate("profileswidget", "Default"));
}

bool ProfilesWidget::SelectProfile(const QString& name)
{
    // "Default" goes straight to its row because the text shown there is translated.
    // MatchFixedString ignores case, so "portrait" finds "Portrait".
    const int row = name == QLatin1String("Default") ? kDefaultRow
                                                     : m_ui->cmbProfiles->findText(name, Qt::MatchFixedString);
    if (row < 0)
        return false;
    SetCurrentRowQuietly(row);
    return true;
}

void ProfilesWidget::ReloadProfiles()
{
    QComboBox* combo = m_ui->cmbProfiles;
    // Needed for more than speed: the first item added to an empty combo box becomes current, and
    // that signal for row 0 would open the dialogs for a new preset.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(QCoreApplication::translate("profileswidget", "New..."));
    combo->addItem(QCoreApplication::translate("profileswidget", "Default"));
    combo->addItems(ProfileManager::Instance().GetProfileNames());
    combo->setCurrentIndex(kDefaultRow);
}

void ProfilesWidget::StoreCurrentProfile()
{
    UserSettings::Instance()->SetValue(kFiltersProfileKey, m_ui->cmbProfiles->currentText());
}

// Reached when the row changes with signals unblocked. An emptied combo box reports -1, which
// matches no branch.
void ProfilesWidget::OnCurrentIndexChanged(int row)
{
    if (row == kNewRow)
        CreateProfile(QString());
    else if (row == kDefaultRow)
        ApplySelectedDefault();
    else if (row > kDefaultRow)
        ApplySelectedProfile(m_ui->cmbProfiles->itemText(row), presetgroups::kAll);
}

// Applies the selected preset again, limited to the given groups. The default preset ignores the
// groups, and "New..." does nothing.
void ProfilesWidget::UpdateCurrentProfile(VexaImgProc::ProcessingTypes groups)
{
    const int row = m_ui->cmbProfiles->currentIndex();
    if (row == kDefaultRow)
        ApplySelectedDefault();
    else if (row > kDefaultRow)
        ApplySelectedProfile(m_ui->cmbProfiles->currentText(), groups);
}

void ProfilesWidget::ApplySelectedDefault()
{
    // Settings first, preview second, so that the refresh follows the change. The same order holds
    // in ApplySelectedProfile.
    ProfileManager::Instance().ApplyDefaultProfile(false);
    RefreshPreview();
    StoreCurrentProfile();
}

void ProfilesWidget::ApplySelectedProfile(const QString& name, unsigned groups)
{
    ProfileManager::Instance().ApplyProfile(name, groups);
    RefreshPreview();
    StoreCurrentProfile();
}

// Runs the dialogs for a new preset while the combo box stands on "New...", so each way out must
// move it to a real row. Success selects the saved preset; cancelling the name or choosing no
// groups falls through to the end, which restores the earlier row. A refused name or a declined
// overwrite starts again with a nested call, which finishes the job, so the outer call returns at
// once.
void ProfilesWidget::CreateProfile(const QString& returnTo)
{
    ProfileManager& manager = ProfileManager::Instance();
    QComboBox* combo = m_ui->cmbProfiles;
    // The combo box has already left the earlier row, so that preset's name is read from the
    // setting. A nested call receives it as returnTo.
    const QString previous =
        !returnTo.isEmpty() ? returnTo : UserSettings::Instance()->GetString(kFiltersProfileKey, QString());
    const auto [name, ok] = AskPresetName(QString());
    if (ok) {
        // The search ignores case, so "portrait" counts as the existing "Portrait" and leads to
        // the overwrite question instead of a near-duplicate.
        const int existing = combo->findText(name, Qt::MatchFixedString);
        // The manager refuses the default preset's names and the file's change
        // mark, and "New..." is no preset: asking again beats a save that
        // could not happen.
        if (IsDefaultPresetName(name) || name == QLatin1String("WasChanged") || existing == kNewRow
            || existing == kDefaultRow) {
            VexaMessageBox box(QStringLiteral("#WrongProfileName"), nullptr);
            ExecMessageBox(&box);
            CreateProfile(previous);
            return;
        }
        if (existing < 0) {
            ChoosePresetParams params;
            const unsigned groups = params.RunSave(presetgroups::kAll);
            // 0 means the user cancelled: nothing is saved, and the earlier row is restored below.
            if (groups != 0) {
                manager.SaveProfile(name, groups);
                {
                    const QSignalBlocker blocker(combo);
                    combo->addItem(name);
                }
                // The new preset is the last row: with three presets before it, the count is now 6
                // and its row is 5.
                SetCurrentRowQuietly(combo->count() - 1);
                StoreCurrentProfile();
                // Comes after the row is added and selected, because OnProfileChanged finds
                // presets by their row text.
                manager.EmitProfileChanged(name);
                return;
            }
        } else {
            VexaMessageBoxYesNo question(QStringLiteral("#ProfileExist"), nullptr);
            if (!ExecMessageBoxAccepted(&question)) {
                CreateProfile(previous);
                return;
            }
            // The row's own spelling: saving the typed one beside it would
            // make a second preset instead of the overwrite agreed to.
            const QString existingName = combo->itemText(existing);
            ChoosePresetParams params;
            // The boxes start with the groups the preset already carries, not with all of them as
            // for a new one.
            const unsigned groups = params.RunSave(manager.GetProfileParams(existingName));
            if (groups != 0) {
                manager.SaveProfile(existingName, groups);
                SetCurrentRowQuietly(existing);
                StoreCurrentProfile();
                return;
            }
        }
    }
    const int back = combo->findText(previous, Qt::MatchCaseSensitive);
    // An earlier name that no row holds, such as a deleted preset or "Default" stored in another
    // language, falls back to the default row. Nothing is applied here, as the settings never left
    // the earlier preset.
    SetCurrentRowQuietly(back >= 0 ? back : kDefaultRow);
}

// Overwrites the selected preset under its own name; neither the row nor the stored choice
// changes. The two fixed rows are turned away with a message, since they are not the user's
// presets.
void ProfilesWidget::OnSaveProfile()
{
    const int row = m_ui->cmbProfiles->currentIndex();
    if (row == kNewRow || row == kDefaultRow) {
        VexaMessageBox box(QString(), QStringLiteral("#CanSaveOnlyOwnProfile"), nullptr);
        ExecMessageBox(&box);
        return;
    }
    ProfileManager& manager = ProfileManager::Instance();
    ChoosePresetParams params;
    const unsigned groups = params.RunSave(manager.GetCurrentProfileParams());
    if (groups == 0)
        return;
    const QString name = m_ui->cmbProfiles->currentText();
    manager.SaveProfile(name, groups);
    LogHub::Log(QStringLiteral("Profile \"%1\" saved").arg(name), false);
}

void ProfilesWidget::OnProfileDeleted(QString name)
{
    QComboBox* combo = m_ui->cmbProfiles;
    const int row = combo->findText(name, Qt::MatchCaseSensitive);
    {
        // Removing the current row makes the combo box choose another one. Unblocked, that signal
        // would apply a neighbouring preset the user never picked.
        const QSignalBlocker blocker(combo);
        if (row >= 0)
            combo->removeItem(row);
    }
    SetCurrentRowQuietly(kDefaultRow);
    show();
    activateWindow();
    raise();
}

void ProfilesWidget::OnDefaultProfileLoaded()
{
    SetCurrentRowQuietly(kDefaultRow);
    StoreCurrentProfile();
}

// Only follows a change and does not apply the preset. If no row has the name, the row stays and
// its text is stored.
void ProfilesWidget::OnProfileChanged(QString name)
{
    const int row = m_ui->cmbProfiles->findText(name, Qt::MatchCaseSensitive);
    if (row >= 0)
        SetCurrentRowQuietly(row);
    StoreCurrentProfile();
}

// Moves the selection for display only. Unblocked, the change would reach OnCurrentIndexChanged
// and apply the preset, or open the dialogs for row 0.
void ProfilesWidget::SetCurrentRowQuietly(int row)
{
    const QSignalBlocker blocker(m_ui->cmbProfiles);
    m_ui->cmbProfiles->setCurrentIndex(row);
}
