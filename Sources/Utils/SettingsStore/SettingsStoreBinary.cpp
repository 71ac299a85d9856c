// The binary settings form: QDataStream's default layout (big-endian; a text
// is a 32-bit byte count, 0xFFFFFFFF for a null text, then UTF-16 code units;
// a bool one byte; a float widened to a double), written and read by hand so
// that every count is checked against the bytes that remain.
//
//   text "VGSC" | int64 section count | section records
//   record: text name | text parent path | int32 type | bool has value
//           | value (when has value) | bool has base | text base (when has
//           base) | int64 child count | child records

#include "Sources/Utils/SettingsStore/SettingsFiles.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <cstring>

namespace {

const QString kMagic = QStringLiteral("VGSC");
const quint32 kNullText = 0xFFFFFFFFu;
// name, parent path, type, has value, has base, child count: the least a
// record takes, which bounds how many records the remaining bytes can hold.
const qint64 kMinRecordBytes = 4 + 4 + 4 + 1 + 1 + 8;

class BigEndianWriter
{
public:
    explicit BigEndianWriter(QByteArray& out)
        : m_out(out)
    {
    }

    void UInt32(quint32 value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_out.append(char((value >> shift) & 0xFF));
    }
    void Int32(qint32 value) { UInt32(quint32(value)); }
    void Int64(qint64 value)
    {
        const quint64 bits = quint64(value);
        for (int shift = 56; shift >= 0; shift -= 8)
            m_out.append(char((bits >> shift) & 0xFF));
    }
    void Bool(bool value) { m_out.append(char(value ? 1 : 0)); }
    void Double(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Int64(qint64(bits));
    }
    // Empty texts are written with the count 0, never as null.
    void Text(const QString& text)
    {
        UInt32(quint32(text.size()) * 2u);
        for (const QChar unit : text) {
            m_out.append(char(unit.unicode() >> 8));
            m_out.append(char(unit.unicode() & 0xFF));
        }
    }

private:
    QByteArray& m_out;
};

// Every read checks the bytes that remain; after the first failure every
// later read fails too, so a parse can check once at its end.
class BigEndianReader
{
public:
    explicit BigEndianReader(const QByteArray& in)
        : m_data(reinterpret_cast<const uchar*>(in.constData()))
        , m_size(in.size())
    {
    }

    bool Ok() const { return m_ok; }
    qint64 Remaining() const { return m_size - m_pos; }
    void Fail() { m_ok = false; }

