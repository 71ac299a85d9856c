#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>
#include <vector>

class ProfileManagerItem;
class ProfilesManagementForm;
class ProfilesModel;
class VexaTableView;

// The "Preset manager" dialog: one row per preset with the groups it
// carries; ticked rows are deleted through ProfileManager. The rows show the
// presets as they were when the dialog was made. Run modally with exec.
class VexaProfilesManagement : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaProfilesManagement(QWidget* parent = nullptr);
    ~VexaProfilesManagement() override;

    const std::vector<ProfileManagerItem*>& Rows() const { return m_rows; }
    const ProfilesManagementForm& Form() const { return *m_ui; }

public slots:
    void OnClickDelete();
    void OnClickCancel();
    // The separator under each row takes the shade of a ticked neighbour;
    // the last row shows none.
    void SetSpacersVisibility();

private:
    void AlignColumns();

    std::unique_ptr<ProfilesManagementForm> m_ui;
    std::vector<ProfileManagerItem*> m_rows;
    std::unique_ptr<ProfilesModel> m_model;
    std::unique_ptr<VexaTableView> m_tableView;
};
