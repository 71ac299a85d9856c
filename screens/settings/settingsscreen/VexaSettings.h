#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class TemporaryStorage;

// The settings screen as far as the studio has it so far: the account
// details and the password of the signed-in account (each after the sign-in
// gate), the data folders (the data-folders dialog, which remakes the
// temporary folder in the start-up storage after a change), the preset
// manager and Close. Run modally with exec.
class VexaSettings : public QDialog
{
    Q_OBJECT
public:
    VexaSettings(QWidget* parent, std::shared_ptr<TemporaryStorage> storage);
    ~VexaSettings() override;

    QPushButton* AccountDetailsButton() const { return m_accountDetails; }
    QPushButton* ChangePasswordButton() const { return m_changePassword; }
    QPushButton* DataFoldersButton() const { return m_dataFolders; }
    QPushButton* PresetManagerButton() const { return m_presetManager; }
    QPushButton* CloseButton() const { return m_close; }

private:
    void OpenAccountDetails();
    void OpenChangePassword();
    void OpenDataFolders();
    void OpenPresetManager();

    std::shared_ptr<TemporaryStorage> m_storage;
    QPushButton* m_accountDetails;
    QPushButton* m_changePassword;
    QPushButton* m_dataFolders;
    QPushButton* m_presetManager;
    QPushButton* m_close;
};
