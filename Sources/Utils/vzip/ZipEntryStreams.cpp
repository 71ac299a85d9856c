#include "Sources/Utils/vzip/ZipEntryStreams.h"

#include "Sources/Utils/vzip/ZipArchiveHandler.h"

#include <algorithm>
#include <cstdio>

namespace vzip {

namespace {

class ZipEntryObserver : public IZipEntryObserver
{
public:
    explicit ZipEntryObserver(ZipEntryReadStream* stream) : m_stream(stream) {}
    void OnArchiveClosing() override { m_stream->Suspend(); }
    void OnArchiveReopened() override { m_stream->Resume(); }

private:
    ZipEntryReadStream* m_stream;
};

} // namespace

ZipEntryReadStreamImp::ZipEntryReadStreamImp(zip_file_t* file, const zip_stat_t& stat)
    : m_file(file)
    , m_stat(stat)
{
}

ZipEntryReadStreamImp::~ZipEntryReadStreamImp()
{
    Close();
}

bool ZipEntryReadStreamImp::Open()
{
    // A released entry file cannot be taken up again; the archive must open
    // the entry anew.
    return m_file != nullptr;
}

bool ZipEntryReadStreamImp::IsOpen()
{
    return m_file != nullptr;
}

void ZipEntryReadStreamImp::Close()
{
    m_position = -1;
    if (m_file) {
        zip_fclose(m_file);
        m_file = nullptr;
    }
}

int64_t ZipEntryReadStreamImp::Write(const char*, int64_t)
{
    return -1;
}

int64_t ZipEntryReadStreamImp::Read(char* data, int64_t count)
{
    if (!m_file || count < 0 || (!data && count > 0))
        return -1;
    const int64_t size = static_cast<int64_t>(m_stat.size);
    const int64_t n = std::min(count, std::max<int64_t>(size - m_position, 0));
    if (n == 0)
        return 0;
    if (zip_fread(m_file, data, static_cast<zip_uint64_t>(n)) != n)
        return -1;
    // libzip checks the CRC (and an AES entry's authentication code) only
    // when a read meets the end of the entry; ask once more so that damaged
    // data fails here instead of reading as good.
    if (m_position + n == size) {
        char probe;
        if (zip_fread(m_file, &probe, 1) != 0)
            return -1;
    }
    m_position += n;
    return n;
}

int64_t ZipEntryReadStreamImp::Position()
{
    return m_file ? m_position : -1;
}

int64_t ZipEntryReadStreamImp::Seek(int64_t position)
{
    const int64_t size = static_cast<int64_t>(m_stat.size);
    if (!m_file || size <= 0 || position < 0)
        return -1;
    if (m_stat.comp_method != ZIP_CM_STORE || m_stat.encryption_method != ZIP_EM_NONE)
        return -1;
    const int64_t target = std::min(position, size);
    if (zip_fseek(m_file, target, SEEK_SET) != 0)
        return -1;
    m_position = target;
    return target;
}

int64_t ZipEntryReadStreamImp::Size()
{
    return m_file ? static_cast<int64_t>(m_stat.size) : -1;
}

// ---------------------------------------------------------------------------

ZipEntryReadStream::ZipEntryReadStream(std::shared_ptr<ZipEntryReadStreamImp> inner,
                                       std::shared_ptr<ZipArchiveHandler> handler, std::string name,
                                       std::string password)
    : m_inner(std::move(inner))
    , m_handler(std::move(handler))
    , m_observer(std::make_shared<ZipEntryObserver>(this))
    , m_name(std::move(name))
    , m_password(std::move(password))
{
    m_handler->AddObserver(m_observer);
}

ZipEntryReadStream::~ZipEntryReadStream()
{
    m_handler->RemoveObserver(m_observer.get());
    // The entry file goes before the archive that may be released with us.
    m_inner.reset();
}

bool ZipEntryReadStream::Open() { return m_inner && m_inner->Open(); }
bool ZipEntryReadStream::IsOpen() { return m_inner && m_inner->IsOpen(); }

void ZipEntryReadStream::Close()
{
    if (m_inner)
        m_inner->Close();
}

int64_t ZipEntryReadStream::Write(const char*, int64_t)
{
    return -1;
}

int64_t ZipEntryReadStream::Read(char* data, int64_t count) { return m_inner ? m_inner->Read(data, count) : -1; }
int64_t ZipEntryReadStream::Position() { return m_inner ? m_inner->Position() : -1; }
int64_t ZipEntryReadStream::Seek(int64_t position) { return m_inner ? m_inner->Seek(position) : -1; }
int64_t ZipEntryReadStream::Size() { return m_inner ? m_inner->Size() : -1; }
std::string ZipEntryReadStream::Path() { return m_name; }

void ZipEntryReadStream::Suspend()
{
    m_savedPosition = m_inner ? m_inner->Position() : -1;
    m_inner.reset();
}

void ZipEntryReadStream::Resume()
{
    // A stream that was closed (or had lost its entry) stays without data.
    if (m_savedPosition < 0)
        return;
    m_inner = m_handler->OpenEntryFile(m_name, m_password);
    if (m_inner && m_savedPosition > 0)
        m_inner->Seek(m_savedPosition);
}

} // namespace vzip
