#pragma once

#include "screens/batch/filessort/FileLists.h"

#include <cstdint>
#include <memory>

class AsyncJobRunner;
class IAsyncJobListener;
class ISessionHandler;
class TemporaryStorage;

namespace vimage {
class IAlphaImportWrapper;
}
namespace vimport {
class IImageProcessor;
}
namespace vstreams {
class ITempFolder;
}

// Prepares and starts the import of a photo series into the
// image-processing engine and builds the photo session around the imported
// frames. Prepare and Start on the GUI thread; BuildSession on the import's
// worker thread, from the listener's finish call.
class ImportPhotosInteractor
{
public:
    explicit ImportPhotosInteractor(std::shared_ptr<TemporaryStorage> storage);
    ~ImportPhotosInteractor();
    ImportPhotosInteractor(const ImportPhotosInteractor&) = delete;
    ImportPhotosInteractor& operator=(const ImportPhotosInteractor&) = delete;

    // The photos are composed over the colour (red, green, blue, alpha
    // bytes, red lowest) and their alpha masks kept for the session.
    void PrepareAlphaImport(std::uint32_t colour);
    void PrepareDefaultImport();
    // Resets the engine, then imports the photos on the importer's thread.
    void Start(const FileList& photos);
    // Whether the photo has an alpha channel; failed when it cannot be read.
    bool FirstPhotoHasAlpha(const QString& path, bool& failed);
    // A new photo session over the engine's frames (with the masks and the
    // background colour of an alpha import); clears what was prepared.
    std::shared_ptr<ISessionHandler> BuildSession();
    void SetDelegate(std::weak_ptr<IAsyncJobListener> delegate);
    // Waits for a running import to end. The owner calls it before it lets
    // go of what the import's listener reaches.
    void WaitForImport();

private:
    std::shared_ptr<vstreams::ITempFolder> TempFolder();

    std::shared_ptr<TemporaryStorage> m_storage;
    std::unique_ptr<AsyncJobRunner> m_importer;
    std::shared_ptr<vimage::IAlphaImportWrapper> m_alphaWrapper;
    std::uint32_t m_colour;
    std::shared_ptr<vimport::IImageProcessor> m_processor;
    // Taken on the GUI thread, where the storage lives, for the sub-folder
    // of the session that the worker thread builds.
    std::shared_ptr<vstreams::ITempFolder> m_sessionFolder;
    std::weak_ptr<IAsyncJobListener> m_delegate;
};
