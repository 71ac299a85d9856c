// The binary stream form of a document: "VVAR", the string "root" and the
// root object as a value. A value is a kind byte and its payload; strings
// are an unsigned 64-bit byte count and the bytes; counts of arrays and
// objects are 32-bit; all little-endian.
#include "Sources/Utils/VariableDocuments/Document.h"

#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"

#include <cstring>

namespace vvar {

namespace {

const char kMagic[4] = {'V', 'V', 'A', 'R'};
const char kRootName[] = "root";

// Smallest stored sizes, used to bound counts read from a stream: a value is
// at least a kind byte and a one-byte boolean; a member adds its name count.
constexpr uint64_t kMinValueBytes = 2;
constexpr uint64_t kMinMemberBytes = 8 + kMinValueBytes;

bool IsKnownKind(uint8_t kind)
{
    return kind >= static_cast<uint8_t>(VarType::Bool) && kind <= static_cast<uint8_t>(VarType::Object);
}

// Strings are written as count and bytes by hand: an empty string must not
// depend on whether the stream accepts a write of zero bytes.
void WriteText(vstreams::BinaryWriter& writer, const std::string& text)
{
    writer.WriteUInt64(text.size());
    if (!text.empty())
        writer.WriteRaw(text.data(), static_cast<int64_t>(text.size()));
}

class DocumentWriter
{
public:
    DocumentWriter(Document& document, vstreams::BinaryWriter& writer)
        : m_document(document)
        , m_writer(writer)
    {
    }

    bool WriteValue(VarRef ref)
    {
        m_writer.WriteUInt8(static_cast<uint8_t>(ref.type));
        switch (ref.type) {
        case VarType::Bool: m_writer.WriteUInt8(m_document.BoolValue(ref) ? 1 : 0); break;
        case VarType::Double: m_writer.WriteDouble(m_document.DoubleValue(ref)); break;
        case VarType::String: WriteText(m_writer, m_document.StringValue(ref)); break;
        case VarType::Array: {
            const int count = m_document.Count(ref);
            m_writer.WriteUInt32(static_cast<uint32_t>(count));
            for (int i = 0; i < count && !m_writer.Failed(); ++i) {
                if (!WriteValue(m_document.ElementAt(ref, i)))
                    return false;
            }
            break;
        }
        case VarType::Object: {
            const int count = m_document.Count(ref);
            m_writer.WriteUInt32(static_cast<uint32_t>(count));
            for (int i = 0; i < count && !m_writer.Failed(); ++i) {
                WriteText(m_writer, *m_document.MemberNameAt(ref, i));
                if (!WriteValue(m_document.ElementAt(ref, i)))
                    return false;
            }
            break;
        }
        case VarType::None: return false;
        }
        return !m_writer.Failed();
    }

private:
    Document& m_document;
    vstreams::BinaryWriter& m_writer;
};

// Pours stored values into the variables a document already has. A stored
// value that has no target of the same kind is read past, so the values
// after it stay in step; only short reads, unknown kinds and counts larger
// than the bytes left fail the load.
class DocumentReader
{
public:
    DocumentReader(Document& document, std::shared_ptr<vstreams::IStream> stream)
        : m_document(document)
        , m_stream(std::move(stream))
        , m_reader(m_stream)
    {
    }

    vstreams::BinaryReader& Reader() { return m_reader; }

    // Whether `count` items of at least `minBytes` each can still follow.
    bool CountFits(uint64_t count, uint64_t minBytes)
    {
        const int64_t size = m_stream->Size();
        const int64_t position = m_stream->Position();
        if (size < 0 || position < 0 || position > size)
            return false;
        return count <= static_cast<uint64_t>(size - position) / minBytes;
    }

    bool ReadMembers(VarRef object, uint32_t count)
    {
        if (!CountFits(count, kMinMemberBytes))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            if (!ReadMember(object))
                return false;
        }
        return true;
    }

private:
    bool ReadMember(VarRef object)
    {
        if (object.type != VarType::Object)
            return false;
        std::string name;
        uint8_t kind = 0;
        m_reader.ReadString(name).ReadUInt8(kind);
        if (m_reader.Failed())
            return false;
        return ReadValue(kind, m_document.MemberRef(object, name));
    }

    bool ReadElement(VarRef array, uint32_t position)
    {
        uint8_t kind = 0;
        m_reader.ReadUInt8(kind);
        if (m_reader.Failed())
            return false;
        return ReadValue(kind, m_document.ElementAt(array, static_cast<int>(position)));
    }

