/*
 * Turns a scanned fusion into numbered session chunks and rebuilds it from them. A reader seeks
 * its chunk, asks whether that chunk lives in the session buffer or in the file, and takes the
 * values in the order its writer put them; a writer frames its values between BeginChunk and
 * EndChunk. ReadStoredFusion and WriteFusion string these pieces together, reporting progress
 * between steps. The preset has to be in place before the volume is read, because the tracker is
 * given it first. Counts taken from the stream are checked against the bytes left before memory is
 * sized from them.
 */
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/file/OrbStoredFusion.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QString>

#include <cstring>

using namespace sessionfile;
using namespace sessionchunks;

namespace {

constexpr const char* kLoading = "#OrbSessionLoadingProgress";
constexpr const char* kSaving = "#OrbSessionSavingProgress";
// One shot's data: far beyond any colour frame, JPEG or raw.
constexpr int64_t kMaxShotData = int64_t(1) << 30;
// The smallest stored string: a count of 1 and its zero byte.
constexpr int64_t kMinString = 5;

// Divides the bytes left instead of multiplying the count, so a huge stored count cannot overflow
// the test. With 100 bytes left and 24 bytes each, 100 / 24 gives 4: a count of 4 passes and 5
// fails. A negative bytesLeft fails before the cast could turn it into a large unsigned number.
bool FitsIn(uint64_t count, uint64_t bytesEach, int64_t bytesLeft)
{
    return bytesLeft >= 0 && count <= static_cast<uint64_t>(bytesLeft) / bytesEach;
}

// Only logs; the caller still has to return its own failure.
void LogDamaged() { LogHub::LogCString("OrbSessionCantReadVXM", false); }

} // namespace

// Looks the preset up by the three stored names and remembers it in m_preset when found. A failed
// read or lookup returns null but leaves an earlier cached preset in place, so the return value
// and GetCachedPreset can differ.
std::shared_ptr<Preset> ScannedMeshSessionFile::ReadPreset()
{
    if (!SeekChunk(kPreset))
        return nullptr;
    const bool inBuffer = IsChunkInSessionBuffer(kPreset);
    std::string mode, kind, model;
    // The strings have no tags of their own, so their position alone tells mode, kind and model
    // apart.
    if (!ReadText(inBuffer, mode) || !ReadText(inBuffer, kind) || !ReadText(inBuffer, model))
        return nullptr;
    // Each name is one settings node; a "/" would walk elsewhere in the tree.
    for (const std::string* name : {&mode, &kind, &model})
        if (name->empty() || name->find('/') != std::string::npos)
            return nullptr;
    const QString qMode = QString::fromStdString(mode), qKind = QString::fromStdString(kind),
                  qModel = QString::fromStdString(model);
    std::shared_ptr<Preset> preset = m_presetCache != nullptr
                                         ? Settings::FusionPreset(*m_presetCache, qMode, qKind, qModel)
                                         : Settings::FusionPreset(qMode, qKind, qModel);
    if (preset)
        m_preset = preset;
    return preset;
}

// The order is the format: ReadPreset takes the first string, Preset::Kind, as its mode, the
// second, ObjectName, as its kind, and the third as its model. Swapping two of them would make the
// lookup walk to another settings node.
bool ScannedMeshSessionFile::WritePreset(const Preset& preset, bool inBuffer)
{
    ChunkHeader header;
    int64_t at = 0;
    // The && chain stops at the first failed write, so EndChunk runs only after the whole payload
    // went out. header and at carry the frame from BeginChunk to the matching EndChunk.
    return BeginChunk(inBuffer, header, kPreset, at) && WriteText(inBuffer, preset.Kind.toStdString())
           && WriteText(inBuffer, preset.ObjectName.toStdString()) && WriteText(inBuffer, preset.Model.toStdString())
           && EndChunk(inBuffer, header, at);
}

