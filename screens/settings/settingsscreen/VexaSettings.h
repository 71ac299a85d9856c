#pragma once

#include "GUI/ui/settings/SettingsForm.h"
#include "Sources/Utils/Languages/Edition.h"
#include "widgets/dialogs/IVexaDialogScrollArea.h"

#include <QList>
#include <QStringList>

#include <memory>

class TemporaryStorage;
class VersionChecker;
class VexaSettingsItem;

// The modal "Help & Options" screen: one row per setting or service, each
// opening a dialog, a page, a PDF or a mail, or clearing lock files; the
// version, the website, "Check updates" and "Close". Which rows show, the
// language chooser and the preferred size follow the edition; the rows are
// decided once, when the screen is built.
class VexaSettings : public IVexaDialogScrollArea
{
    Q_OBJECT
public:
    VexaSettings(QWidget* parent, std::shared_ptr<TemporaryStorage> storage,
                 bool regionalEdition = IsRegionalEdition());
    ~VexaSettings() override;

    const SettingsForm& Form() const { return m_ui; }
    const QList<VexaSettingsItem*>& Rows() const { return m_rows; }
    // The row of the kind; null when the screen does not show it.
    VexaSettingsItem* Row(int kind) const;
    // The checker behind "Check updates"; its list address can be pointed
    // elsewhere (a test's local server).
    VersionChecker* UpdateChecker() const { return m_versionChecker; }

    // Every "*.lock" file below the folder, subfolders included; links are
    // not followed, so a folder cycle cannot make the search endless.
    static QStringList FindLockFiles(const QString& folder);

    // The screen keeps its form's title; the row columns are aligned instead.
    void SetDefaultTitle() override { RefreshRowColumns(); }
    void ApplyStyle() override;

public slots:
    void AccountDetailsAction();
    void DataFoldersAction();
    void ChangePasswordAction();
    void PresetManagerAction();
    void ProxySettingsAction();
    void ManualAction();
    void AcknowledgementsAction();
    void PersonalDataAction();
    void LockedFilesAction();
    void ProductioTrackingAction();
    void RemoveAccountAction();
    void OnCheckUpdates();
    void OnLanguageChanged(int index);

    // Fits the scrolled rows as other dialogs do, and keeps the buttons'
    // row under them in sight.
    void FitToScreen() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildRows();
    void AddRow(int kind, void (VexaSettings::*slot)());
    void ClearRows();
    void UpdateLinkLabel();
    void UpdateVersionText();
    void ResetRowColumns();
    void AlignRowColumns();
    void RefreshRowColumns();
    QList<QList<QWidget*>> RowColumns() const;
    bool SignedIn();

    SettingsForm m_ui;
    VersionChecker* m_versionChecker = nullptr;
    QList<VexaSettingsItem*> m_rows;
    std::shared_ptr<TemporaryStorage> m_storage;
    const bool m_regional;
};
