#include "Sources/Utils/vzip/ZipSources.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace vzip {

ZipSourceBase::ZipSourceBase()
{
    zip_error_init(&m_error);
}

ZipSourceBase::~ZipSourceBase()
{
    zip_error_fini(&m_error);
}

void ZipSourceBase::Release()
{
    if (m_handle) {
        zip_source_t* handle = m_handle;
        m_handle = nullptr;
        zip_source_free(handle);
    }
    m_position = kInvalidPosition;
}

bool ZipSourceBase::HasError() const
{
    return zip_error_code_zip(&m_error) != 0 || zip_error_code_system(&m_error) != 0;
}

void ZipSourceBase::SetError(int zipError, int systemError)
{
    zip_error_set(&m_error, zipError, systemError);
}

void ZipSourceBase::CopyError(zip_source_t* source)
{
    if (!source)
        return;
    const zip_error_t* error = zip_source_error(source);
    SetError(zip_error_code_zip(error), zip_error_code_system(error));
}

// ---------------------------------------------------------------------------

const ZipSourceLayered::Magic ZipSourceLayered::kZipSignature = {'P', 'K', '\x03', '\x04'};

ZipSourceLayered::ZipSourceLayered(std::string path, const Magic& writeMagic)
    : m_path(std::move(path))
    , m_writeMagic(writeMagic)
{
}

std::unique_ptr<ZipSourceLayered> ZipSourceLayered::Make(const std::string& path, const Magic& writeMagic)
{
    if (path.empty())
        return {};
    std::unique_ptr<ZipSourceLayered> source(new ZipSourceLayered(path, writeMagic));
    if (!source->PrepareRead())
        return {};
    return source;
}

ZipSourceLayered::~ZipSourceLayered()
{
    Release();
    if (m_lower) {
        zip_source_free(m_lower);
        m_lower = nullptr;
    }
}

void ZipSourceLayered::Release()
{
    // Freeing our handle makes libzip send ZIP_SOURCE_FREE, which frees the
    // lower file source as well.
    ZipSourceBase::Release();
}

bool ZipSourceLayered::PrepareRead()
{
    if (m_lower || m_handle)
        return false;
    m_position = 0;
    zip_error_fini(&m_error);
    zip_error_init(&m_error);
    zip_error_t error;
    zip_error_init(&error);
    m_lower = zip_source_file_create(m_path.c_str(), 0, -1, &error);
    if (!m_lower) {
        zip_error_fini(&error);
        return false;
    }
    m_handle = zip_source_function_create(&ZipSourceLayered::Callback, this, &error);
    zip_error_fini(&error);
    if (!m_handle) {
        zip_source_free(m_lower);
        m_lower = nullptr;
        return false;
    }
    return true;
}

bool ZipSourceLayered::PrepareWrite()
{
    // The file source writes too (through a temporary file it renames).
    return PrepareRead();
}

void ZipSourceLayered::RewindForWrite()
{
}

bool ZipSourceLayered::IsOpen() const
{
    return m_lower || m_handle;
}

zip_int64_t ZipSourceLayered::Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    return static_cast<ZipSourceLayered*>(self)->Handle(data, length, command);
}

zip_int64_t ZipSourceLayered::Passed(zip_int64_t result)
{
    if (result < 0)
        CopyError(m_lower);
    return result;
}

void ZipSourceLayered::Overlay(const Magic& magic, char* buffer, zip_uint64_t length) const
{
    for (zip_uint64_t i = 0; i < length && m_position + i < magic.size(); ++i)
        buffer[i] = magic[static_cast<size_t>(m_position + i)];
}

