/*
 * Reads an OBJ file into a textured mesh in stages. Parse appends positions, normals, texture
 * coordinates and faces to the mesh, while the vertex records still hold the file's one-based
 * numbers. ResolveIndices then turns these into zero-based array indices and marks records that
 * point nowhere as deleted. Finish reads the material libraries, assigns textures and deletes the
 * faces that use a deleted record. The order matters: a face may name elements that come later in
 * the file, so numbers are checked once everything is read, and faces once the records are
 * settled.
 */
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"

#include "Sources/Mesh/Import/Loaders/ImportPaths.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/MeshFiles/NumberText.h"
#include "Sources/Mesh/MeshFiles/ParallelTasks.h"
#include "Sources/Mesh/OrbMesh/LargePages.h"
#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"
#include "Sources/Utils/Helpers/StringUtils.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsWhite(line[pos]))
            ++pos;
        const size_t start = pos;
        while (pos < line.size() && !IsWhite(line[pos]))
            ++pos;
        if (pos > start)
            words.emplace_back(line, start, pos - start);
    }
    return words;
}

// The line begins with the keyword and the keyword is followed by a space
// or ends the line.
bool IsKeyword(const std::string& line, const char* keyword)
{
    const size_t length = std::char_traits<char>::length(keyword);
    // A line shorter than the keyword already fails the comparison, so line[length] is read only
    // where it exists. "usemtl" and "usemtl red" match, "usemtlx" does not.
    return line.compare(0, length, keyword) == 0 && (line.size() == length || line[length] == ' ');
}

bool ParseWholeFloat(const std::string& word, float& value)
{
    const char* cursor = word.data();
    const char* end = word.data() + word.size();
    // Text left over after the number, as in "1.5x", makes the word invalid.
    return !word.empty() && vmesh::ParseFloat(cursor, end, value) && cursor == end;
}

// Leading digits with an optional sign; anything else, or a value beyond
// int32, gives 0.
int32_t ParseIndex(const std::string& text)
{
    const char* cursor = text.data();
    int32_t value = 0;
    if (!vmesh::ParseInteger(cursor, text.data() + text.size(), value))
        return 0;
    return value;
}

// Reads up to count coordinates from words[1..]; false at the first word
// that does not parse (the rest stay 0).
bool ReadCoordinates(const std::vector<std::string>& words, float* out, int count)
{
    for (int i = 0; i < count; ++i) {
        // words[0] is the keyword, so the caller must have made sure of count + 1 words.
        if (!ParseWholeFloat(words[static_cast<size_t>(i) + 1], out[i]))
            return false;
    }
    return true;
}

const char* const kFreeFormKeywords[] = {"bmat", "con", "cstype", "ctech", "curv", "curv2", "deg", "end",
                                         "hole", "parm", "scrv", "sp",  "step",   "stech", "surf", "trim"};
const char* const kRenderKeywords[] = {"bevel", "c_interp", "d_interp", "lod", "shadow_obj", "trace_obj"};

} // namespace

ObjLoader::ObjLoader(OrbTexturedMesh* targetMesh, LineSource lines) : AbstractLoader(targetMesh), lineSource(lines)
{
}

ObjLoader::~ObjLoader() = default;

void ObjLoader::Parse(QIODevice& device)
{
    LogHub::LogCString("Loading mesh from obj-file...", false);
    currentMaterial = "default";
    continuationPending = false;
    lastWasNotFace = true;
    faceStart = -1;
    currentFaces = nullptr;
    // Taken before the first record is added, because ResolveIndices starts at vertexBase and
    // would otherwise miss or reread records.
    vertexBase = mesh->Vertices().size();
    faceBase = mesh->Faces().size();

    if (lineSource == LineSource::ByLines) {
        // The readers are tried from left to right: chunks when the size calls for them, then
        // ParseWindowed, then plain lines, each one running when the one before was not wanted or
        // returned false. A negative size is raised to 0 first, since the cast would make it huge.
        ParseLines(device);
    } else if (!WantsChunks(static_cast<size_t>(std::max<qint64>(device.size(), 0))) ||
               !ParseFileInChunks(device)) {
        if (!ParseWindowed(device))
            ParseLines(device);
    }
    ResolveIndices();
}

