#pragma once

#include "GUI/ui/showmesh/ImportedMeshSettingsForm.h"

#include <QFrame>

// The white strip under an imported model's 3D view with the flip and
// set-vertical buttons. It only turns each click into its own signal; the
// imported-model view places it and the imported-model processing changes
// the mesh. GUI thread only.
class VexaImportedMeshSettings : public QFrame
{
    Q_OBJECT
public:
    explicit VexaImportedMeshSettings(QWidget* parent = nullptr);
    ~VexaImportedMeshSettings() override;

    // The five buttons together; the strip itself stays.
    void SetButtonsVisible(bool visible);
    void Retranslate();

    const ImportedMeshSettingsForm& Form() const { return m_ui; }

signals:
    void SignalFlipXClicked();
    void SignalFlipYClicked();
    void SignalFlipZClicked();
    void SignalSetVerticalXClicked();
    void SignalSetVerticalZClicked();

private:
    ImportedMeshSettingsForm m_ui;
};