// Reads eleven integers and one float into locals first, so a short chunk leaves the fusion's
// header as it was. The values are copied as stored, with no range check here.
bool ScannedMeshSessionFile::ReadFusionHeader(OrbFusion& fusion)
{
    if (!SeekChunk(kFusionHeader))
        return false;
    const bool inBuffer = IsChunkInSessionBuffer(kFusionHeader);
    int32_t values[11];
    float height = 0.0f;
    for (int32_t& value : values)
        if (!ReadInt32(inBuffer, value))
            return false;
    if (!ReadFloat(inBuffer, height))
        return false;
    // The indices mirror the array in WriteFusionHeader. A field inserted in the middle of one
    // list has to be inserted at the same place in the other, and would shift the meaning of
    // sessions already saved.
    FusionHeader& h = fusion.Header();
    h.colorWidth = values[0];
    h.colorHeight = values[1];
    h.colorBytesPerRow = values[2];
    h.colorBytesPerFrame = values[3];
    h.depthWidth = values[4];
    h.depthHeight = values[5];
    h.depthBytesPerRow = values[6];
    h.depthBytesPerFrame = values[7];
    h.colorPixelType = values[8];
    h.externalColorCamera = values[9];
    h.faceTextureShot = values[10];
    h.initialHeight = height;
    return true;
}

bool ScannedMeshSessionFile::WriteFusionHeader(const OrbFusion& fusion, bool inBuffer)
{
    const FusionHeader& h = fusion.Header();
    const int32_t values[11] = {h.colorWidth,       h.colorHeight,      h.colorBytesPerRow,  h.colorBytesPerFrame,
                                h.depthWidth,       h.depthHeight,      h.depthBytesPerRow,  h.depthBytesPerFrame,
                                h.colorPixelType,   h.externalColorCamera, h.faceTextureShot};
    ChunkHeader header;
    int64_t at = 0;
    if (!BeginChunk(inBuffer, header, kFusionHeader, at))
        return false;
    for (int32_t value : values)
        if (!WriteInt32(inBuffer, value))
            return false;
    return WriteFloat(inBuffer, h.initialHeight) && EndChunk(inBuffer, header, at);
}

// Needs the fusion's preset set beforehand, since the new tracker receives it before it parses the
// stream. The tracker reads straight from the device, starting where SeekChunk left the position.
int ScannedMeshSessionFile::ReadVolume(OrbFusion& fusion)
{
    if (!SeekChunk(kFusionVolume))
        return fusionstate::kBadStream;
    auto tracker = std::make_unique<FusionTracker>();
    tracker->SetPreset(fusion.GetPreset().get());
    const int result = tracker->ReadState(GetDevice(IsChunkInSessionBuffer(kFusionVolume)));
    // On another result the half-read tracker dies with the unique_ptr and the fusion keeps what
    // it had.
    if (result == fusionstate::kRead)
        fusion.SetTracker(std::move(tracker));
    return result;
}

bool ScannedMeshSessionFile::WriteVolume(const OrbFusion& fusion, bool inBuffer)
{
    // Tested before BeginChunk, so a fusion without a tracker fails without opening a chunk.
    if (fusion.GetTracker() == nullptr)
        return false;
    ChunkHeader header;
    int64_t at = 0;
    return BeginChunk(inBuffer, header, kFusionVolume, at) && fusion.GetTracker()->WriteState(GetDevice(inBuffer))
           && EndChunk(inBuffer, header, at);
}