void ObjLoader::ParseLines(QIODevice& device)
{
    const float size = static_cast<float>(device.size());
    uint16_t lineCounter = 0;
    while (!device.atEnd()) {
        const QByteArray bytes = device.readLine();
        // Without leaving here a failing device that does not report its end would keep the loop
        // running. What was read up to this point stays in the mesh.
        if (bytes.isEmpty() && !device.atEnd())
            break; // read error
        ParseLine(bytes.toStdString());
        // The bit is first set at a count of 1024 and the counter then starts over, so progress is
        // reported once per 1024 lines.
        if (lineCounter & 0x400) {
            LogHub::Progress(size > 0.0f ? static_cast<float>(device.pos()) / size : 1.0f, "Import");
            lineCounter = 0;
        }
        ++lineCounter;
    }
}

void ObjLoader::ParseLine(const std::string& rawLine)
{
    if (rawLine.empty())
        return;
    const std::string line = StringUtils::Trim(rawLine);
    if (line.empty() || line[0] == '\0')
        return;

    // A pending line belongs to the statement before it, whatever it begins with. It is passed on
    // if that statement was a face and dropped otherwise. Blank lines have returned above and
    // leave the flag pending, so they do not break a continued statement.
    if (continuationPending) {
        continuationPending = false;
        if (!lastWasNotFace)
            ParseFace(SplitWords(line), true);
    } else {
        lastWasNotFace = true;
        // Returning here skips the backslash test below, so a comment ending in a backslash does
        // not swallow the next line.
        if (line[0] == '#')
            return;
        ParseStatement(line);
    }
    if (line.back() == '\\')
        continuationPending = true;
}

void ObjLoader::ParseStatement(const std::string& line)
{
    const char first = line[0];
    const char second = line.size() > 1 ? line[1] : '\0';
    if (first == 'v') {
        if (line.size() == 1) {
            result.shortVertices = true;
        } else if (second == ' ') {
            ParsePosition(SplitWords(line));
        } else if (second == 'n') {
            ParseNormal(SplitWords(line));
        } else if (second == 't') {
            ParseTexCoord(SplitWords(line));
        } else if (IsKeyword(line, "vp")) {
            result.freeFormIgnored = true;
        } else {
            result.unknownGeometryData = true;
        }
        return;
    }
    if (IsKeyword(line, "f")) {
        ParseFace(SplitWords(line), false);
        // Tells ParseLine that a following continuation line carries more corners of this face.
        lastWasNotFace = false;
        return;
    }
    if (IsKeyword(line, "g"))
        result.groupsIgnored = true;
    else if (IsKeyword(line, "o"))
        result.objectsIgnored = true;
    else if (IsKeyword(line, "s"))
        result.smoothGroupsIgnored = true;
    else if (IsKeyword(line, "p"))
        result.pointsIgnored = true;
    else if (IsKeyword(line, "l"))
        result.linesIgnored = true;
    else if (IsKeyword(line, "usemtl"))
        ParseUseMtl(line);
    else if (IsKeyword(line, "mtllib"))
        ParseMtlLib(line);
    else if (IsKeyword(line, "usemap") || IsKeyword(line, "maplib"))
        result.mappingIgnored = true;
    else {
        for (const char* keyword : kFreeFormKeywords) {
            if (IsKeyword(line, keyword)) {
                result.freeFormIgnored = true;
                return;
            }
        }
        for (const char* keyword : kRenderKeywords) {
            if (IsKeyword(line, keyword)) {
                result.renderAttributesIgnored = true;
                return;
            }
        }
        result.unknownGeometryData = true;
    }
}

void ObjLoader::ParsePosition(const std::vector<std::string>& words)
{
    // "v 1 2" has three words and is dropped without taking a number, unlike a line with an
    // unreadable coordinate, which is stored below.
    if (words.size() < 4) {
        result.shortVertices = true;
        return;
    }
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    if (!ReadCoordinates(words, xyz, 3)) {
        // The bad position is still added, so the positions after it keep the numbers the file
        // uses for them. Its zero-based index is noted before the count goes up, and
        // ResolveIndices deletes the records that use it.
        badPositions.push_back(static_cast<int64_t>(positionCount));
        result.shortVertices = true;
    }
    mesh->AddPosition({xyz[0], xyz[1], xyz[2]});
    ++positionCount;
}

void ObjLoader::ParseNormal(const std::vector<std::string>& words)
{
    if (words.size() < 4) {
        result.shortNormals = true;
        return;
    }
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    if (!ReadCoordinates(words, xyz, 3)) {
        // A noted normal costs a vertex record its normal but not its place in the mesh, as
        // ResolveIndices shows.
        badNormals.push_back(static_cast<int64_t>(normalCount));
        result.shortNormals = true;
    }
    mesh->AddNormal({xyz[0], xyz[1], xyz[2]});
    ++normalCount;
}

