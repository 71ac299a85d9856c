// Edited frames of arbitrary bytes brought back to the AR factory, once as
// a ZIP archive and once as a PNG file: the import answers with a result
// type, never a crash, and allocates no more than the frames allow.
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "screens/arfactory/masks/MaskImporter.h"
#include "Sources/Utils/Indexers/Indexers.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Stores a single 8 by 6 image and repeats it through the indexer, so Frames(2) shows two frames
// backed by one image.
std::shared_ptr<vimage::IImageArray> Frames(size_t count)
{
    auto memory = vimage::CreateMemoryImageArray();
    memory->Append(vimage::opencv::CreateImage(8, 6, vimage::PixelFormat::BGR));
    return vimage::CreateIndexedImageArray(memory, vutil::MakeRepeatIndexer(vutil::MakeIdentityIndexer(1), count));
}

// The stream writes into the caller's vector through a pointer, so that vector must outlive it.
std::shared_ptr<vstreams::IStream> Sink(std::vector<char>& bytes)
{
    auto stream = vstreams::MakeVectorStream(&bytes);
    stream->Open();
    return stream;
}

// A container must be present exactly when the type is kSuccess. The range test relies on kSuccess
// and kNotPrepared being the lowest and highest types.
void Check(const MaskImporter::Result& result)
{
    if (result.type < MaskImporter::Result::kSuccess || result.type > MaskImporter::Result::kNotPrepared
        || (result.type == MaskImporter::Result::kSuccess) != (result.container != nullptr))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // mkstemp replaces the X characters in place, so this has to be a writable array.
    char path[] = "/tmp/velmora-fuzz-masks-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0)
        return 0;
    // An empty input passes too, since write returns 0 for size 0, and is imported as an empty
    // file.
    const bool written = write(descriptor, data, size) == static_cast<ssize_t>(size);
    close(descriptor);
    if (written) {
        MaskImportSettings settings;
        settings.frameWidth = 8;
        settings.frameHeight = 6;
        settings.pipeline.profile = R"({"transform":{"rotation":0,"flip":"mirror"}})";
        std::vector<char> sink;
        // The argument type picks the import: a string means an archive, a vector of strings means
        // image files. A null importer is skipped without a check.
        if (auto importer = CreateMaskImporter(std::string(path), Frames(2), Sink(sink),
                                               settings))
            Check(importer->Run({}));
        // The first importer ended with its if statement, so the buffer can be emptied and reused.
        sink.clear();
        if (auto importer = CreateMaskImporter(std::vector<std::string>{path}, Frames(1),
                                               Sink(sink), settings))
            Check(importer->Run({}));
    }
    std::remove(path);
    return 0;
}
