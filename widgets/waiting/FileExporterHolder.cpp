#include "widgets/waiting/FileExporterHolder.h"

namespace {

std::unique_ptr<IFileExporter>& Holder()
{
    // Never destroyed: an exporter left at exit is not deleted after the
    // application (and its widgets) have gone.
    static std::unique_ptr<IFileExporter>* const holder = new std::unique_ptr<IFileExporter>;
    return *holder;
}

} // namespace

void CreateFileExporter(std::unique_ptr<IFileExporter> exporter)
{
    DestroyFileExporter();
    Holder() = std::move(exporter);
}

void DestroyFileExporter()
{
    std::unique_ptr<IFileExporter> exporter = std::move(Holder());
    exporter.reset();
}

void SetFileExporterMode(int kind)
{
    if (IFileExporter* exporter = Holder().get())
        exporter->SetMode(kind);
}

void SetFileExporterEnabled(bool enabled)
{
    if (IFileExporter* exporter = Holder().get())
        exporter->SetEnabled(enabled);
}

IFileExporter* GetFileExporter()
{
    return Holder().get();
}