void ObjLoader::ParseTexCoord(const std::vector<std::string>& words)
{
    if (words.size() < 3) {
        result.shortTexCoords = true;
        return;
    }
    float uv[2] = {0.0f, 0.0f};
    if (!ReadCoordinates(words, uv, 2)) {
        badTexCoords.push_back(static_cast<int64_t>(texCoordCount));
        result.shortTexCoords = true;
    }
    // Textures are not repeated: coordinates outside 0..1 keep their
    // fractional part.
    for (float& value : uv) {
        // 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1 is inside the range and stays 1,
        // where floor would have turned it into 0.
        if (value < 0.0f || value > 1.0f) {
            value -= std::floor(value);
            result.tilingTextures = true;
        }
    }
    mesh->AddTexCoord(uv[0], uv[1]);
    ++texCoordCount;
}

// Adds one record per corner and triangulates when the words run out. faceStart is the first
// record of the face being read and -1 when none is open, which lets a face span several calls: "f
// 1 2 \" leaves it set, and a following "3 4" adds two more corners and closes a quad.
void ObjLoader::ParseFace(const std::vector<std::string>& words, bool continuation)
{
    size_t first = 0;
    if (faceStart == -1) {
        if (continuation || words.empty() || words[0] != "f")
            return;
        faceStart = static_cast<int32_t>(FileVertexCount());
        first = 1;
    }
    for (size_t i = first; i < words.size(); ++i) {
        if (words[i] == "\\")
            return; // the face goes on in the next line
        if (!ParseFaceVertex(words[i])) {
            // Closing the face makes its continuation lines fall out at the first test above.
            // Corner records already added stay unused, and the next face starts behind them.
            faceStart = -1;
            return;
        }
    }
    Triangulate();
    faceStart = -1;
}

bool ObjLoader::ParseFaceVertex(const std::string& word)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty middle parts are kept so that each part holds its place: "3//5" gives "3", "" and "5",
    // a position and a normal without a texture coordinate.
    for (size_t slash = word.find('/'); slash != std::string::npos; slash = word.find('/', start)) {
        parts.emplace_back(word, start, slash - start);
        start = slash + 1;
    }
    if (start < word.size())
        parts.emplace_back(word, start);
    if (parts.empty() || parts.size() > 3)
        return false;
    if (parts.size() == 1 && parts[0].empty()) {
        result.invalidIndices = true;
        return false;
    }

    // A negative index counts back from the last element read so far.
    const auto resolve = [this](const std::string& text, size_t count, int32_t& index) {
        // Zero stands for "not given". Positive numbers are not checked here because they may
        // refer to elements further down; ResolveIndices checks them.
        index = text.empty() ? 0 : ParseIndex(text);
        if (index < 0) {
            // Widened before negating, since the lowest int32 has no positive counterpart.
            const int64_t back = -static_cast<int64_t>(index);
            if (back > static_cast<int64_t>(count)) {
                result.invalidIndices = true;
                return false;
            }
            // The result is one-based like the file's other numbers: with 4 positions read, -1
            // gives 4 and -4 gives 1, while -5 was rejected above. It has to be settled now, as
            // the count grows with the next element.
            index = static_cast<int32_t>(static_cast<int64_t>(count) + 1 - back);
        }
        return true;
    };

    FileVertex vertex = kNoFileVertex;
    if (!resolve(parts[0], positionCount, vertex.position))
        return false;
    if (parts.size() >= 2 && !resolve(parts[1], texCoordCount, vertex.texCoord))
        return false;
    if (parts.size() == 3 && !resolve(parts[2], normalCount, vertex.normal))
        return false;
    // Texture coordinate and normal may be absent, a position may not.
    if (vertex.position == 0) {
        result.invalidIndices = true;
        return false;
    }
    mesh->AddVertexRecord(vertex.position, vertex.normal, vertex.texCoord, vertex.extra);
    return true;
}

void ObjLoader::Triangulate()
{
    const size_t start = static_cast<size_t>(faceStart);
    const size_t count = FileVertexCount() - start;
    if (count < 3) {
        result.shortFaces = true;
        return;
    }
    const auto s = static_cast<int32_t>(start);
    // A fan around the first corner: n corners give n - 2 triangles. Four corners from record 8 on
    // give (8, 9, 10) and (8, 10, 11).
    for (size_t i = 2; i < count; ++i) {
        const auto k = static_cast<int32_t>(i);
        AddFileFace(s, s + k - 1, s + k);
    }
}