// Layout: a pair count and the pairs, a cut count and the cuts, then a selection flag with an
// optional serial. selectedSerial is cleared at the start and set only after the last read, so it
// is empty whenever null is returned.
std::unique_ptr<MultiFusionCalibration> ScannedMeshSessionFile::ReadCalibration(std::string& selectedSerial)
{
    selectedSerial.clear();
    if (!SeekChunk(kCalibration))
        return nullptr;
    const bool inBuffer = IsChunkInSessionBuffer(kCalibration);
    auto calibration = std::make_unique<MultiFusionCalibration>();
    int32_t pairs = 0;
    // A pair takes at least 2 * 5 + 64 = 74 bytes: two minimal strings and 64 bytes for the
    // transform. With 200 bytes left, a count of 2 passes and 3 is refused before the loop starts.
    if (!ReadInt32(inBuffer, pairs) || pairs < 0 || !FitsIn(static_cast<uint64_t>(pairs), 2 * kMinString + 64,
                                                            BytesLeft(inBuffer)))
        return nullptr;
    for (int32_t i = 0; i < pairs; ++i) {
        CalibrationPair pair;
        if (!ReadText(inBuffer, pair.BaseDeviceSerial) || !ReadText(inBuffer, pair.TargetDeviceSerial))
            return nullptr;
        for (float& value : pair.Transform)
            if (!ReadFloat(inBuffer, value))
                return nullptr;
        calibration->AddPair(pair);
    }
    int32_t cuts = 0;
    if (!ReadInt32(inBuffer, cuts) || cuts < 0
        || !FitsIn(static_cast<uint64_t>(cuts), kMinString + 60, BytesLeft(inBuffer)))
        return nullptr;
    for (int32_t i = 0; i < cuts; ++i) {
        CutData cut;
        // The pointers list the eleven floats in file order, matching the array in
        // WriteCalibration. UseAsVolumeBase is not among them because it is an integer stored
        // after the floats.
        float* floats[] = {&cut.CylPosX, &cut.CylPosY,  &cut.CylPosZ,  &cut.CylDirX,  &cut.CylDirY, &cut.CylDirZ,
                           &cut.CylDirNX, &cut.CylDirNY, &cut.CylDirNZ, &cut.LengthSq, &cut.RadiusSq};
        if (!ReadText(inBuffer, cut.Serial) || !ReadInt32(inBuffer, cut.UseCutCylinder)
            || !ReadInt32(inBuffer, cut.NotUseCylinderCutPlane))
            return nullptr;
        for (float* value : floats)
            if (!ReadFloat(inBuffer, *value))
                return nullptr;
        if (!ReadInt32(inBuffer, cut.UseAsVolumeBase))
            return nullptr;
        calibration->AddCutData(cut);
    }
    int32_t selected = 0;
    if (!ReadInt32(inBuffer, selected))
        return nullptr;
    // The serial is present only when the flag is positive; reading it after a 0 would run past
    // the calibration data.
    if (selected > 0) {
        std::string serial;
        if (!ReadText(inBuffer, serial))
            return nullptr;
        // A serial that names no entry selects nothing.
        if (calibration->FindBySerial(serial) != nullptr)
            selectedSerial = serial;
    }
    return calibration;
}

bool ScannedMeshSessionFile::WriteCalibration(const MultiFusionCalibration& calibration,
                                              const std::string& selectedSerial, bool inBuffer)
{
    ChunkHeader header;
    int64_t at = 0;
    if (!BeginChunk(inBuffer, header, kCalibration, at)
        || !WriteInt32(inBuffer, static_cast<int32_t>(calibration.Pairs().size())))
        return false;
    for (const CalibrationPair& pair : calibration.Pairs()) {
        if (!WriteText(inBuffer, pair.BaseDeviceSerial) || !WriteText(inBuffer, pair.TargetDeviceSerial))
            return false;
        for (float value : pair.Transform)
            if (!WriteFloat(inBuffer, value))
                return false;
    }
    if (!WriteInt32(inBuffer, static_cast<int32_t>(calibration.CutDataList().size())))
        return false;
    for (const CutData& cut : calibration.CutDataList()) {
        const float floats[] = {cut.CylPosX,  cut.CylPosY,  cut.CylPosZ,  cut.CylDirX,   cut.CylDirY,   cut.CylDirZ,
                                cut.CylDirNX, cut.CylDirNY, cut.CylDirNZ, cut.LengthSq, cut.RadiusSq};
        if (!WriteText(inBuffer, cut.Serial) || !WriteInt32(inBuffer, cut.UseCutCylinder)
            || !WriteInt32(inBuffer, cut.NotUseCylinderCutPlane))
            return false;
        for (float value : floats)
            if (!WriteFloat(inBuffer, value))
                return false;
        if (!WriteInt32(inBuffer, cut.UseAsVolumeBase))
            return false;
    }
    // The serial is looked up before the flag is written, so a name without a cut entry is stored
    // as 0 and no string follows. This agrees with the reader, which also drops a serial it cannot
    // find.
    const bool hasSelection = calibration.FindBySerial(selectedSerial) != nullptr;
    if (!WriteInt32(inBuffer, hasSelection ? 1 : 0) || (hasSelection && !WriteText(inBuffer, selectedSerial)))
        return false;
    return EndChunk(inBuffer, header, at);
}

