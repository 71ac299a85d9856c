#include "Sources/Mesh/Import/Loaders/StlLoader.h"

#include "Sources/Mesh/Import/Loaders/FacetSource.h"
#include "Sources/Mesh/Import/Loaders/PrefaultPages.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/MeshFiles/NumberText.h"
#include "Sources/Mesh/MeshFiles/ParallelTasks.h"
#include "Sources/Utils/Helpers/StringUtils.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 kHeaderSize = 80;
constexpr qint64 kFacetSize = 50;
// Binary facets read and decoded as one task (800 kB, at home in a core's
// cache).
constexpr size_t kPassFacets = size_t(1) << 14;

float FloatAt(const char* bytes)
{
    const uint32_t bits = qFromLittleEndian<uint32_t>(bytes);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// "<keyword> %g %g %g" as sscanf matches it, without the locale: white
// space in the pattern matches any amount of it, the numbers may be
// followed by anything.
bool MatchTriple(const std::string& line, const char* const* keywords, int keywordCount, OrbMesh::Float3& out)
{
    const char* cursor = line.data();
    const char* end = line.data() + line.size();
    for (int k = 0; k < keywordCount; ++k) {
        vmesh::SkipBlanks(cursor, end);
        const size_t length = std::strlen(keywords[k]);
        if (static_cast<size_t>(end - cursor) < length || std::memcmp(cursor, keywords[k], length) != 0)
            return false;
        cursor += length;
    }
    float values[3];
    for (float& value : values) {
        if (!vmesh::ParseFloat(cursor, end, value))
            return false;
    }
    out = {values[0], values[1], values[2]};
    return true;
}

bool MatchFacetNormal(const std::string& line, OrbMesh::Float3& out)
{
    static const char* const keywords[] = {"facet", "normal"};
    return MatchTriple(line, keywords, 2, out);
}

bool MatchVertex(const std::string& line, OrbMesh::Float3& out)
{
    static const char* const keywords[] = {"vertex"};
    return MatchTriple(line, keywords, 1, out);
}

// Where decoded facets go: facet i's normal at normals[i], its corners at
// positions[3i..3i+2].
struct DecodeTarget
{
    OrbMesh::Float3* positions;
    OrbMesh::Float3* normals;
};

// The pointers are taken by value so that the stores through them need not
// be assumed to change them: the loop then keeps them in registers.
void DecodeFacets(const char* bytes, size_t count, size_t first, DecodeTarget into)
{
    for (size_t k = 0; k < count; ++k) {
        const char* facet = bytes + k * kFacetSize;
        const size_t i = first + k;
        into.normals[i] = {FloatAt(facet), FloatAt(facet + 4), FloatAt(facet + 8)};
        for (int corner = 0; corner < 3; ++corner) {
            const char* p = facet + 12 + corner * 12;
            into.positions[3 * i + corner] = {FloatAt(p), FloatAt(p + 4), FloatAt(p + 8)};
        }
    }
}

// Facet i's three vertex records (its own corners and its normal) and its
// face, for facets first..first+count-1 of a mesh that held nothing before.
void WriteRecords(size_t first, size_t count, OrbMesh::Vertex* vertices, OrbMesh::Face* faces)
{
    for (size_t i = first; i < first + count; ++i) {
        const auto base = static_cast<int32_t>(3 * i);
        for (int32_t corner = 0; corner < 3; ++corner)
            vertices[3 * i + corner] = OrbMesh::Vertex{base + corner, static_cast<int32_t>(i), -1, -1};
        faces[i] = OrbMesh::Face{{base, base + 1, base + 2}, -1};
    }
}

} // namespace

StlLoader::StlLoader(OrbTexturedMesh* targetMesh) : AbstractLoader(targetMesh) {}

bool StlLoader::OpenDevice(QIODevice& device)
{
    if (!device.open(QIODevice::ReadOnly)) {
        result.openFailed = true;
        return false;
    }
    const qint64 size = device.size();
    if (size < 7) {
        device.close();
        result.meshReadFailed = true;
        return false;
    }
    const QByteArray start = device.readLine(7);
    bool ascii = start == "solid ";
    // Many binary writers begin their header with "solid " too; a file whose
    // size is exactly what its facet count announces is binary.
    if (ascii && size >= kHeaderSize + 4 && device.seek(kHeaderSize)) {
        const QByteArray countBytes = device.read(4);
        if (countBytes.size() == 4) {
            const uint32_t count = qFromLittleEndian<uint32_t>(countBytes.constData());
            if (count > 0 && size == kHeaderSize + 4 + kFacetSize * static_cast<qint64>(count))
                ascii = false;
        }
    }
    device.close();
    if (ascii) {
        stlKind = Ascii;
        return device.open(QIODevice::ReadOnly | QIODevice::Text);
    }
    stlKind = Binary;
    return device.open(QIODevice::ReadOnly);
}