void ObjLoader::AddFileFace(int32_t a, int32_t b, int32_t c)
{
    // The entry is looked up once per material change, and not before a face arrives, so a
    // material that is named but not used does not appear in materialFaces and is not missed in
    // Finish.
    if (currentFaces == nullptr)
        currentFaces = &materialFaces[currentMaterial];
    const size_t face = FileFaceCount();
    // Each material keeps half-open ranges of face numbers. If faces 0 to 4 use A, 5 and 6 use B
    // and 7 uses A again, A holds [0, 5) and [7, 8).
    if (currentFaces->empty() || currentFaces->back().end != face)
        currentFaces->push_back({face, face + 1});
    else
        ++currentFaces->back().end;
    mesh->AddFace(a, b, c, -1);
}

OrbMesh::ArrayStorage ObjLoader::MeshArrays()
{
    // At the sizes they have, nothing is allocated: this cannot fail.
    OrbMesh::ArrayStorage storage;
    // The call is made for the pointers it puts into storage; ResolveIndices writes the vertex
    // records through them.
    mesh->ResizeArrays(mesh->Positions().size(), mesh->Normals().size(), mesh->TexCoords().size(),
                       mesh->Vertices().size(), mesh->Faces().size(), &storage);
    return storage;
}

void ObjLoader::ParseUseMtl(const std::string& line)
{
    // Makes the next face look up its material anew; without this it would be added to the
    // previous one.
    currentFaces = nullptr;
    if (line.size() <= 6) {
        currentMaterial = "default";
        result.materialNameMissing = true;
        return;
    }
    // The name is everything after "usemtl" and one space, so names with spaces work.
    currentMaterial = line.substr(7);
}

void ObjLoader::ParseMtlLib(const std::string& line)
{
    if (line.size() <= 6)
        return;
    // The rest of the line counts as a single library name, spaces included.
    const std::string name = StringUtils::Trim(line.substr(7));
    if (name.empty())
        return;
    const QString found = vmeshimport::FindNamedFile(
        FileInfo::NormalizeSeparators(QString::fromUtf8(name.data(), static_cast<int>(name.size()))),
        QStringList{folder});
    if (found.isEmpty())
        result.mtlLibraryMissing = true;
    else
        materialLibraries.append(found);
}

// Must run exactly once per load, after all lines are read: it overwrites the file's numbers in
// place, and a second pass would subtract one again.
void ObjLoader::ResolveIndices()
{
    std::vector<bool> positionValid(positionCount, true);
    std::vector<bool> normalValid(normalCount, true);
    std::vector<bool> texCoordValid(texCoordCount, true);
    for (int64_t index : badPositions)
        positionValid[static_cast<size_t>(index)] = false;
    for (int64_t index : badNormals)
        normalValid[static_cast<size_t>(index)] = false;
    for (int64_t index : badTexCoords)
        texCoordValid[static_cast<size_t>(index)] = false;

    const auto below = [](int32_t index, size_t count) {
        // Compared as signed numbers, so that -1 for "not given" passes; as an unsigned value it
        // would be larger than any count.
        return static_cast<int64_t>(index) < static_cast<int64_t>(count);
    };
    // The record of one file vertex; false when it is to be deleted.
    const auto resolve = [&](const FileVertex& file, OrbMesh::Vertex& record) {
        int32_t position = file.position - 1;
        int32_t normal = file.normal - 1;
        int32_t texCoord = file.texCoord - 1;
        // With 10 positions, file number 10 becomes 9 and is kept, while 11 becomes 10 and drops
        // the record. A normal or texture coordinate number beyond its array drops the record as
        // well.
        const bool kept = below(position, positionCount) && below(normal, normalCount) &&
                          below(texCoord, texCoordCount) && position >= 0 &&
                          positionValid[static_cast<size_t>(position)];
        if (kept) {
            // The number is in range but its line was unreadable, so the record lives on without a
            // normal.
            if (normal >= 0 && !normalValid[static_cast<size_t>(normal)])
                normal = -1;
            if (texCoord >= 0 && !texCoordValid[static_cast<size_t>(texCoord)])
                texCoord = -1;
        } else {
            // Keep the record's numbers only where they point into the arrays,
            // so nothing that walks the mesh can be misled by them.
            position = below(position, positionCount) && position >= 0 ? position : -1;
            normal = below(normal, normalCount) ? normal : -1;
            texCoord = below(texCoord, texCoordCount) ? texCoord : -1;
        }
        // A negative that slipped below -1 (never in practice) counts as none.
        normal = normal < -1 ? -1 : normal;
        texCoord = texCoord < -1 ? -1 : texCoord;
        record = OrbMesh::Vertex{position, normal, texCoord, -1};
        return kept;
    };

    // The records are resolved in place in blocks on all cores; the deleted
    // ones are marked afterwards in order.
    const size_t first = vertexBase;
    const size_t count = FileVertexCount();
    OrbMesh::Vertex* const records = MeshArrays().vertices;
    constexpr size_t kBlock = size_t(1) << 18;
    // Rounded up so the rest gets a block of its own: 600000 records make 3 blocks, the last with
    // 75712. No records make no blocks and no tasks.
    const size_t blocks = (count + kBlock - 1) / kBlock;
    std::vector<std::vector<size_t>> dropped(blocks);
    vmesh::RunTasks(blocks, vmesh::WorkerCount(chunkOptions.threads, blocks), [&](unsigned, size_t block) {
        const size_t end = std::min(count, (block + 1) * kBlock);
        for (size_t v = first + block * kBlock; v < first + end; ++v) {
            // Copied because the result goes into the same slot. Each task writes just the records
            // and the dropped list of its own block, and the validity tables no longer change, so
            // no lock is needed.
            const FileVertex file = records[v];
            if (!resolve(file, records[v]))
                dropped[block].push_back(v);
        }
    });
    // Done on one thread because the deletion marks and the result record are shared by all
    // blocks.
    for (const std::vector<size_t>& list : dropped) {
        for (size_t vertex : list) {
            result.invalidIndices = true;
            mesh->MarkVertexDeleted(vertex);
        }
    }
}

