#pragma once

// What the hologram interactor tells its presenter. Every call arrives on
// the worker thread of the job (packer, writer, checker or importer): a
// presenter forwards it to the GUI thread. A percent is the job's fraction
// times 100, truncated.
class IHologramInteractorDelegate
{
public:
    virtual ~IHologramInteractorDelegate() = default;
    virtual void OnExportProgress(int percent) = 0;
    virtual void OnFinishExport(bool ok) = 0;
    virtual void OnImportProgress(int percent) = 0;
    virtual void OnFinishImport(bool ok) = 0;
    // usable: the check found the frames (codes 1 and 2).
    virtual void OnFinishCheckInputFiles(bool usable) = 0;
};