    // Reads one value of the stored kind into `target`, or past it when the
    // target is missing or of another kind.
    bool ReadValue(uint8_t kind, VarRef target)
    {
        if (!IsKnownKind(kind))
            return false;
        if (static_cast<uint8_t>(target.type) != kind)
            return SkipValue(kind);
        switch (target.type) {
        case VarType::Bool: {
            bool value = false;
            m_reader.ReadBool(value);
            if (m_reader.Failed())
                return false;
            m_document.StoreBool(target, value);
            return true;
        }
        case VarType::Double: {
            double value = 0.0;
            m_reader.ReadUInt64(value);
            if (m_reader.Failed())
                return false;
            m_document.StoreDouble(target, value);
            return true;
        }
        case VarType::String: {
            std::string value;
            m_reader.ReadString(value);
            if (m_reader.Failed())
                return false;
            m_document.StoreString(target, value);
            return true;
        }
        case VarType::Array: {
            uint32_t count = 0;
            m_reader.ReadUInt32(count);
            if (m_reader.Failed() || !CountFits(count, kMinValueBytes))
                return false;
            for (uint32_t j = 0; j < count; ++j) {
                if (!ReadElement(target, j))
                    return false;
            }
            return true;
        }
        case VarType::Object: {
            uint32_t count = 0;
            m_reader.ReadUInt32(count);
            return !m_reader.Failed() && ReadMembers(target, count);
        }
        case VarType::None: break;
        }
        return false;
    }

    // Reads past one value without applying it. Nested containers are kept
    // on an explicit stack, so a deeply nested stream cannot exhaust the
    // call stack.
    bool SkipValue(uint8_t kind)
    {
        struct Pending
        {
            uint64_t remaining;
            bool named; // object members carry a name before their value
        };
        std::vector<Pending> pending;
        const auto skipOne = [this, &pending](uint8_t k) {
            std::string text;
            uint64_t number = 0;
            uint8_t byte = 0;
            uint32_t count = 0;
            switch (static_cast<VarType>(k)) {
            case VarType::Bool: m_reader.ReadUInt8(byte); break;
            case VarType::Double: m_reader.ReadUInt64(number); break;
            case VarType::String: m_reader.ReadString(text); break;
            case VarType::Array:
            case VarType::Object: {
                const bool named = static_cast<VarType>(k) == VarType::Object;
                m_reader.ReadUInt32(count);
                if (m_reader.Failed() || !CountFits(count, named ? kMinMemberBytes : kMinValueBytes))
                    return false;
                pending.push_back({count, named});
                break;
            }
            default: return false;
            }
            return !m_reader.Failed();
        };
        if (!skipOne(kind))
            return false;
        while (!pending.empty()) {
            if (pending.back().remaining == 0) {
                pending.pop_back();
                continue;
            }
            --pending.back().remaining;
            if (pending.back().named) {
                std::string name;
                m_reader.ReadString(name);
            }
            uint8_t nested = 0;
            m_reader.ReadUInt8(nested);
            if (m_reader.Failed() || !skipOne(nested))
                return false;
        }
        return true;
    }

    Document& m_document;
    std::shared_ptr<vstreams::IStream> m_stream;
    vstreams::BinaryReader m_reader;
};

} // namespace

bool Document::Save(std::shared_ptr<vstreams::IStream> stream)
{
    if (!stream)
        return false;
    const int64_t start = stream->Position();
    vstreams::BinaryWriter writer(stream);
    for (char c : kMagic)
        writer.WriteUInt8(static_cast<uint8_t>(c));
    if (!writer.Failed())
        WriteText(writer, kRootName);
    if (writer.Failed()) {
        stream->Seek(start);
        return false;
    }
    // A failure inside the root's value is not undone.
    DocumentWriter documentWriter(*this, writer);
    return documentWriter.WriteValue({VarType::Object, 0});
}

bool Document::Load(std::shared_ptr<vstreams::IStream> stream)
{
    if (!stream)
        return false;
    const int64_t start = stream->Position();
    const auto fail = [&stream, start] {
        stream->Seek(start);
        return false;
    };

    DocumentReader documentReader(*this, stream);
    vstreams::BinaryReader& reader = documentReader.Reader();
    uint8_t magic[4] = {};
    for (uint8_t& byte : magic)
        reader.ReadUInt8(byte);
    if (reader.Failed() || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return fail();

    std::string name;
    uint8_t kind = 0;
    uint32_t count = 0;
    reader.ReadString(name).ReadUInt8(kind).ReadUInt32(count);
    if (reader.Failed() || kind != static_cast<uint8_t>(VarType::Object) || name != kRootName)
        return fail();
    // Values applied before a failure stay applied.
    if (!documentReader.ReadMembers({VarType::Object, 0}, count))
        return fail();
    return true;
}

} // namespace vvar