void ObjLoader::Finish()
{
    if (!materialLibraries.isEmpty())
        ReadMaterialLibraries();

    // Runs after the libraries are read, since a material counts as defined if it has an entry in
    // either of the two maps. "default" needs no definition.
    for (const auto& material : materialFaces) {
        if (material.first != "default" && materialTextures.find(material.first) == materialTextures.end()
            && plainMaterials.find(material.first) == plainMaterials.end())
            result.materialsDefined = false;
    }

    AssignFaceTextures();

    // Every face is checked (in blocks on all cores, the marks set after in
    // order): one that uses a deleted vertex record goes too.
    const std::vector<OrbMesh::Face>& faces = mesh->Faces();
    constexpr size_t kBlock = size_t(1) << 18;
    const size_t blocks = (faces.size() + kBlock - 1) / kBlock;
    std::vector<std::vector<size_t>> unusable(blocks);
    // char and not bool: vector<bool> packs its flags into shared bytes, and tasks writing
    // neighbouring blocks would then race.
    std::vector<char> blockLive(blocks, 0);
    vmesh::RunTasks(blocks, vmesh::WorkerCount(chunkOptions.threads, blocks), [&](unsigned, size_t block) {
        const size_t end = std::min(faces.size(), (block + 1) * kBlock);
        // Set once per block: the blocks' flags share cache lines, and a
        // write per face would bounce them between the cores.
        bool live = false;
        for (size_t f = block * kBlock; f < end; ++f) {
            // Already deleted faces do not make a block live, so a mesh with nothing but such
            // faces is reported as empty.
            if (mesh->IsFaceDeleted(f))
                continue;
            bool usable = true;
            for (int32_t corner : faces[f].corner) {
                if (mesh->IsVertexDeleted(static_cast<size_t>(corner)))
                    usable = false;
            }
            if (usable)
                live = true;
            else
                unusable[block].push_back(f);
        }
        blockLive[block] = live ? 1 : 0;
    });
    // The loop goes through every block even after a live one is found, because the marks of the
    // later blocks still have to be set. With no faces at all it does not run, and the mesh counts
    // as empty.
    bool anyLive = false;
    for (size_t block = 0; block < blocks; ++block) {
        anyLive = anyLive || blockLive[block] != 0;
        for (size_t face : unusable[block])
            mesh->MarkFaceDeleted(face);
    }
    if (!anyLive)
        result.meshEmpty = true;
}

ImportResultFlags LoadObjFile(const QFileInfo& file, OrbTexturedMesh* mesh)
{
    ObjLoader loader(mesh);
    return loader.Load(file);
}

ImportResultFlags LoadObjFileWith(const QFileInfo& file, OrbTexturedMesh* mesh, const ObjLoader::ChunkOptions& options)
{
    ObjLoader loader(mesh);
    // Set before Load, because parsing and the parallel passes take their thread count from these
    // options.
    loader.SetChunkOptions(options);
    return loader.Load(file);
}

ImportResultFlags LoadObjFileByLines(const QFileInfo& file, OrbTexturedMesh* mesh)
{
    // ByLines makes Parse go straight to ParseLines; index resolution and Finish are the same as
    // in the other two entry points.
    ObjLoader loader(mesh, ObjLoader::LineSource::ByLines);
    return loader.Load(file);
}