// Reads the whole payload into one block, decodes and checks it there, then builds a local mesh
// and moves it out at the end. A failure on the way leaves the caller's mesh untouched. The
// topology is not updated here; ReadStoredFusion does that afterwards.
bool ScannedMeshSessionFile::ReadOlderMesh(OrbMesh& mesh)
{
    if (!SeekChunk(kOlderMesh))
        return false;
    const bool inBuffer = IsChunkInSessionBuffer(kOlderMesh);
    uint64_t vertices = 0, faces = 0, texCoords = 0, corners = 0;
    if (!ReadUInt64(inBuffer, vertices) || !ReadUInt64(inBuffer, faces) || !ReadUInt64(inBuffer, texCoords)
        || !ReadUInt64(inBuffer, corners))
        return false;
    const int64_t left = BytesLeft(inBuffer);
    // The single checks come first on purpose: once each count is known to fit in the bytes left,
    // the products and their sum cannot overflow. Three vertices, one face, three texture
    // coordinates and three corners need 72 + 16 + 24 + 12 = 124 bytes. The vertex limit keeps
    // indices within int32_t, and there must be at least three corner entries per face; surplus
    // entries are loaded but not used.
    if (!FitsIn(vertices, 24, left) || !FitsIn(faces, 16, left) || !FitsIn(texCoords, 8, left)
        || !FitsIn(corners, 4, left) || !FitsIn(vertices * 24 + faces * 16 + texCoords * 8 + corners * 4, 1, left)
        || vertices > INT32_MAX || corners < faces * 3) {
        LogDamaged();
        return false;
    }
    std::vector<char> block(static_cast<size_t>(vertices * 24 + faces * 16 + texCoords * 8 + corners * 4));
    // Four zero counts give an empty block, which skips the read and ends as an empty mesh.
    if (!block.empty() && !ReadBytes(inBuffer, block.data(), static_cast<int64_t>(block.size())))
        return false;
    const char* at = block.data();
    // Both lambdas move the shared cursor at, so the order of the calls below is the file layout.
    // They do no bounds check; the size test above covers them.
    auto nextInt = [&at]() {
        const int32_t value = DecodeInt32(at);
        at += 4;
        return value;
    };
    auto nextFloat = [&nextInt]() {
        const int32_t bits = nextInt();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    };
    std::vector<vmesh::Float3> positions(static_cast<size_t>(vertices)), normals(static_cast<size_t>(vertices));
    for (uint64_t i = 0; i < vertices; ++i) {
        // Braced initialisers evaluate left to right, which makes x, y and z come off the cursor
        // in that order. Passing the same calls as ordinary function arguments would not guarantee
        // it.
        positions[i] = {nextFloat(), nextFloat(), nextFloat()};
        normals[i] = {nextFloat(), nextFloat(), nextFloat()};
    }
    // Vertex records start as (i, i, -1); corners may split them below.
    std::vector<OrbMesh::Vertex> records(static_cast<size_t>(vertices));
    for (uint64_t i = 0; i < vertices; ++i)
        records[i] = {static_cast<int32_t>(i), static_cast<int32_t>(i), -1, -1};
    std::vector<OrbMesh::Face> faceList(static_cast<size_t>(faces));
    for (OrbMesh::Face& face : faceList) {
        for (int32_t& corner : face.corner) {
            corner = nextInt();
            // Corners are checked against the stored vertex count because they index records in
            // the split loop below.
            if (corner < 0 || static_cast<uint64_t>(corner) >= vertices)
                return false;
        }
        face.tag = nextInt();
        if (face.tag < -1)
            return false;
    }
    std::vector<vmesh::Float2> uvs(static_cast<size_t>(texCoords));
    for (vmesh::Float2& uv : uvs)
        uv = {nextFloat(), nextFloat()};
    for (OrbMesh::Face& face : faceList)
        for (int32_t& corner : face.corner) {
            // Texture indices come after the coordinates, one per corner in face order, with -1
            // for none.
            const int32_t texture = nextInt();
            if (texture < -1 || (texture >= 0 && static_cast<uint64_t>(texture) >= texCoords))
                return false;
            OrbMesh::Vertex& record = records[static_cast<size_t>(corner)];
            // The first textured corner claims the vertex's record, and later corners with the
            // same index share it. Say there are 3 vertices and vertex 1 was claimed with texture
            // 4: a corner asking for 9 appends record 3 as (1, 1, 9) and now points to 3. Another
            // corner of vertex 1 asking for 9 gets record 4, since split records are not searched
            // for reuse.
            if (record.texCoord == -1 || record.texCoord == texture) {
                record.texCoord = texture;
                continue;
            }
            // Keeps the index of the appended record representable in the int32_t corner.
            if (records.size() >= static_cast<size_t>(INT32_MAX))
                return false;
            // push_back may reallocate and leave the reference record dangling; its values are
            // copied into the temporary first, and it must not be used after this line.
            records.push_back({record.position, record.normal, texture, -1});
            corner = static_cast<int32_t>(records.size() - 1);
        }
    OrbMesh read;
    if (!read.ReservePositions(positions.size()))
        return false;
    for (const vmesh::Float3& p : positions)
        read.AddPosition(p);
    read.ReserveNormals(normals.size());
    for (const vmesh::Float3& n : normals)
        read.AddNormal(n);
    // Added in vector order, because the face corners are now indices into records, split ones
    // included.
    for (const OrbMesh::Vertex& record : records)
        read.AddVertexRecord(record.position, record.normal, record.texCoord, -1);
    for (const OrbMesh::Face& face : faceList)
        read.AddFace(face.corner[0], face.corner[1], face.corner[2], face.tag);
    for (const vmesh::Float2& uv : uvs)
        read.AddTexCoord(uv.u, uv.v);
    mesh = std::move(read);
    return true;
}

