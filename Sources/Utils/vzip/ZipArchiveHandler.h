#pragma once

#include "Sources/Utils/vzip/IZipArchive.h"
#include "Sources/Utils/vzip/ZipEntryStreams.h"
#include "Sources/Utils/vzip/ZipSources.h"

namespace vzip {

// One queued change of an archive.
struct PendingChange
{
    int64_t index = -1;                 // -1: a new entry
    std::string name;
    std::shared_ptr<ZipSourceBase> data; // empty: add a directory / remove
    EntryOptions options;
};

// The worker behind an archive: a libzip handle that is always a read-only
// opening except inside Commit, which reopens the file for writing, applies
// the queue, lets libzip rewrite the file and opens it for reading again.
class ZipArchiveHandler
{
public:
    ZipArchiveHandler() = default;
    ~ZipArchiveHandler();
    ZipArchiveHandler(const ZipArchiveHandler&) = delete;
    ZipArchiveHandler& operator=(const ZipArchiveHandler&) = delete;

    bool Open(const std::string& path);
    bool OpenWithMagic(const std::string& path, const ZipSourceLayered::Magic& magic);
    bool OpenStream(std::shared_ptr<vstreams::IStream> stream);

    bool AddEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream, const EntryOptions& options);
    bool ReplaceEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream, const EntryOptions& options);
    bool ExtractEntry(const std::string& name, const std::string& password, std::shared_ptr<vstreams::IStream> output);
    std::shared_ptr<ZipEntryReadStreamImp> OpenEntryFile(const std::string& name, const std::string& password);
    bool Commit(const std::function<void(double)>& progress);
    int64_t EntryCount();
    std::string EntryName(int64_t index);
    std::vector<std::string> EntryNames();

    void AddObserver(const std::shared_ptr<IZipEntryObserver>& observer);
    void RemoveObserver(const IZipEntryObserver* observer);

private:
    bool OpenFile(const std::string& path, const ZipSourceLayered::Magic& magic);
    bool OpenFromSource(int flags);
    bool CloseArchive(bool wrote);
    bool ReopenForReading();
    bool ApplyChange(PendingChange& change);
    bool CheckOptions(const EntryOptions& options) const;
    void NotifyClosing();
    void NotifyReopened();
    static void ProgressCallback(zip_t* archive, double fraction, void* self);

    zip_t* m_zip = nullptr;
    std::shared_ptr<ZipSourceBase> m_source;
    std::vector<PendingChange> m_pending;
    std::string m_path;
    std::vector<std::weak_ptr<IZipEntryObserver>> m_observers;
    std::function<void(double)> m_progress;
    bool m_removeIfEmpty = false;
};

} // namespace vzip
