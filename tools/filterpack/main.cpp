// filterpack <globalsettings.xml> <program folder> <program name> <output.cpp>
//
// Writes the GPU filters' resource archive as a C++ source: the program
// "<folder>/<name>.cl" with its quoted includes inlined, stored as the
// resource "<name>", and the index entry "00000000", every entry AES-256
// encrypted with the built-in "FilterArchivePassword". Exits with 1 and
// writes nothing on any fault.

#include "tools/filterpack/FilterArchiveWriter.h"
#include "tools/kernelpack/KernelSources.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "filterpack: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return Fail("usage: filterpack <globalsettings.xml> <program folder> <program name> <output.cpp>");
    const std::string settingsPath = argv[1];
    const std::string folder = argv[2];
    const std::string name = argv[3];
    const std::string output = argv[4];

    std::string settings;
    if (!kernelpack::ReadWholeFile(settingsPath, settings))
        return Fail("cannot read " + settingsPath);
    const std::string password = filterpack::PasswordFromSettingsSource(settings);
    if (password.empty())
        return Fail("no FilterArchivePassword in " + settingsPath);

    std::string program;
    std::string error;
    if (!kernelpack::ReadSelfContainedProgram(folder, name, program, error))
        return Fail(error);

    const std::string entryName = "00000001";
    const nlohmann::json index{{"resources", nlohmann::json::array({{{"name", name}, {"filename", entryName}}})}};
    const std::string zipPath = output + ".zip";
    if (!filterpack::WriteEncryptedZip(zipPath, password, {{"00000000", index.dump()}, {entryName, program}}, error))
        return Fail(error);
    std::string bytes;
    const bool read = kernelpack::ReadWholeFile(zipPath, bytes);
    std::remove(zipPath.c_str());
    if (!read)
        return Fail("cannot read back " + zipPath);
    if (!kernelpack::WriteWholeFile(output, filterpack::ArchiveAsSource(bytes)))
        return Fail("cannot write " + output);
    return 0;
}
