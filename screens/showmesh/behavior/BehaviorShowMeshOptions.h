#pragma once

#include "screens/exportdialog/optionsdialog/ExportOptionsControlStates.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshDataProcessing.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshOptions.h"

#include <memory>

class BehaviorShowMeshImpl;
class VexaExportOptionsDialog;

// The Options button: asks the data-processing part for the options, shows
// them in the options dialog and applies them when it is accepted.
class BehaviorShowMeshOptionsImpl : public IBehaviorShowMeshOptions
{
    Q_OBJECT
public:
    void SetOwner(IBehaviorShowMesh* owner) override;
    void ShowOptions() override;
    virtual std::unique_ptr<ExportOptionsControlStates> CreateDialogLayout() = 0;
    virtual void ConfigureDialog(VexaExportOptionsDialog* dialog);

public slots:
    virtual void OptionsAreReadySlot(std::shared_ptr<ExportOptions> options);

protected:
    BehaviorShowMeshImpl* m_owner = nullptr;
};

// Mesh detail without its lowest level, pedestal, texture alignment and
// denoising, the vertex budget.
class BehaviorScanOptions : public BehaviorShowMeshOptionsImpl
{
    Q_OBJECT
public:
    std::unique_ptr<ExportOptionsControlStates> CreateDialogLayout() override;
};

// The scan layout with the turntable cut button, which reaches the turntable
// scan processing.
class BehaviorTurntableScanOptions : public BehaviorScanOptions
{
    Q_OBJECT
public:
    std::unique_ptr<ExportOptionsControlStates> CreateDialogLayout() override;
    void ConfigureDialog(VexaExportOptionsDialog* dialog) override;
};

// The vertex budget alone, in remeshing mode.
class BehaviorImportOptions : public BehaviorShowMeshOptionsImpl
{
    Q_OBJECT
public:
    std::unique_ptr<ExportOptionsControlStates> CreateDialogLayout() override;
};

// The Export Model button: format and texture size, then the cloud export.
class BehaviorShowMeshExportImpl : public IBehaviorShowMeshExport
{
    Q_OBJECT
public:
    void SetOwner(IBehaviorShowMesh* owner) override;
    void ExportModel() override;
    QString GetExportPath() override { return m_exportPath; }
    void SetExportPath(const QString& path) override { m_exportPath = path; }
    int GetExportFormat() override { return m_format; }

    // Texture size disabled (entry 19 at 2) for a result without texture.
    static std::unique_ptr<ExportOptionsControlStates> CreateDialogLayout(bool hasTexture);

public slots:
    void OptionsAreReadySlot(std::shared_ptr<ExportOptions> options);

private:
    BehaviorShowMeshImpl* m_owner = nullptr;
    int m_format = ExportOptions::kObj;
    QString m_exportPath;
};
