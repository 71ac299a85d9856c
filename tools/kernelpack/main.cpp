// kernelpack <mode> <output> <kernel folder> <program>...
//   sources        the packed source table
//   binaries       the binary table, built on this machine's OpenCL device
//                  (count 0 when the machine has none)
//   no-binaries    the binary table with count 0
//   files          <output> is a folder: one self-contained <program>.cl each
// Programs are written in the order given.
#include "tools/kernelpack/DeviceBinaries.h"
#include "tools/kernelpack/KernelSources.h"
#include "tools/kernelpack/ProgramTables.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace kernelpack;

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "kernelpack: %s\n", message.c_str());
    return 1;
}

int Write(const std::string& path, const std::string& bytes)
{
    return WriteWholeFile(path, bytes) ? 0 : Fail("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Fail("usage: kernelpack sources|binaries|no-binaries|files <output> <kernel folder> <program>...");
    const std::string mode = argv[1];
    const std::string output = argv[2];
    const std::string folder = argv[3];

    std::vector<NamedBytes> sources;
    for (int i = 4; i < argc; ++i) {
        std::string text;
        std::string error;
        if (!ReadSelfContainedProgram(folder, argv[i], text, error))
            return Fail(error);
        sources.emplace_back(argv[i], std::move(text));
    }

    if (mode == "sources") {
        const std::string table = PackedSourceTable(sources);
        return table.empty() ? Fail("LZO compression failed") : Write(output, table);
    }
    if (mode == "no-binaries")
        return Write(output, BinaryTable({}));
    if (mode == "binaries") {
        std::vector<NamedBytes> binaries;
        std::string device;
        std::string error;
        switch (BuildDeviceBinaries(sources, binaries, device, error)) {
        case BinaryBuild::NoDevice:
            std::fprintf(stderr, "kernelpack: no OpenCL device; the binary table is left empty\n");
            return Write(output, BinaryTable({}));
        case BinaryBuild::Failed:
            return Fail(error);
        case BinaryBuild::Built:
            std::fprintf(stdout, "kernelpack: %zu programs built on %s\n", binaries.size(), device.c_str());
            return Write(output, BinaryTable(binaries));
        }
    }
    if (mode == "files") {
        for (const NamedBytes& source : sources)
            if (Write(output + "/" + source.first + ".cl", source.second) != 0)
                return 1;
        return 0;
    }
    return Fail("unknown mode " + mode);
}
