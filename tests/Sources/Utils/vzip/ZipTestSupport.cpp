/*
 * Helpers that turn streams, entries and files into strings and back, so that the zip tests can
 * compare contents directly.
 */
#include "ZipTestSupport.h"

#include "Sources/Utils/vstreams/QtStreams.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace ziptest {

std::shared_ptr<vstreams::IStream> TextStream(const std::string& text)
{
    // QByteArray copies the characters, so text may be a temporary.
    auto bytes = std::make_shared<QByteArray>(text.data(), static_cast<int>(text.size()));
    return vstreams::MakeMemoryStream(bytes);
}

std::string ReadRest(vstreams::IStream& stream)
{
    std::string result;
    char buffer[4096];
    for (;;) {
        const int64_t n = stream.Read(buffer, sizeof(buffer));
        // A read error ends the loop just like the end of data, so a broken stream yields a short
        // result.
        if (n <= 0)
            break;
        result.append(buffer, static_cast<size_t>(n));
    }
    return result;
}

std::string ReadEntry(vzip::IZipArchive& archive, const std::string& name, const std::string& password)
{
    auto entry = archive.OpenEntry(name, password);
    // The marker keeps a missing entry apart from an empty one.
    return entry ? ReadRest(*entry) : std::string("<no entry>");
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int RunShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    // A command ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Noise(size_t size, unsigned seed)
{
    // The standard fixes mt19937's sequence, so one seed gives the same bytes everywhere.
    std::mt19937 generator(seed);
    std::string text(size, '\0');
    for (char& c : text)
        c = static_cast<char>(generator() & 0xFF);
    return text;
}

} // namespace ziptest
