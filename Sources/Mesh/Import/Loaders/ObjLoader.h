#pragma once

#include "Sources/Mesh/Import/Loaders/AbstractLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reads an OBJ file with its MTL libraries and diffuse textures into an
// imported mesh. Only triangulated polygons with optional normals, texture
// coordinates and one texture per material are kept; everything else is
// skipped and reported as a flag of the result record.
class ObjLoader : public AbstractLoader
{
public:
    // How the file's lines are taken: the whole file in one read and one
    // pass over its bytes, or Qt's text-mode readLine, one line at a time.
    // Both give the same mesh and flags; the first falls back to the second
    // for the files where Qt's text mode would change a line.
    enum class LineSource
    {
        WholeFile,
        ByLines
    };

    explicit ObjLoader(OrbTexturedMesh* mesh, LineSource lines = LineSource::WholeFile);
    ~ObjLoader() override;

    // A whole file of at least two chunks of about chunkBytes, read into an
    // empty mesh, is parsed on threads workers (0: one per core) and joined
    // in file order; files the chunks cannot settle alone are read in one
    // pass.
    struct ChunkOptions
    {
        unsigned threads = 0;
        size_t chunkBytes = size_t(4) << 20;
    };
    void SetChunkOptions(const ChunkOptions& options) { chunkOptions = options; }

protected:
    void Parse(QIODevice& device) override;
    void Finish() override;

private:
    // The mesh's vertex records hold the corners as the file gives them
    // (1-based, 0 for none) until the indices are resolved in place, so a
    // scan's corners are written once and into the arrays they end in.
    using FileVertex = OrbMesh::Vertex;
    static constexpr FileVertex kNoFileVertex{0, 0, 0, -1};
    // Consecutive faces of one material, [first, end) counted from the
    // loader's first face.
    struct FaceRun
    {
        size_t first = 0;
        size_t end = 0;
    };
    // A usemtl or mtllib line of a chunk, with the chunk's face count before
    // it, replayed in file order when the chunks are joined.
    struct DeferredStatement
    {
        size_t faceCount = 0;
        bool useMtl = false;
        std::string line;
    };
    // A corner's negative index resolved against the chunk's own count; the
    // counts of the chunks before it are added at the join.
    struct RelativeIndex
    {
        size_t vertex = 0;
        int32_t FileVertex::*component = nullptr;
    };
    struct TextureEntry
    {
        QString fileName;
        // The folder of the library that named it, the second place to look.
        QString libraryFolder;
    };

    // [begin, end) byte ranges of the file, cut at line ends.
    using ChunkRanges = std::vector<std::pair<size_t, size_t>>;
    // Reads the chunk's bytes into the worker's buffer; null when that fails.
    using ChunkReader = std::function<const char*(unsigned worker, size_t chunk)>;
    // The file cut into chunks, each read on a worker into a buffer of its
    // own, twice: once to check it all (false, with nothing parsed, when a
    // read fails, a line holds a carriage return or a NUL byte that Qt's
    // text mode would treat by where its buffer falls, or a backslash
    // continues a face), then to parse it. The bytes stay in the cores'
    // caches, and the whole file is never held at once.
    bool ParseFileInChunks(QIODevice& device);
    // Whether a file of size bytes is to be cut into chunks.
    bool WantsChunks(size_t size) const;
    // The same checks (a backslash aside) and the same parse as
    // ParseFileInChunks, through a window of the file on one thread; false,
    // with nothing parsed, where those checks fail.
    bool ParseWindowed(QIODevice& device);
    // Room for the face arrays at the counts the parsed bytes project for
    // the whole file, so that growing them does not move them again and
    // again (each move faults a fresh block in).
    void ReserveProjectedFaces(size_t windowEnd, size_t fileSize);
    void ParseLines(QIODevice& device);
    void ParseText(const char* data, size_t size);
    // The lines of data (complete, except a last one at the file's end),
    // found at offset of a file of fileSize bytes for the progress.
    void ParseTextLines(const char* data, size_t length, size_t offset, size_t fileSize, uint16_t& lineCounter);
    void ParseLineText(std::string_view rawLine);
    void ParseStatementText(std::string_view line);
    void SplitLineWords(std::string_view line);
    bool ReadLineCoordinates(float* out, int count) const;
    // The first count numbers after the keyword, each a whole word, read
    // straight from the line; false (values left undefined) otherwise.
    bool ReadPlainCoordinates(std::string_view line, float* out, int count);
    // Either way; complete is false when the line has fewer words.
    bool ReadCoordinatesText(std::string_view line, float* out, int count, bool& complete);
    void ParsePositionText(std::string_view line);
    void ParseNormalText(std::string_view line);
    void ParseTexCoordText(std::string_view line);
    // A face line of plain corners (a, a/b, a//c, a/b/c with unsigned
    // indices of up to nine digits, none 0) read in one pass; false, with
    // nothing changed, for any other line, which the general form reads.
    bool ParsePlainFaceText(std::string_view line);
    void ParseFaceText(bool continuation);
    bool ParseFaceVertexText(std::string_view word);
    bool ResolveFaceIndex(std::string_view text, size_t count, int32_t& index, bool& relative);
    // False, with nothing changed, when the chunks cannot be joined.
    bool ParseChunked(const ChunkRanges& ranges, size_t size, const ChunkReader& read);
    // False, with nothing changed, when the mesh arrays cannot be had.
    bool JoinChunks(std::vector<ObjLoader*>& chunks);
    void AssignFacesToMaterial(size_t first, size_t end);