// Expects the position at the count. The shots are gathered in a local vector, so the caller's
// list changes only when the whole list was read.
bool ScannedMeshSessionFile::ReadShotList(bool inBuffer, std::vector<FusionShot>& shots)
{
    int32_t count = 0;
    if (!ReadInt32(inBuffer, count))
        return false;
    if (count < 0 || !FitsIn(static_cast<uint64_t>(count), FusionShot::kRecordSize, BytesLeft(inBuffer))) {
        LogDamaged();
        return false;
    }
    std::vector<FusionShot> read(static_cast<size_t>(count));
    for (FusionShot& shot : read) {
        // The tail of the stored record is read to keep the position right and then dropped;
        // WriteShotList fills it with zeros.
        uint8_t pointer[FusionShot::kRecordSize - FusionShot::kFieldBytes];
        if (!ReadBytes(inBuffer, shot.fields.data(), FusionShot::kFieldBytes)
            || !ReadBytes(inBuffer, pointer, sizeof pointer))
            return false;
        const int32_t length = shot.DataLength();
        // A length of 0 or less means no data follows, and the shot is kept with its fields alone.
        if (length <= 0)
            continue;
        // Checked per shot because earlier shots have already used up part of the chunk; the count
        // check covered the records but not their data.
        if (length > kMaxShotData || length > BytesLeft(inBuffer)) {
            LogDamaged();
            return false;
        }
        shot.data.resize(static_cast<size_t>(length));
        if (!ReadBytes(inBuffer, shot.data.data(), length))
            return false;
    }
    shots = std::move(read);
    return true;
}

