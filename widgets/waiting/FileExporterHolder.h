#pragma once

#include <memory>

// The main window's bar of save, export, import and upload buttons, as the
// modes see it: each mode picks the kind of bar it needs (0 hides the bar,
// 1..8 the modes' button sets) when it opens, and 0 when it closes. The
// main window builds the real bar and hands it over here.
class IFileExporter
{
public:
    virtual ~IFileExporter() = default;
    // Stores the kind and shows or hides the buttons of its set.
    virtual void SetMode(int kind) = 0;
    // Enables or disables the whole bar.
    virtual void SetEnabled(bool enabled) = 0;
};

// GUI thread. Keeps the exporter, deleting one kept before.
void CreateFileExporter(std::unique_ptr<IFileExporter> exporter);
// GUI thread. Empties the holder first, then deletes the exporter, so the
// exporter's own clean-up finds the holder empty.
void DestroyFileExporter();
// GUI thread. Does nothing while no exporter is kept.
void SetFileExporterMode(int kind);
// GUI thread. Does nothing while no exporter is kept.
void SetFileExporterEnabled(bool enabled);
// The exporter kept, or null.
IFileExporter* GetFileExporter();