    void ParseLine(const std::string& rawLine);
    void ParseStatement(const std::string& line);
    void ParsePosition(const std::vector<std::string>& words);
    void ParseNormal(const std::vector<std::string>& words);
    void ParseTexCoord(const std::vector<std::string>& words);
    void ParseFace(const std::vector<std::string>& words, bool continuation);
    bool ParseFaceVertex(const std::string& word);
    void Triangulate();
    void ParseUseMtl(const std::string& line);
    void ParseMtlLib(const std::string& line);
    void ResolveIndices();

    // MTL pass and textures.
    void ReadMaterialLibraries();
    // Adds the name of every material the library defines to `defined`.
    void ParseMtl(QIODevice& device, const QString& libraryFolder, std::set<std::string>& defined);
    void ParseMtlLine(const std::string& line, const QString& libraryFolder);
    void ParseNewMtl(const std::string& line);
    void ParseMapKd(const std::string& line, const QString& libraryFolder);
    void DropUnusedTextures();
    void LoadTextures();
    // Each face's texture tag, in place.
    void AssignFaceTextures();
    void AddFileFace(int32_t a, int32_t b, int32_t c);

    LineSource lineSource;
    ChunkOptions chunkOptions;
    // Set on the loaders of single chunks.
    bool chunkPart = false;
    std::vector<DeferredStatement> deferred;
    std::vector<RelativeIndex> relativeIndices;
    // The words of the line being parsed (views into the file's bytes).
    std::vector<std::string_view> lineWords;
    // The face runs of currentMaterial, found once per material switch.
    std::vector<FaceRun>* currentFaces = nullptr;

    QStringList materialLibraries;
    std::map<std::string, std::vector<FaceRun>> materialFaces;
    std::string currentMaterial = "default";
    std::map<std::string, TextureEntry> materialTextures;
    // Materials the libraries define without naming a texture: described,
    // and white by their own definition (their colours are ignored).
    std::set<std::string> plainMaterials;
    std::vector<int64_t> badPositions;
    std::vector<int64_t> badNormals;
    std::vector<int64_t> badTexCoords;

    // Face state across lines.
    bool continuationPending = false;
    bool lastWasNotFace = true;
    int32_t faceStart = -1;
    // The end of the first window that held a face and the counts there,
    // from which the rest of the file's faces are projected.
    static constexpr size_t kNoFaceYet = ~size_t(0);
    struct ProjectionBase
    {
        size_t offset = kNoFaceYet;
        size_t vertices = 0;
        size_t faces = 0;
    };
    ProjectionBase projectionBase;

    // The mesh's records and faces from these on are the file's: records
    // hold file numbers and faces no texture until Finish.
    size_t vertexBase = 0;
    size_t faceBase = 0;
    size_t FileVertexCount() const { return mesh->Vertices().size() - vertexBase; }
    size_t FileFaceCount() const { return mesh->Faces().size() - faceBase; }
    // Writable arrays of the mesh at their current sizes.
    OrbMesh::ArrayStorage MeshArrays();
    // The corners of the face line being read, kept until the line proves
    // plain.
    std::vector<FileVertex> lineCorners;
    size_t positionCount = 0;
    size_t normalCount = 0;
    size_t texCoordCount = 0;
};

// Loads one OBJ file into the mesh and returns what the loader noticed.
ImportResultFlags LoadObjFile(const QFileInfo& file, OrbTexturedMesh* mesh);
// The same through Qt's readLine, one line at a time, as the import read
// before: the reference for the one-pass reader.
ImportResultFlags LoadObjFileWith(const QFileInfo& file, OrbTexturedMesh* mesh, const ObjLoader::ChunkOptions& options);
ImportResultFlags LoadObjFileByLines(const QFileInfo& file, OrbTexturedMesh* mesh);