bool ScannedMeshSessionFile::WriteShotList(bool inBuffer, const std::vector<FusionShot>& shots)
{
    if (!WriteInt32(inBuffer, static_cast<int32_t>(shots.size())))
        return false;
    const uint8_t zeros[FusionShot::kRecordSize - FusionShot::kFieldBytes] = {};
    for (const FusionShot& shot : shots) {
        // The length field must describe the bytes that follow.
        FusionShot record = shot;
        // Set on the copy, so the caller's shot keeps its own field. If the stored length
        // disagreed with the data, the reader would start the next record at the wrong byte.
        record.SetInt32At(FusionShot::kDataLengthAt, static_cast<int32_t>(shot.data.size()));
        if (!WriteBytes(inBuffer, record.fields.data(), FusionShot::kFieldBytes)
            || !WriteBytes(inBuffer, zeros, sizeof zeros)
            || (!shot.data.empty()
                && !WriteBytes(inBuffer, shot.data.data(), static_cast<int64_t>(shot.data.size()))))
            return false;
    }
    return true;
}

bool ScannedMeshSessionFile::ReadShots(int chunk, std::vector<FusionShot>& shots)
{
    return SeekChunk(chunk) && ReadShotList(IsChunkInSessionBuffer(chunk), shots);
}

bool ScannedMeshSessionFile::WriteShots(int chunk, const std::vector<FusionShot>& shots, bool inBuffer)
{
    ChunkHeader header;
    int64_t at = 0;
    return BeginChunk(inBuffer, header, chunk, at) && WriteShotList(inBuffer, shots) && EndChunk(inBuffer, header, at);
}

// If the chunk cannot be read, the fusion keeps its current shots. Once they are cleared, a shot
// refused by AddShot empties the list again, so a partial set is not left behind.
bool ScannedMeshSessionFile::ReadDecodedShots(OrbFusion& fusion)
{
    std::vector<FusionShot> shots;
    if (!ReadShots(kDecodedShots, shots))
        return false;
    fusion.ClearShots();
    for (FusionShot& shot : shots)
        if (!fusion.AddShot(shot.Width(), shot.Height(), std::move(shot.data), shot.GetKind())) {
            fusion.ClearShots();
            return false;
        }
    return true;
}

bool ScannedMeshSessionFile::WriteDecodedShots(const OrbFusion& fusion, bool inBuffer)
{
    std::vector<FusionShot> shots;
    for (int i = 0; i < fusion.GetShotCount(); ++i)
        shots.push_back(*fusion.GetShotRecord(i));
    return WriteShots(kDecodedShots, shots, inBuffer);
}

bool ScannedMeshSessionFile::ReadBox(OrbMeshOperations& operations)
{
    if (!SeekChunk(kBox))
        return false;
    const bool inBuffer = IsChunkInSessionBuffer(kBox);
    int32_t valid = 0, printable = 0;
    vmesh::Float3 size, centre;
    if (!ReadInt32(inBuffer, valid) || !ReadFloat(inBuffer, size.x) || !ReadFloat(inBuffer, size.y)
        || !ReadFloat(inBuffer, size.z) || !ReadFloat(inBuffer, centre.x) || !ReadFloat(inBuffer, centre.y)
        || !ReadFloat(inBuffer, centre.z) || !ReadInt32(inBuffer, printable))
        return false;
    // With the flag at 0 the six floats are still consumed, but the current box stays; the
    // printable state is set either way.
    if (valid != 0)
        operations.SetBoundingBox(size, centre);
    operations.SetPrintable(printable != 0);
    return true;
}

// Size and centre are written even without a bounding box, so the chunk has the same eight values
// in both cases and the printable flag keeps its place.
bool ScannedMeshSessionFile::WriteBox(const OrbMeshOperations& operations, bool inBuffer)
{
    const vmesh::Float3& size = operations.GetBoxSize();
    const vmesh::Float3& centre = operations.GetBoxCentre();
    ChunkHeader header;
    int64_t at = 0;
    return BeginChunk(inBuffer, header, kBox, at) && WriteInt32(inBuffer, operations.HasBoundingBox() ? 1 : 0)
           && WriteFloat(inBuffer, size.x) && WriteFloat(inBuffer, size.y) && WriteFloat(inBuffer, size.z)
           && WriteFloat(inBuffer, centre.x) && WriteFloat(inBuffer, centre.y) && WriteFloat(inBuffer, centre.z)
           && WriteInt32(inBuffer, operations.IsPrintable() ? 1 : 0) && EndChunk(inBuffer, header, at);
}

