#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class TemporaryStorage;

// The settings screen as far as the studio has it so far: the data folders
// (the data-folders dialog, which remakes the temporary folder in the
// start-up storage after a change), the preset manager and Close. Run
// modally with exec.
class VexaSettings : public QDialog
{
    Q_OBJECT
public:
    VexaSettings(QWidget* parent, std::shared_ptr<TemporaryStorage> storage);
    ~VexaSettings() override;

    QPushButton* DataFoldersButton() const { return m_dataFolders; }
    QPushButton* PresetManagerButton() const { return m_presetManager; }
    QPushButton* CloseButton() const { return m_close; }

private:
    void OpenDataFolders();
    void OpenPresetManager();

    std::shared_ptr<TemporaryStorage> m_storage;
    QPushButton* m_dataFolders;
    QPushButton* m_presetManager;
    QPushButton* m_close;
};