zip_int64_t ZipSourceLayered::Handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        // libzip does not let us ask the file source; these are exactly the
        // commands passed on below.
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_OPEN:
        return Passed(zip_source_open(m_lower));
    case ZIP_SOURCE_CLOSE:
        return Passed(zip_source_close(m_lower));
    case ZIP_SOURCE_BEGIN_WRITE: {
        const zip_int64_t result = Passed(zip_source_begin_write(m_lower));
        if (result >= 0)
            m_position = 0; // a fresh output file
        return result;
    }
    case ZIP_SOURCE_COMMIT_WRITE:
        return Passed(zip_source_commit_write(m_lower));
    case ZIP_SOURCE_ROLLBACK_WRITE:
        zip_source_rollback_write(m_lower);
        return 0;
    case ZIP_SOURCE_REMOVE:
        // libzip keeps its remove call to itself; the path is ours anyway.
        if (std::remove(m_path.c_str()) != 0) {
            SetError(ZIP_ER_REMOVE, errno);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        if (!data) {
            SetError(ZIP_ER_OPNOTSUPP);
            return -1;
        }
        const zip_int64_t result = Passed(zip_source_read(m_lower, data, length));
        if (result >= 0) {
            Overlay(m_readMagic, static_cast<char*>(data), length);
            m_position += length;
        }
        return result;
    }
    case ZIP_SOURCE_STAT:
        if (!data) {
            SetError(ZIP_ER_OPNOTSUPP);
            return -1;
        }
        return Passed(zip_source_stat(m_lower, static_cast<zip_stat_t*>(data)));
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);
    case ZIP_SOURCE_FREE:
        zip_source_free(m_lower);
        m_lower = nullptr;
        return 0;
    case ZIP_SOURCE_SEEK: {
        if (!data) {
            SetError(ZIP_ER_OPNOTSUPP);
            return -1;
        }
        if (length < sizeof(zip_source_args_seek)) {
            SetError(ZIP_ER_INVAL);
            return -1;
        }
        const auto* args = static_cast<const zip_source_args_seek*>(data);
        const zip_int64_t result = Passed(zip_source_seek(m_lower, args->offset, args->whence));
        m_position = static_cast<uint64_t>(zip_source_tell(m_lower));
        return result;
    }
    case ZIP_SOURCE_TELL:
        m_position = static_cast<uint64_t>(Passed(zip_source_tell(m_lower)));
        return static_cast<zip_int64_t>(m_position);
    case ZIP_SOURCE_WRITE: {
        if (!data) {
            SetError(ZIP_ER_OPNOTSUPP);
            return -1;
        }
        const char* bytes = static_cast<const char*>(data);
        zip_int64_t result;
        if (m_position < m_writeMagic.size()) {
            std::vector<char> copy(bytes, bytes + length);
            Overlay(m_writeMagic, copy.data(), length);
            result = Passed(zip_source_write(m_lower, copy.data(), length));
        } else {
            result = Passed(zip_source_write(m_lower, bytes, length));
        }
        if (result >= 0)
            m_position += length;
        return result;
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        if (!data) {
            SetError(ZIP_ER_OPNOTSUPP);
            return -1;
        }
        if (length < sizeof(zip_source_args_seek)) {
            SetError(ZIP_ER_SEEK);
            return -1;
        }
        const auto* args = static_cast<const zip_source_args_seek*>(data);
        const zip_int64_t result = Passed(zip_source_seek_write(m_lower, args->offset, args->whence));
        m_position = static_cast<uint64_t>(zip_source_tell_write(m_lower));
        return result;
    }
    case ZIP_SOURCE_TELL_WRITE:
        m_position = static_cast<uint64_t>(Passed(zip_source_tell_write(m_lower)));
        return static_cast<zip_int64_t>(m_position);
    default:
        SetError(ZIP_ER_OPNOTSUPP);
        return -1;
    }
}

// ---------------------------------------------------------------------------

ZipSourceStreamed::ZipSourceStreamed(std::shared_ptr<vstreams::IStream> stream)
    : m_stream(std::move(stream))
{
}

std::shared_ptr<ZipSourceStreamed> ZipSourceStreamed::Make(std::shared_ptr<vstreams::IStream> stream, bool readOnly)
{
    if (!stream)
        return {};
    std::shared_ptr<ZipSourceStreamed> source(new ZipSourceStreamed(std::move(stream)));
    if (!source->Prepare(readOnly))
        return {};
    return source;
}

ZipSourceStreamed::~ZipSourceStreamed()
{
    Release();
}

bool ZipSourceStreamed::Prepare(bool readOnly)
{
    if (m_handle || !m_stream)
        return false;
    m_position = 0;
    if (m_stream->Seek(0) != 0)
        return false;
    zip_error_fini(&m_error);
    zip_error_init(&m_error);
    zip_error_t error;
    zip_error_init(&error);
    m_handle = zip_source_function_create(
        readOnly ? &ZipSourceStreamed::ReadOnlyCallback : &ZipSourceStreamed::ReadWriteCallback, this, &error);
    zip_error_fini(&error);
    return m_handle != nullptr;
}