void StlLoader::Parse(QIODevice& device)
{
    LogHub::LogCString("Loading mesh from stl-file...", false);
    if (stlKind == Binary)
        ParseBinary(device);
    else if (stlKind == Ascii)
        ParseAscii(device);
    else
        result.meshReadFailed = true;

    if (result.meshReadFailed || mesh->Positions().size() != 3 * mesh->Normals().size()) {
        result.meshReadFailed = true;
        mesh->Clear();
        return;
    }
    if (!binaryBuilt)
        BuildMesh();
}

void StlLoader::Finish()
{
    // A file without a single facet is no mesh.
    if (!result.meshReadFailed && mesh->Faces().empty())
        result.meshEmpty = true;
}

void StlLoader::ReportProgress(uint64_t done)
{
    if (progressClock.ElapsedSeconds() < progressInterval)
        return;
    progressClock.Start();
    LogHub::Progress(facetCount > 0 ? static_cast<float>(done) / static_cast<float>(facetCount) : 1.0f, "Import");
}

void StlLoader::CountFacets(QIODevice& device)
{
    facetCount = 0;
    OrbMesh::Float3 normal;
    while (!device.atEnd()) {
        const QByteArray bytes = device.readLine();
        if (bytes.isEmpty())
            break;
        if (MatchFacetNormal(StringUtils::Trim(bytes.toStdString()), normal))
            ++facetCount;
    }
    device.seek(0);
    mesh->ReserveNormals(static_cast<size_t>(facetCount));
    mesh->ReservePositions(static_cast<size_t>(facetCount) * 3);
}

void StlLoader::ParseAscii(QIODevice& device)
{
    CountFacets(device);
    progressClock.Start();
    uint64_t facetsRead = 0;
    OrbMesh::Float3 value;
    while (!device.atEnd()) {
        const QByteArray bytes = device.readLine();
        if (bytes.isEmpty())
            break;
        const std::string line = StringUtils::Trim(bytes.toStdString());
        if (MatchFacetNormal(line, value)) {
            mesh->AddNormal(value);
            ++facetsRead;
        } else if (MatchVertex(line, value)) {
            mesh->AddPosition(value);
        }
        ReportProgress(facetsRead);
    }
    if (mesh->Positions().size() != 3 * mesh->Normals().size())
        result.meshReadFailed = true;
}

