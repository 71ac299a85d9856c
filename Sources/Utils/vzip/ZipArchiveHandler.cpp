/*
 * Reads and rewrites a ZIP archive through libzip. The handle in m_zip is normally a read-only
 * opening, and AddEntry and ReplaceEntry only check their input and queue it in m_pending. Commit
 * closes that handle, reopens the same source for writing, applies the queue in order, closes
 * again, which is when libzip writes the file, and returns to a read-only opening. Observers are
 * told before the old handle goes and once the new one is there. A commit that fails midway also
 * empties the queue, so its changes have to be queued again.
 */
#include "Sources/Utils/vzip/ZipArchiveHandler.h"

#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/StreamUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace vzip {

namespace {

constexpr int kArchiveFileMode = vstreams::OpenMode::Read | vstreams::OpenMode::Write | vstreams::OpenMode::Append;

bool CreateEmptyFile(const std::string& path)
{
    return vstreams::OpenFileStream(path, kArchiveFileMode) != nullptr;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool SyncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// libzip's rename makes the new file visible; fsync makes sure its bytes
// are on the disk before a commit reports success, and syncing the folder
// makes sure the rename itself survives a power cut.
bool SyncFile(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "/a/b.zip" syncs /a, "/b.zip" syncs the root, and a bare "b.zip" syncs the current
    // directory.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    return SyncPath(path, 0) && SyncPath(folder, O_DIRECTORY);
}

// Entries libzip 1.7.3 mishandles are refused before it opens them: a
// stored entry whose compressed size differs from its size (seeking in it
// crashes inside libzip) and an encryption libzip does not know, such as
// the one the "strong encryption" flag announces (each failed open leaks).
bool IsOpenableEntry(const zip_stat_t& stat)
{
    const zip_uint64_t sizes = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    // Only fields flagged in stat.valid were filled in, so an entry lacking one of them cannot be
    // judged and is refused.
    if ((stat.valid & sizes) != sizes)
        return false;
    switch (stat.encryption_method) {
    case ZIP_EM_NONE:
        // Sizes are compared for unencrypted entries only: encryption adds its own bytes, so a
        // stored encrypted entry is larger than its content.
        return stat.comp_method != ZIP_CM_STORE || stat.comp_size == stat.size;
    case ZIP_EM_TRAD_PKWARE:
    case ZIP_EM_AES_128:
    case ZIP_EM_AES_192:
    case ZIP_EM_AES_256:
        return true;
    default:
        return false;
    }
}

} // namespace

// The handle goes first because libzip may still use the sources until then; the queue and
// m_source follow. The file is removed only if this object created it and it is still 0 bytes
// long.
ZipArchiveHandler::~ZipArchiveHandler()
{
    if (m_zip) {
        // A read-only opening writes nothing; queued changes are dropped.
        zip_discard(m_zip);
        m_zip = nullptr;
    }
    m_pending.clear();
    m_source.reset();
    if (m_removeIfEmpty && vstreams::FileExists(m_path) && vstreams::FileSize(m_path) == 0)
        vstreams::RemoveFile(m_path);
}

bool ZipArchiveHandler::Open(const std::string& path)
{
    return OpenFile(path, ZipSourceLayered::kZipSignature);
}

bool ZipArchiveHandler::OpenWithMagic(const std::string& path, const ZipSourceLayered::Magic& magic)
{
    return OpenFile(path, magic);
}

bool ZipArchiveHandler::OpenFile(const std::string& path, const ZipSourceLayered::Magic& magic)
{
    m_path = path;
    if (!vstreams::FileExists(path)) {
        if (!CreateEmptyFile(path))
            return false;
        m_removeIfEmpty = true;
    }
    m_source = ZipSourceLayered::Make(path, magic);
    if (!m_source)
        return false;
    return OpenFromSource(ZIP_RDONLY);
}

// m_path is not set here; Commit takes an empty path as the sign of an archive it cannot write.
bool ZipArchiveHandler::OpenStream(std::shared_ptr<vstreams::IStream> stream)
{
    m_source = ZipSourceStreamed::Make(std::move(stream), true);
    if (!m_source)
        return false;
    return OpenFromSource(ZIP_RDONLY);
}

// A successful zip_open_from_source hands the source over to the archive, so it is detached here;
// after a failure it is still ours and is released. The libzip error itself is not kept, so
// callers learn only that the opening failed.
bool ZipArchiveHandler::OpenFromSource(int flags)
{
    zip_error_t error;
    zip_error_init(&error);
    m_zip = zip_open_from_source(m_source->Get(), flags, &error);
    zip_error_fini(&error);
    if (!m_zip) {
        // libzip leaves a source it could not open with us.
        m_source->Release();
        return false;
    }
    m_source->Detach();
    return true;
}

bool ZipArchiveHandler::CheckOptions(const EntryOptions& options) const
{
    // The cast folds both bounds into one test: -1 becomes 4294967295 and is refused just like 10.
    if (options.compress && static_cast<uint32_t>(options.level) > 9)
        return false;
    // Refused at once rather than at commit when this libzip cannot encrypt.
    if (!options.password.empty() && !IsAes256Supported())
        return false;
    return true;
}

bool ZipArchiveHandler::AddEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream,
                                 const EntryOptions& options)
{
    if (!m_zip || !stream || !stream->IsOpen() || name.empty() || !CheckOptions(options))
        return false;
    // Looks only at the archive as last opened, not at the queue, so a name whose removal is still
    // queued is refused until that is committed.
    if (zip_name_locate(m_zip, name.c_str(), 0) >= 0)
        return false;
    auto source = ZipSourceStreamed::Make(std::move(stream), true);
    if (!source)
        return false;
    // Only queued additions merge: a queued replacement or removal of an
    // existing entry must not silently take another name's data.
    for (PendingChange& change : m_pending) {
        // After "A.txt", adding "a.txt" lands here: the entry stays "A.txt" and gets the new data
        // and options.
        if (change.index < 0 && SameIgnoringCase(change.name, name)) {
            change.data = std::move(source);
            change.options = options;
            return true;
        }
    }
    m_pending.push_back({-1, name, std::move(source), options});
    return true;
}

