/*
 * Serialises named programs into byte strings, either with their device binaries or with their
 * source text. The tables are built from the same small integer and text writers, and the packed
 * form compresses the finished plain source table as a whole. Entries keep the order of the input.
 */
#include "tools/kernelpack/ProgramTables.h"

#include <lzo/lzo1x.h>

#include <cstdint>
#include <vector>

namespace kernelpack {

namespace {

// Shifting out the lowest byte first fixes the byte order whatever the host uses: a 32-bit 300
// becomes 2C 01 00 00.
template <typename T>
void Append(std::string& out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
}

// "abc" takes 8 bytes: the length 4, three letters and the NUL.
void AppendText(std::string& out, const std::string& text)
{
    Append<std::uint32_t>(out, static_cast<std::uint32_t>(text.size() + 1));
    out += text;
    out += '\0';
}

} // namespace

// A binary may contain NULs, so its length alone marks its end and no NUL follows. No programs
// give just the four zero bytes of the count.
std::string BinaryTable(const std::vector<NamedBytes>& binaries)
{
    std::string table;
    Append<std::uint32_t>(table, static_cast<std::uint32_t>(binaries.size()));
    for (const NamedBytes& entry : binaries) {
        AppendText(table, entry.first);
        Append<std::uint64_t>(table, entry.second.size());
        table += entry.second;
    }
    return table;
}

std::string PlainSourceTable(const std::vector<NamedBytes>& sources)
{
    std::string table;
    Append<std::uint32_t>(table, static_cast<std::uint32_t>(sources.size()));
    for (const NamedBytes& entry : sources) {
        AppendText(table, entry.first);
        AppendText(table, entry.second);
    }
    return table;
}

std::string PackedSourceTable(const std::vector<NamedBytes>& sources)
{
    const std::string plain = PlainSourceTable(sources);
    // LZO must be initialised before any other call to it.
    if (lzo_init() != LZO_E_OK)
        return std::string();
    // LZO's documented worst case for incompressible input.
    std::vector<unsigned char> packed(plain.size() + plain.size() / 16 + 64 + 3);
    std::vector<unsigned char> work(LZO1X_999_MEM_COMPRESS);
    lzo_uint packedSize = packed.size();
    if (lzo1x_999_compress(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), packed.data(),
                           &packedSize, work.data()) != LZO_E_OK)
        return std::string();
    std::string table;
    Append<std::uint32_t>(table, static_cast<std::uint32_t>(plain.size()));
    Append<std::uint32_t>(table, static_cast<std::uint32_t>(packedSize));
    // Only the bytes actually produced are kept, not the whole worst-case buffer. The two sizes
    // before them make a successful result at least 8 bytes, so empty can only mean failure.
    table.append(reinterpret_cast<const char*>(packed.data()), packedSize);
    return table;
}

} // namespace kernelpack