void StlLoader::ParseBinary(QIODevice& device)
{
    const qint64 size = device.size();
    if (size <= kHeaderSize || !device.seek(kHeaderSize)) {
        result.meshReadFailed = true;
        return;
    }
    char countBytes[4];
    if (device.read(countBytes, 4) != 4) {
        result.meshReadFailed = true;
        return;
    }
    const uint32_t count = qFromLittleEndian<uint32_t>(countBytes);
    if (count == 0) {
        result.meshReadFailed = true;
        return;
    }
    facetCount = count;
    // A count the file cannot hold is refused before anything is allocated.
    const uint64_t fits = static_cast<uint64_t>(std::max<qint64>(0, size - kHeaderSize - 4) / kFacetSize);
    if (facetCount > fits) {
        result.meshReadFailed = true;
        return;
    }

    const size_t n = static_cast<size_t>(facetCount);
    const size_t positionsBefore = mesh->Positions().size();
    const size_t normalsBefore = mesh->Normals().size();
    const size_t verticesBefore = mesh->Vertices().size();
    const size_t facesBefore = mesh->Faces().size();
    // Into an empty mesh the records and faces come in the same pass; a mesh
    // that already holds data gets them from BuildMesh, as it always did.
    const bool fresh = positionsBefore == 0 && normalsBefore == 0 && verticesBefore == 0 && facesBefore == 0;
    const size_t positions = positionsBefore + 3 * n;
    const size_t normals = normalsBefore + n;
    const size_t vertices = verticesBefore + (fresh ? 3 * n : 0);
    const size_t faces = facesBefore + (fresh ? n : 0);
    if (!mesh->ReserveArrays(positions, normals, mesh->TexCoords().size(), vertices, faces)) {
        result.meshReadFailed = true;
        return;
    }
    // Positions and normals get their sizes (every new element written on
    // one thread) while the other cores fault in the new room of all four
    // arrays from its far end: without that, the one thread would also take
    // every page fault of the whole mesh. The records and faces are sized
    // and written on this thread while the other cores read and decode
    // facets.
    const auto tail = [](const auto& array, size_t before, size_t after) {
        return stlimport::PageRange{array.data() + before, (after - before) * sizeof(array[0])};
    };
    OrbMesh::ArrayStorage arrays;
    const bool sized = stlimport::RunWhileFaulting(
        {tail(mesh->Positions(), positionsBefore, positions), tail(mesh->Normals(), normalsBefore, normals),
         tail(mesh->Vertices(), verticesBefore, vertices), tail(mesh->Faces(), facesBefore, faces)},
        [&] {
            return mesh->ResizeArrays(positions, normals, mesh->TexCoords().size(), verticesBefore, facesBefore,
                                      &arrays);
        });
    if (!sized) {
        result.meshReadFailed = true;
        return;
    }
    bool recordsSized = false;
    const auto sizeAndWriteRecords = [&] {
        if (recordsSized)
            return true;
        recordsSized = true;
        if (!fresh)
            return true;
        // A pass at a time, each written while its zeroed bytes are still in
        // this core's cache, so the memory takes one write instead of two.
        // All within the room reserved above: positions and normals keep
        // their storage, which other threads are writing meanwhile.
        for (size_t first = 0; first < n; first += kPassFacets) {
            const size_t count = std::min(kPassFacets, n - first);
            if (!mesh->ResizeArrays(positions, normals, mesh->TexCoords().size(), 3 * (first + count), first + count,
                                    &arrays))
                return false;
            // Records and faces as BuildMesh makes them.
            WriteRecords(first, count, arrays.vertices, arrays.faces);
        }
        return true;
    };
    bool recordsReady = true;
    progressClock.Start();

    // Every pass reads its own facets from their place in the file into its
    // thread's buffer (small enough to stay in the core's cache) and decodes
    // them straight into the arrays: the copy out of the system's cache runs
    // on all cores too. A device without a file handle is read in turns.
    const size_t passes = (n + kPassFacets - 1) / kPassFacets;
    const unsigned workers = vmesh::WorkerCount(0, passes);
    std::vector<std::vector<char>> buffers(workers);
    stlimport::FacetSource source(device);
    std::atomic<bool> cut{false};
    std::atomic<size_t> decoded{0};
    const DecodeTarget decodeInto{arrays.positions + positionsBefore, arrays.normals + normalsBefore};
    vmesh::RunTasks(passes, workers, [&](unsigned worker, size_t pass) {
        // Worker 0 is the calling thread, the only one touching the mesh
        // itself and reporting progress.
        if (worker == 0 && !recordsSized)
            recordsReady = sizeAndWriteRecords();
        if (cut.load(std::memory_order_relaxed))
            return;
        const size_t first = pass * kPassFacets;
        const size_t count = std::min(kPassFacets, n - first);
        std::vector<char>& block = buffers[worker];
        block.resize(kPassFacets * kFacetSize);
        if (!source.ReadAt(kHeaderSize + 4 + static_cast<qint64>(first * kFacetSize), block.data(),
                           static_cast<qint64>(count * kFacetSize))) {
            // The data ends before the last announced facet, or inside one
            // (the file shrank after its size was taken).
            cut.store(true);
            return;
        }
        DecodeFacets(block.data(), count, first, decodeInto);
        const size_t done = decoded.fetch_add(count) + count;
        if (worker == 0)
            ReportProgress(done);
    });
    if (!recordsSized)
        recordsReady = sizeAndWriteRecords();
    if (cut.load() || !recordsReady) {
        result.meshReadFailed = true;
        return;
    }
    binaryBuilt = fresh;
}

void StlLoader::BuildMesh()
{
    const size_t n = mesh->Normals().size();
    const size_t vertices = mesh->Vertices().size();
    const size_t faces = mesh->Faces().size();
    OrbMesh::ArrayStorage arrays;
    if (!mesh->ResizeArrays(mesh->Positions().size(), n, mesh->TexCoords().size(), vertices + 3 * n, faces + n,
                            &arrays)) {
        result.meshReadFailed = true;
        mesh->Clear();
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const auto base = static_cast<int32_t>(3 * i);
        for (int32_t j = 0; j < 3; ++j)
            arrays.vertices[vertices + 3 * i + j] = OrbMesh::Vertex{base + j, static_cast<int32_t>(i), -1, -1};
        arrays.faces[faces + i] = OrbMesh::Face{{base, base + 1, base + 2}, -1};
    }
}

ImportResultFlags LoadStlFile(const QFileInfo& file, OrbTexturedMesh* mesh)
{
    StlLoader loader(mesh);
    return loader.Load(file);
}