    quint32 UInt32()
    {
        if (!Take(4))
            return 0;
        const uchar* p = m_data + m_pos - 4;
        return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    }
    qint32 Int32() { return qint32(UInt32()); }
    qint64 Int64()
    {
        const quint64 high = UInt32();
        const quint64 low = UInt32();
        return qint64((high << 32) | low);
    }
    bool Bool()
    {
        if (!Take(1))
            return false;
        return m_data[m_pos - 1] != 0; // as QDataStream: any non-zero byte
    }
    double Double()
    {
        const quint64 bits = quint64(Int64());
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A null text reads as empty; an odd count or one beyond the data fails.
    QString Text()
    {
        const quint32 bytes = UInt32();
        if (!m_ok || bytes == kNullText)
            return QString();
        if ((bytes & 1u) != 0 || qint64(bytes) > Remaining()) {
            m_ok = false;
            return QString();
        }
        const int units = int(bytes / 2);
        QString text(units, Qt::Uninitialized);
        const uchar* p = m_data + m_pos;
        for (int i = 0; i < units; ++i)
            text[i] = QChar(ushort((ushort(p[2 * i]) << 8) | p[2 * i + 1]));
        m_pos += bytes;
        return text;
    }

private:
    bool Take(qint64 bytes)
    {
        if (!m_ok || bytes > Remaining()) {
            m_ok = false;
            return false;
        }
        m_pos += bytes;
        return true;
    }

    const uchar* m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    bool m_ok = true;
};

void WriteBinaryNode(BigEndianWriter& out, const SettingsNode& node)
{
    out.Text(node.Name());
    out.Text(node.ParentPath());
    out.Int32(qint32(node.Type()));
    out.Bool(node.HasValue());
    if (node.HasValue()) {
        switch (node.Type()) {
        case SettingsType::Bool: out.Bool(node.GetBool()); break;
        case SettingsType::Int: out.Int32(node.GetInt()); break;
        case SettingsType::Float: out.Double(double(node.GetFloat())); break;
        case SettingsType::Double: out.Double(node.GetDouble()); break;
        case SettingsType::String: out.Text(node.GetString()); break;
        }
    }
    out.Bool(node.HasBase());
    if (node.HasBase())
        out.Text(node.GetBase());
    out.Int64(qint64(node.ChildCount()));
    for (quint64 i = 0; i < node.ChildCount(); ++i)
        WriteBinaryNode(out, node.ChildAt(i));
}

} // namespace

// Parsed in full before anything reaches the tree, so that a truncated or
// corrupt file changes nothing.
struct SettingsStore::BinaryRecord
{
    QString name;
    QString parentPath;
    SettingsType type = SettingsType::String;
    bool hasValue = false;
    bool boolValue = false;
    qint32 intValue = 0;
    double doubleValue = 0.0;
    QString textValue;
    bool hasBase = false;
    QString basePath;
    std::vector<BinaryRecord> children;
};

namespace {

using Record = SettingsStore::BinaryRecord;

// Reads the record of a node whose parent's full path is parentPath. A record
// must name a valid node under exactly that parent: a file claiming another
// parent would break the tree's paths.
bool ReadBinaryNode(BigEndianReader& in, const QString& parentPath, int depth, Record& record)
{
    if (depth > SettingsStore::kMaxDepth)
        return false;
    record.name = in.Text();
    record.parentPath = in.Text();
    const qint32 type = in.Int32();
    if (!in.Ok() || !SettingsNode::IsValidName(record.name) || record.parentPath != parentPath
        || type < qint32(SettingsType::Bool) || type > qint32(SettingsType::String))
        return false;
    record.type = SettingsType(type);
    record.hasValue = in.Bool();
    if (record.hasValue) {
        switch (record.type) {
        case SettingsType::Bool: record.boolValue = in.Bool(); break;
        case SettingsType::Int: record.intValue = in.Int32(); break;
        case SettingsType::Float:
        case SettingsType::Double: record.doubleValue = in.Double(); break;
        case SettingsType::String: record.textValue = in.Text(); break;
        }
    }
    record.hasBase = in.Bool();
    if (record.hasBase)
        record.basePath = in.Text();
    const qint64 childCount = in.Int64();
    if (!in.Ok() || childCount < 0 || childCount > in.Remaining() / kMinRecordBytes)
        return false;
    record.children.resize(size_t(childCount));
    const QString ownPath = parentPath.isEmpty() ? record.name : parentPath + QLatin1Char('/') + record.name;
    for (Record& child : record.children) {
        if (!ReadBinaryNode(in, ownPath, depth + 1, child))
            return false;
    }
    return in.Ok();
}

} // namespace

QByteArray SettingsStore::EncodeSections(const std::vector<const SettingsNode*>& sections) const
{
    QByteArray bytes;
    BigEndianWriter out(bytes);
    out.Text(kMagic);
    out.Int64(qint64(sections.size()));
    for (const SettingsNode* section : sections)
        WriteBinaryNode(out, *section);
    return bytes;
}

QByteArray SettingsStore::EncodeBinary() const
{
    return EncodeSections(std::vector<const SettingsNode*>(m_sections.begin(), m_sections.end()));
}

bool SettingsStore::DecodeBinary(const QByteArray& bytes)
{
    BigEndianReader in(bytes);
    if (in.Text() != kMagic || !in.Ok())
        return false;
    const qint64 sectionCount = in.Int64();
    if (!in.Ok() || sectionCount < 0 || sectionCount > in.Remaining() / kMinRecordBytes)
        return false;
    std::vector<Record> sections(static_cast<size_t>(sectionCount));
    for (Record& section : sections) {
        if (!ReadBinaryNode(in, QString(), 1, section))
            return false;
    }
    for (const Record& section : sections)
        ApplyBinaryRecord(section, nullptr);
    return true;
}

void SettingsStore::ApplyBinaryRecord(const BinaryRecord& record, SettingsNode* parent)
{
    const QString fullPath = parent ? parent->FullPath() + QLatin1Char('/') + record.name : record.name;
    SettingsNode* node = &FindNode(fullPath);
    if (node->IsNull())
        node = parent ? &parent->GetOrCreateChild(record.name) : &CreateNode(record.name, QString());

    // A record without a value clears the flag and keeps the old forms.
    node->SetTypeAndPresence(record.type, record.hasValue);
    if (record.hasValue) {
        switch (record.type) {
        case SettingsType::Bool: node->SetBool(record.boolValue); break;
        case SettingsType::Int: node->SetInt(record.intValue); break;
        case SettingsType::Float: node->SetFloat(NarrowToFloat(record.doubleValue)); break;
        case SettingsType::Double: node->SetDouble(record.doubleValue); break;
        case SettingsType::String: node->SetString(record.textValue); break;
        }
    }
    // A record without a base keeps the node's base.
    if (record.hasBase)
        node->SetBase(record.basePath);
    for (const Record& child : record.children)
        ApplyBinaryRecord(child, node);
}

bool SettingsStore::LoadBinary(const QString& path)
{
    QByteArray bytes;
    if (!settingsfiles::ReadWholeFile(path, kMaxFileSize, bytes))
        return false;
    return DecodeBinary(bytes);
}

bool SettingsStore::SaveBinary(const QString& path) const
{
    return settingsfiles::ReplaceFile(path, EncodeBinary(), SettingsFileAccess::Shared);
}

bool SettingsStore::SaveSectionBinary(const SettingsNode& section, const QString& path) const
{
    if (!IsOwnSection(section))
        return false;
    return settingsfiles::ReplaceFile(path, EncodeSections({&section}), SettingsFileAccess::Shared);
}
