#pragma once

#include <map>
#include <string>

struct zip;

// The filters' OpenCL program texts, kept in a small AES-encrypted ZIP
// archive built into the program. The archive's password is the setting
// "FilterArchivePassword"; it keeps the kernel source from being read as
// plain text in the binary, it does not protect it from a determined reader.
namespace vexafilter {

// One reading of an archive: open, read entries by resource name, close.
// The entry "00000000" is the index: {"resources": [{"name", "filename"}]}.
class FilterResourceArchive
{
public:
    // The built-in archive with the configured password.
    FilterResourceArchive();
    // Any archive in memory (the bytes must outlive the reader).
    FilterResourceArchive(const void* data, size_t size, std::string password);
    ~FilterResourceArchive();
    FilterResourceArchive(const FilterResourceArchive&) = delete;
    FilterResourceArchive& operator=(const FilterResourceArchive&) = delete;

    // Opens the archive and loads the index; false on any fault.
    bool Open();
    // The whole content of one entry; empty when missing, empty or unreadable.
    std::string ReadEntry(const std::string& entryName);
    // The entry the index maps the name to; empty when the name is unknown.
    std::string ReadResource(const std::string& resourceName);
    // Closes the archive; true when it closed cleanly.
    bool Close();

private:
    void Discard();

    const void* m_data = nullptr;
    size_t m_size = 0;
    std::string m_password;
    zip* m_archive = nullptr;
    std::map<std::string, std::string> m_entries;
};

// The content of a built-in resource ("filters"); empty on any failure.
std::string GetFilterResource(const char* name);
std::string GetFilterResource(const std::string& name);
// The same over another archive.
std::string GetFilterResource(const void* data, size_t size, const std::string& password, const std::string& name);

// The built-in archive's bytes (generated at build time).
const unsigned char* BuiltInFilterArchive(size_t& size);

} // namespace vexafilter