bool ZipSourceStreamed::PrepareRead()
{
    return Prepare(true);
}

bool ZipSourceStreamed::PrepareWrite()
{
    return Prepare(false);
}

void ZipSourceStreamed::RewindForWrite()
{
    m_position = 0;
    m_stream->Seek(0);
}

bool ZipSourceStreamed::IsOpen() const
{
    return m_handle != nullptr;
}

zip_int64_t ZipSourceStreamed::ReadOnlyCallback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    return static_cast<ZipSourceStreamed*>(self)->Handle(data, length, command, true);
}

zip_int64_t ZipSourceStreamed::ReadWriteCallback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    return static_cast<ZipSourceStreamed*>(self)->Handle(data, length, command, false);
}

zip_int64_t ZipSourceStreamed::SeekStream(void* data, zip_uint64_t length, bool readOnly)
{
    if (!data) {
        SetError(ZIP_ER_OPNOTSUPP);
        return -1;
    }
    if (length < sizeof(zip_source_args_seek)) {
        SetError(ZIP_ER_SEEK);
        return -1;
    }
    const auto* args = static_cast<const zip_source_args_seek*>(data);
    const int64_t size = m_stream->Size();
    int64_t target = -1;
    switch (args->whence) {
    case SEEK_SET:
        target = args->offset;
        break;
    case SEEK_CUR:
        target = m_stream->Position() + args->offset;
        break;
    case SEEK_END:
        if (args->offset <= 0 && size + args->offset >= 0)
            target = size + args->offset;
        break;
    default:
        break;
    }
    // A reader has no business past the end; a stream that stops short of
    // the target (a vector stream clamps) has not reached it either.
    if (target < 0 || (readOnly && target > size) || m_stream->Seek(target) != target) {
        SetError(ZIP_ER_SEEK);
        return -1;
    }
    return 0;
}

zip_int64_t ZipSourceStreamed::Handle(void* data, zip_uint64_t length, zip_source_cmd_t command, bool readOnly)
{
    const zip_uint64_t maxLength = static_cast<zip_uint64_t>(std::numeric_limits<int64_t>::max());
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Added entries are read from their start, however often libzip
        // opens them.
        m_stream->Seek(0);
        return 0;
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_READ:
        if (!data) {
            SetError(ZIP_ER_OPNOTSUPP);
            return -1;
        }
    {
        // Ask no more than is left: some streams answer a read that runs
        // past their end with nothing at all.
        if (!m_stream->IsOpen()) {
            SetError(ZIP_ER_READ);
            return -1;
        }
        const int64_t left = m_stream->Size() - m_stream->Position();
        const int64_t count = std::min(static_cast<int64_t>(std::min(length, maxLength)), left);
        if (count <= 0)
            return count == 0 ? 0 : -1;
        return m_stream->Read(static_cast<char*>(data), count);
    }
    case ZIP_SOURCE_STAT: {
        if (!data) {
            SetError(ZIP_ER_OPNOTSUPP);
            return -1;
        }
        const int64_t size = m_stream->Size();
        if (size < 0) {
            SetError(ZIP_ER_READ);
            return -1;
        }
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = static_cast<zip_uint64_t>(size);
        stat->valid = ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);
    case ZIP_SOURCE_SEEK:
        return SeekStream(data, length, readOnly);
    case ZIP_SOURCE_TELL:
        m_position = static_cast<uint64_t>(m_stream->Position());
        return static_cast<zip_int64_t>(m_position);
    case ZIP_SOURCE_SUPPORTS:
        return readOnly ? ZIP_SOURCE_SUPPORTS_SEEKABLE : ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
        break;
    }
    if (!readOnly) {
        switch (command) {
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_COMMIT_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
            return 0;
        case ZIP_SOURCE_WRITE:
            if (!data) {
                SetError(ZIP_ER_OPNOTSUPP);
                return -1;
            }
            return m_stream->Write(static_cast<const char*>(data), static_cast<int64_t>(std::min(length, maxLength)));
        case ZIP_SOURCE_SEEK_WRITE:
            return SeekStream(data, length, false);
        case ZIP_SOURCE_TELL_WRITE:
            m_position = static_cast<uint64_t>(m_stream->Position());
            return static_cast<zip_int64_t>(m_position);
        default:
            break;
        }
    }
    SetError(ZIP_ER_OPNOTSUPP);
    return -1;
}

} // namespace vzip