bool ScannedMeshSessionFile::ReadMeshChunk(int chunk, OrbMesh& mesh)
{
    return SeekChunk(chunk) && ReadMesh(IsChunkInSessionBuffer(chunk), mesh);
}

bool ScannedMeshSessionFile::WriteMeshChunk(int chunk, const OrbMesh& mesh, bool inBuffer)
{
    ChunkHeader header;
    int64_t at = 0;
    return BeginChunk(inBuffer, header, chunk, at) && WriteMesh(inBuffer, mesh) && EndChunk(inBuffer, header, at);
}

// An absent chunk returns false without assigning budget, so a caller wanting a default has to set
// it itself.
bool ScannedMeshSessionFile::ReadExportVertexBudget(int32_t& budget)
{
    return SeekChunk(kExportVertexBudget) && ReadInt32(IsChunkInSessionBuffer(kExportVertexBudget), budget);
}

bool ScannedMeshSessionFile::WriteExportVertexBudget(int32_t budget, bool inBuffer)
{
    ChunkHeader header;
    int64_t at = 0;
    return BeginChunk(inBuffer, header, kExportVertexBudget, at) && WriteInt32(inBuffer, budget)
           && EndChunk(inBuffer, header, at);
}

bool ScannedMeshSessionFile::ReadExportLastValue(float& value)
{
    return SeekChunk(kExportLastValue) && ReadFloat(IsChunkInSessionBuffer(kExportLastValue), value);
}

bool ScannedMeshSessionFile::WriteExportLastValue(float value, bool inBuffer)
{
    ChunkHeader header;
    int64_t at = 0;
    return BeginChunk(inBuffer, header, kExportLastValue, at) && WriteFloat(inBuffer, value)
           && EndChunk(inBuffer, header, at);
}

// The payload is a single raw byte, unlike the flags in ReadBox, which are stored as 32-bit
// integers.
bool ScannedMeshSessionFile::ReadByteChunk(int chunk, uint8_t& value)
{
    return SeekChunk(chunk) && ReadBytes(IsChunkInSessionBuffer(chunk), &value, 1);
}

bool ScannedMeshSessionFile::WriteByteChunk(int chunk, uint8_t value, bool inBuffer)
{
    ChunkHeader header;
    int64_t at = 0;
    return BeginChunk(inBuffer, header, chunk, at) && WriteBytes(inBuffer, &value, 1) && EndChunk(inBuffer, header, at);
}

