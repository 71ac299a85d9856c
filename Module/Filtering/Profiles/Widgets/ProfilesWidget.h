#pragma once

#include "Module/Filtering/Profiles/PresetEditState.h"
#include "imageprocessing/VexaImgProc/engine/ProcessingTypes.h"

#include <QFrame>
#include <QString>

#include <memory>

class ProfilesWidgetForm;
class QComboBox;

// The main window's preset bar: a combo box of "New...", "Default" and the
// user's presets, and a button that saves the current settings into the
// selected preset. Storing, applying and syncing is ProfileManager's; the
// bar drives it and follows its signals. The preset last chosen is kept in
// the user setting "FiltersProfile". Rows carry no data: names are looked up
// by their text. GUI thread only.
class ProfilesWidget : public QFrame, public IPresetBar
{
    Q_OBJECT
public:
    explicit ProfilesWidget(QWidget* parent = nullptr);
    ~ProfilesWidget() override;

    // The form's texts and rows 0 and 1 in the current language.
    void Retranslate();
    // "Default" (untranslated) is row 1, any other name is found without
    // case; false, nothing changed, when no row has it. Nothing is applied
    // or stored.
    bool SelectProfile(const QString& name) override;
    QComboBox* Combo() const;
    const ProfilesWidgetForm& Form() const { return *m_ui; }

public slots:
    void OnCurrentIndexChanged(int row);
    void OnSaveProfile();
    void UpdateCurrentProfile(VexaImgProc::ProcessingTypes groups = VexaImgProc::ProcessingAll);
    void OnProfileDeleted(QString name);
    void OnDefaultProfileLoaded();
    void OnProfileChanged(QString name);
    // Rows 0, 1 and the manager's names again, row 1 current; nothing is
    // applied or stored.
    void ReloadProfiles();
    // The current row's text (row 1's translated) into "FiltersProfile".
    void StoreCurrentProfile();

private:
    void CreateProfile(const QString& returnTo);
    void SetCurrentRowQuietly(int row);
    void SelectDefaultRow();
    void ApplySelectedDefault();
    void ApplySelectedProfile(const QString& name, unsigned groups);

    std::unique_ptr<ProfilesWidgetForm> m_ui;
};