bool ZipArchiveHandler::ReplaceEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream,
                                     const EntryOptions& options)
{
    if (!m_zip || name.empty() || !CheckOptions(options))
        return false;
    // The index comes from the read-only opening but is used on the later one for writing. It
    // still fits there because both read the same file, additions go to the end, and libzip does
    // not renumber entries before the archive is closed.
    const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), 0);
    if (index < 0)
        return false;
    std::shared_ptr<ZipSourceBase> source;
    if (stream) {
        if (!stream->IsOpen())
            return false;
        source = ZipSourceStreamed::Make(std::move(stream), true);
        if (!source)
            return false;
    }
    m_pending.push_back({index, name, std::move(source), options});
    return true;
}

std::shared_ptr<ZipEntryReadStreamImp> ZipArchiveHandler::OpenEntryFile(const std::string& name,
                                                                        const std::string& password)
{
    if (!m_zip)
        return {};
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_zip, name.c_str(), 0, &stat) != 0)
        return {};
    if (!name.empty() && name.back() == '/' && stat.size == 0)
        return {};
    if (!IsOpenableEntry(stat))
        return {};
    zip_file_t* file = nullptr;
    // A password given for an unencrypted entry is ignored; an encrypted one without a password is
    // refused before libzip opens anything.
    if (stat.encryption_method != ZIP_EM_NONE) {
        if (password.empty())
            return {};
        file = zip_fopen_index_encrypted(m_zip, stat.index, 0, password.c_str());
    } else {
        file = zip_fopen_index(m_zip, stat.index, 0);
    }
    if (!file)
        return {};
    return std::make_shared<ZipEntryReadStreamImp>(file, stat);
}

bool ZipArchiveHandler::ExtractEntry(const std::string& name, const std::string& password,
                                     std::shared_ptr<vstreams::IStream> output)
{
    if (!m_zip || !output)
        return false;
    auto entry = OpenEntryFile(name, password);
    if (!entry)
        return false;
    return vstreams::CopyBytes(entry, entry->Size(), output, vstreams::DefaultCopyChunk);
}

int64_t ZipArchiveHandler::EntryCount()
{
    return m_zip ? zip_get_num_entries(m_zip, 0) : 0;
}

std::string ZipArchiveHandler::EntryName(int64_t index)
{
    if (!m_zip || index < 0)
        return {};
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !stat.name)
        return {};
    return stat.name;
}

std::vector<std::string> ZipArchiveHandler::EntryNames()
{
    std::vector<std::string> names;
    const int64_t count = EntryCount();
    for (int64_t i = 0; i < count; ++i)
        names.push_back(EntryName(i));
    return names;
}

bool ZipArchiveHandler::Commit(const std::function<void(double)>& progress)
{
    if (!m_zip)
        return false;
    if (m_pending.empty())
        return true;
    if (m_path.empty()) {
        // An archive over a stream is read-only: writing would go into the
        // very stream being read, and it could not be reopened afterwards.
        m_pending.clear();
        return false;
    }

    // Comes before the close because entry files opened from the handle do not outlive it.
    NotifyClosing();
    bool opened = CloseArchive(false) && m_source->PrepareWrite();
    if (opened) {
        opened = OpenFromSource(ZIP_CREATE);
        if (opened) {
            m_source->RewindForWrite();
            // Progress is reported in steps of about 0.001, a tenth of a percent. m_progress is
            // still null here and is set only once the whole queue has been applied.
            zip_register_progress_callback_with_state(m_zip, 0.001, &ZipArchiveHandler::ProgressCallback, nullptr, this);
        }
    }
    if (!opened) {
        m_pending.clear();
        ReopenForReading();
        return false;
    }

    // The first failure stops the loop, and zip_unchange_all then reverts what was already
    // applied, so the close below does not write half a queue.
    bool applied = true;
    for (PendingChange& change : m_pending) {
        if (!ApplyChange(change)) {
            applied = false;
            break;
        }
    }
    if (applied)
        m_progress = progress;
    else
        zip_unchange_all(m_zip); // the file keeps its previous content

    // libzip reads the queued streams and writes the file during this close, so m_pending and
    // m_progress must last until it returns.
    const bool closed = CloseArchive(true);
    m_progress = nullptr;
    m_pending.clear();
    const bool reopened = ReopenForReading();
    return applied && closed && reopened;
}

