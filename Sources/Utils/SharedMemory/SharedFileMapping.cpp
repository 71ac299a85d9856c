/*
 * Maps one shared-memory object and moves text fields and raw bytes in and out of it. Create and
 * Open both go through Map, which drops the previous mapping first and leaves the object closed if
 * a step fails. Numbers become text in a local buffer and go through WriteField; reading runs the
 * other way, through ReadField and ParseWholeNumber. No lock is taken here, so callers must keep
 * apart the threads and processes that share the memory.
 */
#include "Sources/Utils/SharedMemory/SharedFileMapping.h"

#include "Sources/Utils/SharedMemory/Diagnostics.h"
#include "Sources/Utils/SharedMemory/SharedMemoryNames.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sharedmemory {

namespace {

constexpr uint64_t kFourGigabytes = uint64_t(1) << 32;

// Only objects of this account that no one else may open are used.
bool IsPrivateToThisAccount(const struct stat& status)
{
    return status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// The whole text as one number of the type, written the same way in every
// locale; a text with anything beside the number is refused.
template <typename Number>
bool ParseWholeNumber(const std::string& text, Number& value)
{
    Number parsed{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character it cannot use, so "42x" parses as 42 and is refused
    // because the end pointer falls short. The caller's value changes only on success.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

} // namespace

SharedFileMapping::SharedFileMapping(unsigned fieldWidth, int capacity)
    : m_fieldWidth(fieldWidth)
    , m_capacity(capacity > 0 ? capacity : 1)
{
}

SharedFileMapping::~SharedFileMapping()
{
    Close();
}

// munmap needs the length that was mapped, so m_capacity must not change while a view exists; Map
// therefore closes before it stores the new one. A second call does nothing.
void SharedFileMapping::Close()
{
    if (m_view)
        munmap(m_view, static_cast<size_t>(m_capacity));
    if (m_descriptor >= 0)
        close(m_descriptor);
    m_view = nullptr;
    m_descriptor = -1;
}

bool SharedFileMapping::Create(const std::string& name, int capacity)
{
    return Map(name, capacity, true);
}

bool SharedFileMapping::Open(const std::string& name, int capacity)
{
    return Map(name, capacity, false);
}

bool SharedFileMapping::Map(const std::string& name, int capacity, bool create)
{
    Close();
    m_capacity = capacity > 0 ? capacity : 1;
    const std::string posixName = ToPosixName(name);
    const char* failure = create ? "Could not create file mapping object " : "Could not open file mapping object ";
    if (posixName.empty()) {
        Report(failure, EINVAL);
        return false;
    }
    const int descriptor = shm_open(posixName.c_str(), create ? O_RDWR | O_CREAT : O_RDWR, 0600);
    if (descriptor < 0) {
        Report(failure, errno);
        return false;
    }
    struct stat status = {};
    // Checked on the open descriptor rather than by name, so the object examined is the one that
    // gets mapped.
    if (fstat(descriptor, &status) != 0 || !IsPrivateToThisAccount(status)) {
        Report(failure, EACCES);
        close(descriptor);
        return false;
    }
    const auto size = static_cast<off_t>(m_capacity);
    // An object of 1160 bytes mapped with capacity 260 keeps its size, and only its first 260
    // bytes are asked for.
    if (status.st_size < size) {
        // A reader must never map past the object's end: touching such
        // pages would kill the process.
        if (!create || ftruncate(descriptor, size) != 0) {
            Report("Could not map view of file ", create ? errno : EINVAL);
            close(descriptor);
            return false;
        }
    }
    void* view = mmap(nullptr, static_cast<size_t>(m_capacity), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (view == MAP_FAILED) {
        Report("Could not map view of file ", errno);
        close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    m_view = static_cast<unsigned char*>(view);
    return true;
}

bool SharedFileMapping::Fits(uint64_t offset, uint64_t length) const
{
    // The offset is tested first so that the subtraction cannot wrap. With capacity 1160, a
    // 32-byte field fits at offset 1128 but not at 1129, where 31 bytes are left.
    return offset <= static_cast<uint64_t>(m_capacity) && length <= static_cast<uint64_t>(m_capacity) - offset;
}

bool SharedFileMapping::WriteField(uint64_t offset, const char* text, size_t length)
{
    if (!m_view) {
        Report("The file mapping object is closed.");
        return false;
    }
    // The text and its terminating zero must fit the field.
    if (length + 1 > m_fieldWidth || !Fits(offset, m_fieldWidth))
        return false;
    // The whole field is written, zeros included, so a shorter number leaves no digits of a longer
    // one behind: 75 written over 1160 reads back as 75, not 7560.
    std::vector<char> field(m_fieldWidth, '\0');
    std::memcpy(field.data(), text, length);
    std::memcpy(m_view + offset, field.data(), m_fieldWidth);
    return true;
}

bool SharedFileMapping::ReadField(uint64_t offset, std::string& text)
{
    if (!m_view) {
        Report("The file mapping object is closed.");
        return false;
    }
    if (!Fits(offset, m_fieldWidth) || m_fieldWidth == 0)
        return false;
    std::vector<char> field(m_fieldWidth);
    std::memcpy(field.data(), m_view + offset, m_fieldWidth);
    // Whatever the other side left there, the text ends inside the field.
    field.back() = '\0';
    text.assign(field.data());
    // A field of zero bytes, as in a newly grown object, counts as holding no number.
    return !text.empty();
}

// Numbers go through to_chars / from_chars: the process locale (which Qt
// sets from the environment) must not turn the decimal point into a comma.
bool SharedFileMapping::WriteUnsigned(uint64_t offset, uint64_t value)
{
    // A 64-bit value takes at most 20 characters, sign included.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() && WriteField(offset, text, static_cast<size_t>(result.ptr - text));
}

bool SharedFileMapping::WriteSigned(uint64_t offset, int64_t value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() && WriteField(offset, text, static_cast<size_t>(result.ptr - text));
}

bool SharedFileMapping::WriteDouble(uint64_t offset, double value)
{
    // Large enough for any double with 20 decimals; the field decides.
    char text[400];
    // In a 32-byte field the 20 decimals leave room for 10 characters before the point: 10 + 1 +
    // 20 and the closing zero make 32. A value that needs more, sign included, is refused by
    // WriteField.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 20);
    return result.ec == std::errc() && WriteField(offset, text, static_cast<size_t>(result.ptr - text));
}

bool SharedFileMapping::ReadUnsigned(uint64_t offset, uint64_t& value)
{
    std::string text;
    return ReadField(offset, text) && ParseWholeNumber(text, value);
}

bool SharedFileMapping::ReadSigned(uint64_t offset, int64_t& value)
{
    std::string text;
    return ReadField(offset, text) && ParseWholeNumber(text, value);
}

bool SharedFileMapping::ReadDouble(uint64_t offset, double& value)
{
    std::string text;
    return ReadField(offset, text) && ParseWholeNumber(text, value);
}

bool SharedFileMapping::WriteBytes(uint64_t offset, const void* data, uint64_t length)
{
    if (!m_view) {
        Report("The file mapping object is closed.");
        return false;
    }
    // Both tests together keep offset plus length below 4 GiB; the second subtracts rather than
    // adds, so nothing can wrap.
    if (offset >= kFourGigabytes || length >= kFourGigabytes - offset) {
        Report("Size is too large");
        return false;
    }
    // A null pointer is accepted only with length 0, which succeeds without copying.
    if (!Fits(offset, length) || (length > 0 && !data))
        return false;
    if (length > 0)
        std::memcpy(m_view + offset, data, static_cast<size_t>(length));
    return true;
}

// Keeps the same limits as WriteBytes; the caller's buffer is untouched when the result is false.
bool SharedFileMapping::ReadBytes(uint64_t offset, void* data, uint64_t length)
{
    if (!m_view) {
        Report("The file mapping object is closed.");
        return false;
    }
    if (offset >= kFourGigabytes || length >= kFourGigabytes - offset) {
        Report("Size is too large");
        return false;
    }
    if (!Fits(offset, length) || (length > 0 && !data))
        return false;
    if (length > 0)
        std::memcpy(data, m_view + offset, static_cast<size_t>(length));
    return true;
}

} // namespace sharedmemory
