#pragma once

#include "screens/showmesh/viewvariants/BehaviorSingleView.h"

#include <memory>

class VexaImportedMeshSettings;

// An imported model: one scene in model coordinates, the flip strip under
// it in place of the share row, a one-page share and a tool bar that
// follows the remeshing's processing state. A model without texture is
// shown as a lit surface with the texture button locked.
class BehaviorImportedModelSingleView : public BehaviorSingleView
{
    Q_OBJECT
public:
    BehaviorImportedModelSingleView();
    // The strip goes before the base's parts.
    ~BehaviorImportedModelSingleView() override;

    void CreateView() override;
    void CloseSession() override;
    bool IsSurfaceOnly() override;
    void Retranslate() override;
    void SetControlsEnabled(bool enabled) override;

    VexaImportedMeshSettings* GetSettingsPanel() const { return m_settingsPanel.get(); }

signals:
    void SignalFlipXClicked();
    void SignalFlipYClicked();
    void SignalFlipZClicked();
    void SignalSetVerticalXClicked();
    void SignalSetVerticalZClicked();

protected:
    std::unique_ptr<IVexaView> CreateMeshView(float rotationDegrees) override;
    void CreateShare() override;
    void SetInitialDisplay() override;
    void UpdateOptionsButton() override;
    void ApplyProcessingState() override;

private:
    bool ModelHasTexture() const;

    std::unique_ptr<VexaImportedMeshSettings> m_settingsPanel;
};