// Turns one queued change into libzip calls. libzip takes over a source only when the call
// succeeds, so Detach follows success; after a failure the source stays with the change and goes
// when the queue is cleared.
bool ZipArchiveHandler::ApplyChange(PendingChange& change)
{
    zip_int64_t index = change.index;
    if (index < 0) {
        if (change.data) {
            index = zip_file_add(m_zip, change.name.c_str(), change.data->Get(), 0);
            if (index < 0)
                return false;
            change.data->Detach();
        } else {
            index = zip_dir_add(m_zip, change.name.c_str(), 0);
            if (index < 0)
                return false;
        }
        change.index = index;
    } else if (change.data) {
        if (zip_file_replace(m_zip, static_cast<zip_uint64_t>(index), change.data->Get(), 0) != 0)
            return false;
        change.data->Detach();
    } else {
        // A removal ends here, as there is no entry left to set compression or encryption on.
        return zip_delete(m_zip, static_cast<zip_uint64_t>(index)) == 0;
    }

    const zip_uint64_t entry = static_cast<zip_uint64_t>(index);
    const EntryOptions& options = change.options;
    const zip_int32_t method = options.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(m_zip, entry, method, options.compress ? static_cast<zip_uint32_t>(options.level) : 0) != 0)
        return false;
    if (!options.password.empty()
        && zip_file_set_encryption(m_zip, entry, ZIP_EM_AES_256, options.password.c_str()) != 0)
        return false;
    return true;
}

bool ZipArchiveHandler::CloseArchive(bool wrote)
{
    if (!m_zip)
        return false;
    bool ok = zip_close(m_zip) == 0;
    if (!ok)
        zip_discard(m_zip); // a failed close leaves the handle with us
    m_zip = nullptr;
    // m_source outlives the handle, so it can be asked afterwards whether it is still open or met
    // an error; either one turns the close into a failure.
    m_source->Release();
    if (m_source->IsOpen() || m_source->HasError())
        ok = false;
    if (ok && wrote && vstreams::FileExists(m_path) && !SyncFile(m_path))
        ok = false;
    if (ok)
        m_removeIfEmpty = false;
    return ok;
}

bool ZipArchiveHandler::ReopenForReading()
{
    if (m_zip || m_source->IsOpen() || m_path.empty())
        return false;
    // libzip deletes the file when a commit leaves no entries.
    if (!vstreams::FileExists(m_path) && !CreateEmptyFile(m_path))
        return false;
    if (!m_source->PrepareRead())
        return false;
    if (!OpenFromSource(ZIP_RDONLY))
        return false;
    // Told last, when m_zip is open again and entries can be reopened through it.
    NotifyReopened();
    return true;
}

void ZipArchiveHandler::AddObserver(const std::shared_ptr<IZipEntryObserver>& observer)
{
    if (observer)
        m_observers.push_back(observer);
}

void ZipArchiveHandler::RemoveObserver(const IZipEntryObserver* observer)
{
    // Expired entries are swept out too. That also covers a call from an observer's own
    // destructor, where lock already returns null and the pointer would not match.
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [observer](const std::weak_ptr<IZipEntryObserver>& entry) {
                                         const auto live = entry.lock();
                                         return !live || live.get() == observer;
                                     }),
                      m_observers.end());
}

void ZipArchiveHandler::NotifyClosing()
{
    // Iterates over a copy, because an observer that adds or removes observers while being called
    // would invalidate iterators into m_observers.
    for (const auto& entry : std::vector<std::weak_ptr<IZipEntryObserver>>(m_observers))
        if (auto observer = entry.lock())
            observer->OnArchiveClosing();
}

void ZipArchiveHandler::NotifyReopened()
{
    for (const auto& entry : std::vector<std::weak_ptr<IZipEntryObserver>>(m_observers))
        if (auto observer = entry.lock())
            observer->OnArchiveReopened();
}

// libzip takes a plain function, so the handler travels as the state pointer given at
// registration. Without a progress function nothing is reported.
void ZipArchiveHandler::ProgressCallback(zip_t*, double fraction, void* self)
{
    auto* handler = static_cast<ZipArchiveHandler*>(self);
    if (handler->m_progress)
        handler->m_progress(fraction);
}

bool IsAes256Supported()
{
    // The 1 asks about encrypting; support for decrypting is a separate question.
    return zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
}

} // namespace vzip
