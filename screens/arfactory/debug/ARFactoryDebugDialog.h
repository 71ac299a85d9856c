#pragma once

#include "screens/arfactory/debug/ARFactoryDebugForm.h"
#include "screens/arfactory/masks/MaskImporter.h"

#include <QDialog>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace orbsession {
class Photo3DSessionHandler;
}
namespace vimage {
class IImageContainer;
class IImageZipPacker;
} // namespace vimage

Q_DECLARE_METATYPE(MaskImporter::Result)

// A developer tool over the AR data of the current 3D View session: edits
// its AR attributes, imports mask images (PNG files with alpha or a ZIP of
// them) and assigns them to the session, removes its masks, exports the
// photos with their masks as 4-channel PNG entries of a ZIP, checks a
// background-removal account and opens the removal test dialog. Imports
// and exports run on the importer's and the packer's threads and report
// through queued signals; the whole dialog is disabled while one runs.
class ARFactoryDebugDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ARFactoryDebugDialog(QWidget* parent = nullptr);
    // Joins a running import or export before anything else goes.
    ~ARFactoryDebugDialog() override;

    void SetSession(std::shared_ptr<orbsession::Photo3DSessionHandler> session);

    // The buttons' work after their file dialogs; each returns whether a
    // job started, and its outcome shows in the form once the completion
    // signal has been handled.
    bool ImportFromFiles(const QStringList& files);
    bool ImportFromZip(const QString& zipPath);
    bool ExportToZip(const QString& zipPath);

    ARFactoryDebugForm& Form() { return m_form; }
    std::array<int32_t, 4> Boundary() const { return m_boundary; }

signals:
    void SignalProgress(int percent);
    void SignalCompleteImporting(MaskImporter::Result result);
    void SignalCompleteExporting(bool success);

private:
    void UpdateState();
    void RestoreARAttributes();
    void CountSessionMasks();
    void StartImport(std::unique_ptr<MaskImporter> importer);
    // The frames, scratch stream and settings of an import; false when the
    // session or the engine has nothing to import against.
    bool PrepareImport(std::shared_ptr<vimage::IImageArray>& frames, std::shared_ptr<vstreams::IStream>& scratch,
                       MaskImportSettings& settings) const;
    void SetBusy(const QString& status);

    void OnAssignARAttributes();
    void OnRestoreARAttributes();
    void OnRemoveARAttributes();
    void OnRemoveMasks();
    void OnAssignMasksToSession();
    void OnImportPNG();
    void OnImportZip();
    void OnExportPNG();
    void OnFetchInfo();
    void OnRemoveBG();
    void OnProgress(int percent);
    void OnCompleteImporting(const MaskImporter::Result& result);
    void OnCompleteExporting(bool success);

    ARFactoryDebugForm m_form;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::unique_ptr<MaskImporter> m_importer;
    std::unique_ptr<vimage::IImageZipPacker> m_packer;
    std::shared_ptr<vimage::IImageContainer> m_importedMasks;
    uint64_t m_sessionMaskCount = 0;
    uint64_t m_importedMaskCount = 0;
    std::array<int32_t, 4> m_boundary{{0, 0, 0, 0}};
};
