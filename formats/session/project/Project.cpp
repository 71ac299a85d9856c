/*
 * Builds projects from named parts, keeps the saved baseline and writes and reads the project
 * file. A project leaves the builder with step 0 committed and the baseline stored, so undo and
 * revert have a state to start from. The file holds the magic symbols, the static and tracked
 * counts, then the entries: name, offset, length and data. WriteTo and ReadFrom put the stream
 * back where it was when they fail.
 */
#include "formats/session/project/ProjectImpl.h"

#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"

namespace vproject {

namespace {

// Name length, offset and length fields and at least one data byte.
constexpr int64_t kSmallestEntry = 8 + 8 + 8 + 1;

// Build hands over the part tables themselves, not copies. A part added later also appears in
// projects already built, but not in their fixed list of tracked names.
class ProjectBuilder : public IProjectBuilder
{
public:
    void AddStaticPart(const std::string& name, Part part) override { m_static->parts[name] = std::move(part); }
    void AddTrackedPart(const std::string& name, Part part) override { m_tracked->parts[name] = std::move(part); }

    std::shared_ptr<IProject> Build(const std::string& magic, std::shared_ptr<vstreams::IStream> historyStream,
                                    std::shared_ptr<vstreams::IStream> baselineStream) override
    {
        if (!historyStream || !baselineStream)
            return {};
        auto project = std::make_shared<Project>(magic, m_static, m_tracked, std::move(historyStream),
                                                 std::move(baselineStream));
        std::vector<std::string> names;
        for (const auto& entry : m_tracked->parts)
            names.push_back(entry.first);
        // Commit has to come first: MarkSaved takes its saved marker from the current history
        // step, which does not exist until then.
        if (!project->Commit(names) || !project->MarkSaved())
            return {};
        return project;
    }

private:
    std::shared_ptr<ProjectData> m_static = std::make_shared<ProjectData>();
    std::shared_ptr<ProjectData> m_tracked = std::make_shared<ProjectData>();
};

// Uses find because the table is const and a lookup must not add a name; an unknown name gives a
// null part.
Part FindPart(const ProjectData& data, const std::string& name)
{
    const auto found = data.parts.find(name);
    return found == data.parts.end() ? Part() : found->second;
}

} // namespace

std::shared_ptr<IProjectBuilder> MakeProjectBuilder()
{
    return std::make_shared<ProjectBuilder>();
}

Project::Project(const std::string& magic, std::shared_ptr<ProjectData> staticParts,
                 std::shared_ptr<ProjectData> trackedParts, std::shared_ptr<vstreams::IStream> historyStream,
                 std::shared_ptr<vstreams::IStream> baselineStream)
    : m_magic(vstreams::MakeMagicSymbols(magic))
    , m_staticParts(std::move(staticParts))
    , m_trackedParts(std::move(trackedParts))
    , m_historyStream(std::move(historyStream))
    , m_baselineStream(std::move(baselineStream))
    , m_history(std::make_shared<History>(this))
{
    // This list is taken once; History uses it for the first index and for the commit after a
    // revert.
    for (const auto& entry : m_trackedParts->parts)
        m_trackedNames.push_back(entry.first);
}

Part Project::GetStaticPart(const std::string& name) const
{
    return FindPart(*m_staticParts, name);
}

Part Project::GetTrackedPart(const std::string& name) const
{
    return FindPart(*m_trackedParts, name);
}

bool Project::Commit(const std::vector<std::string>& names)
{
    return m_history->Commit(names);
}

bool Project::CommitPart(const std::string& name)
{
    return Commit({name});
}

bool Project::MarkSaved()
{
    vstreams::IStream& stream = *m_baselineStream;
    stream.Seek(0);
    // The index and flag are cleared before writing starts. If a part then fails, the project
    // counts as unsaved and there is nothing to revert to.
    m_baselineIndex.clear();
    m_saved = false;
    for (const auto& [name, part] : m_trackedParts->parts) {
        const int64_t at = stream.Position();
        if (at < 0 || !part || !part->WriteTo(m_baselineStream)) {
            stream.Seek(0);
            m_baselineIndex.clear();
            return false;
        }
        m_baselineIndex[name] = Extent{at, stream.Position() - at};
    }
    // Ties the baseline to the current step, so going back to that step reports the project as
    // saved until the next Commit clears the marker.
    m_history->ResetSavedMarker();
    m_saved = true;
    return true;
}

// Writes one entry whose offset is an absolute position in the stream, so a file must be read at
// the same position it was written to.
bool Project::WriteEntry(vstreams::IStream& stream, const std::shared_ptr<vstreams::IStream>& shared,
                         const std::string& name, const Part& part)
{
    const int64_t entryStart = stream.Position();
    vstreams::BinaryWriter writer(shared);
    writer.WriteString(name);
    const int64_t headerAt = writer.Position();
    // The extent is unknown until the part has written itself, so 16 placeholder bytes are filled
    // in afterwards. With the header at 112, data starts at 128; a part ending at 178 is stored as
    // offset 128, length 50.
    writer.WriteUInt64(static_cast<uint64_t>(-1)).WriteUInt64(0);
    const int64_t dataStart = writer.Position();
    bool ok = !writer.Failed() && part && part->WriteTo(shared);
    const int64_t end = stream.Position();
    // A part that writes no bytes fails the entry, in line with ReadEntries, which rejects a
    // length of zero.
    if (ok && dataStart >= 0 && end - dataStart >= 1) {
        writer.Seek(headerAt);
        writer.WriteUInt64(static_cast<uint64_t>(dataStart)).WriteUInt64(static_cast<uint64_t>(end - dataStart));
        // The header rewrite left the position in front of the data; the next entry has to start
        // behind it.
        ok = !writer.Failed() && stream.Seek(end) == end;
    } else {
        ok = false;
    }
    if (!ok)
        stream.Seek(entryStart);
    return ok;
}

bool Project::WriteTo(std::shared_ptr<vstreams::IStream> stream)
{
    if (!stream)
        return false;
    const int64_t remembered = stream->Position();
    vstreams::BinaryWriter writer(stream);
    bool ok = m_magic->WriteTo(stream);
    writer.WriteUInt64(m_staticParts->parts.size()).WriteUInt64(m_trackedParts->parts.size());
    ok = ok && !writer.Failed();
    // Static parts go first, then tracked ones. Once ok is false, the remaining parts are skipped.
    for (const ProjectData* data : {m_staticParts.get(), m_trackedParts.get()})
        for (const auto& [name, part] : data->parts)
            ok = ok && WriteEntry(*stream, stream, name, part);
    if (!ok)
        stream->Seek(remembered);
    return ok;
}

bool Project::ReadEntries(const std::shared_ptr<vstreams::IStream>& stream, uint64_t count)
{
    const int64_t size = stream->Size();
    for (uint64_t i = 0; i < count; ++i) {
        vstreams::BinaryReader reader(stream);
        std::string name;
        int64_t offset = -1;
        int64_t length = 0;
        reader.ReadString(name).ReadUInt64(offset).ReadUInt64(length);
        // The length is compared with size - offset, since offset + length could overflow. With
        // size 1000 and offset 900, a length of 100 passes and 101 fails.
        if (reader.Failed() || offset < 0 || length <= 0 || offset > size || length > size - offset)
            return false;
        if (Part part = GetTrackedPart(name)) {
            if (!part->ReadFrom(stream))
                return false;
        }
        // Moves on by the stored extent, however much the part consumed. This also steps over
        // entries whose name is not a tracked part.
        if (stream->Seek(offset + length) != offset + length)
            return false;
    }
    return true;
}

bool Project::ReadFrom(std::shared_ptr<vstreams::IStream> stream)
{
    if (!stream)
        return false;
    const int64_t remembered = stream->Position();
    vstreams::BinaryReader reader(stream);
    uint64_t staticCount = 0;
    uint64_t trackedCount = 0;
    bool ok = m_magic->ReadFrom(stream) && m_magic->Matches();
    reader.ReadUInt64(staticCount).ReadUInt64(trackedCount);
    ok = ok && !reader.Failed();
    // Each entry takes at least kSmallestEntry bytes: no count beyond that is real.
    const int64_t left = stream->Size() - stream->Position();
    // With 250 bytes left and 25 bytes per smallest entry, at most 10 entries fit; 4 static ones
    // then leave room for 6 tracked. Subtracting the static count, once it is known to fit, avoids
    // overflow in the sum.
    const uint64_t most = left > 0 ? static_cast<uint64_t>(left / kSmallestEntry) : 0;
    ok = ok && staticCount <= most && trackedCount <= most - staticCount;
    ok = ok && ReadEntries(stream, staticCount + trackedCount);
    if (!ok)
        stream->Seek(remembered);
    return ok;
}

} // namespace vproject