// Assembles a new fusion step by step and returns null when a required step fails, discarding the
// partial object. The preset, the processed mesh and the box are optional here: failing to read
// them does not stop the load.
std::unique_ptr<OrbStoredFusion> ScannedMeshSessionFile::ReadStoredFusion()
{
    if (GetDevice(false) == nullptr)
        return nullptr;
    LogHub::Progress(0.0f, kLoading);
    // A preset cached earlier is reused. The result of ReadPreset is ignored because it stores
    // what it finds in m_preset, which may still be null below.
    if (!m_preset)
        ReadPreset();
    auto fusion = std::make_unique<OrbStoredFusion>();
    fusion->SetPreset(m_preset);
    LogHub::Progress(0.1f, kLoading);
    if (!ReadFusionHeader(*fusion))
        return nullptr;
    LogHub::Progress(0.25f, kLoading);
    const int volume = ReadVolume(*fusion);
    // Only the case where the volume does not fit gets its own message; both failures then end the
    // load.
    if (volume == fusionstate::kVolumeTooLarge)
        LogTranslatedError(QStringLiteral("#OrbSessionNotEnoughMemoryForAllocation"));
    if (volume != fusionstate::kRead)
        return nullptr;
    LogHub::Progress(0.5f, kLoading);
    std::string selected;
    std::unique_ptr<MultiFusionCalibration> calibration = ReadCalibration(selected);
    if (!calibration)
        return nullptr;
    fusion->SetCalibration(std::move(calibration));
    // The selection goes in after the calibration that holds the entries it names.
    fusion->SelectCutData(selected);
    LogHub::Progress(0.7f, kLoading);

    OrbMesh fused;
    // Falls back to the older block when chunk 13 is absent and also when its mesh cannot be read.
    if (!ReadMeshChunk(kFusedMesh, fused) && !ReadOlderMesh(fused))
        return nullptr;
    fused.UpdateTopology();
    *fusion->GetMesh() = std::move(fused);
    // The operations are pointed at the fusion's own mesh, not at the local fused, which has been
    // moved from.
    fusion->GetMeshOps().SetMesh(fusion->GetMesh());

    // ReadMeshChunk seeks again by itself; the test here just avoids creating a mesh when the
    // chunk is absent. An unreadable processed mesh is dropped and loading goes on without a
    // backup mesh.
    if (GetKind() == 1 && SeekChunk(kProcessedMesh)) {
        auto processed = std::make_unique<OrbMesh>();
        if (ReadMeshChunk(kProcessedMesh, *processed)) {
            processed->UpdateTopology();
            fusion->SetBackupMesh(std::move(processed));
        }
    }
    ReadBox(fusion->GetMeshOps());
    LogHub::Progress(0.8f, kLoading);
    if (!ReadShots(kFirstShots, fusion->FirstShots()))
        return nullptr;
    LogHub::Progress(0.9f, kLoading);
    if (!ReadShots(kCompressedShots, fusion->CompressedShots()))
        return nullptr;
    // Runs last, when both the first and the compressed shots have been loaded.
    fusion->ReloadShotImages();
    return fusion;
}

// Writes the chunks ReadStoredFusion needs, except the preset, which WritePreset has to store
// separately. A failure returns at once, with the chunks before it already written. The fusion is
// not const because missing compressed shots are computed here.
bool ScannedMeshSessionFile::WriteFusion(OrbFusion& fusion, bool inBuffer)
{
    LogHub::Progress(0.0f, kSaving);
    if (!WriteFusionHeader(fusion, inBuffer))
        return false;
    LogHub::Progress(0.1f, kSaving);
    if (!WriteVolume(fusion, inBuffer))
        return false;
    LogHub::Progress(0.25f, kSaving);
    // The reader requires a calibration chunk, so a fusion without a calibration cannot be saved.
    if (fusion.GetCalibration() == nullptr)
        return false;
    const CutData* selected = fusion.GetSelectedCutData();
    if (!WriteCalibration(*fusion.GetCalibration(), selected != nullptr ? selected->Serial : std::string(), inBuffer))
        return false;
    LogHub::Progress(0.5f, kSaving);
    if (!WriteMeshChunk(kFusedMesh, *fusion.GetMesh(), inBuffer))
        return false;
    // Stricter than the reader: for kind 1, saving fails when HasMesh is false, while loading
    // accepts a missing chunk 15.
    if (GetKind() == 1 && (!fusion.HasMesh() || !WriteMeshChunk(kProcessedMesh, *fusion.GetBackupMesh(), inBuffer)))
        return false;
    if (!WriteBox(fusion.GetMeshOps(), inBuffer))
        return false;
    LogHub::Progress(0.75f, kSaving);
    // Does nothing once compressed shots exist, so the second call below costs nothing after the
    // first has filled the list.
    auto compressIfEmpty = [&fusion]() {
        if (!fusion.CompressedShots().empty())
            return;
        LogHub::LogCString("Compressing image data", false);
        fusion.ComputeShotColors();
        LogHub::LogCString("Compressing done", false);
    };
    compressIfEmpty();
    if (!WriteShots(kFirstShots, fusion.FirstShots(), inBuffer))
        return false;
    LogHub::Progress(0.9f, kSaving);
    compressIfEmpty();
    return WriteShots(kCompressedShots, fusion.CompressedShots(), inBuffer);
}
