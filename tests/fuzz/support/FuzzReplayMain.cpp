// Replays fuzz inputs through a target's LLVMFuzzerTestOneInput without
// libFuzzer, so the ordinary build and CI run every seed and reproducer.
// Arguments are files or folders (every regular file inside, in name order).
#include "tests/support/UserFolderSandbox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

// The same bound on one allocation as scripts/fuzz.sh gives libFuzzer
// (-rss_limit_mb, which is also its malloc limit): a reproducer that makes
// a reader allocate more breaks its replay here too, in place of passing
// slowly on a machine with the memory to spare. Options given in
// ASAN_OPTIONS add to these.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=2560";
}

namespace {

bool ReadWhole(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void CollectInputs(const std::filesystem::path& path, std::vector<std::filesystem::path>& out)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
            if (entry.is_regular_file(ec))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        out.insert(out.end(), files.begin(), files.end());
    } else {
        out.push_back(path);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The readers under test reach the studio's folders (a triangulation
    // that fails its check dumps a mesh into the documents folder), and
    // ctest runs the replays as they are, outside any sandbox of its own.
    const velmoratest::ProgramSandbox sandbox;
    if (!sandbox.Ready())
        return 1;
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
        CollectInputs(argv[i], inputs);

    // An empty input is always worth a run: readers must refuse it cleanly.
    LLVMFuzzerTestOneInput(nullptr, 0);

    size_t replayed = 0;
    for (const auto& path : inputs) {
        std::vector<uint8_t> bytes;
        if (!ReadWhole(path, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++replayed;
    }
    std::printf("replayed %zu inputs\n", replayed);
    return inputs.empty() ? 1 : 0;
}
