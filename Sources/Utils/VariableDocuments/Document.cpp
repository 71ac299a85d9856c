#include "Sources/Utils/VariableDocuments/Document.h"

#include "Sources/Utils/DataLinks/NullLink.h"
#include "Sources/Utils/VariableDocuments/VarDataLink.h"

namespace vvar {

namespace {

bool InRange(int32_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

} // namespace

std::shared_ptr<IDocument> CreateDocument()
{
    return std::make_shared<Document>(Document::MadeByCreateDocument());
}

Document::Document(MadeByCreateDocument)
{
    m_objects.emplace_back();
}

Document::~Document() = default;

bool Document::Exists(VarRef ref) const
{
    switch (ref.type) {
    case VarType::Bool: return InRange(ref.index, m_boolValues.size());
    case VarType::Double: return InRange(ref.index, m_doubleValues.size());
    case VarType::String: return InRange(ref.index, m_stringValues.size());
    case VarType::Array: return InRange(ref.index, m_arrays.size());
    case VarType::Object: return InRange(ref.index, m_objects.size());
    case VarType::None: break;
    }
    return false;
}

Variable Document::Handle(VarRef ref)
{
    if (!Exists(ref))
        return Variable::Invalid();
    return Variable(shared_from_this(), ref);
}

Variable Document::Root()
{
    return Handle({VarType::Object, 0});
}

VarRef Document::OwnContainer(const Variable& handle, VarType type) const
{
    // A handle of another document must never index these tables.
    const VarRef ref = handle.Ref();
    if (handle.GetDocument().get() != this || ref.type != type || !Exists(ref))
        return {};
    return ref;
}

VarRef Document::NewVariable(VarType type, bool b, double d, const std::string& s)
{
    const auto& nullLink = NullLink::Instance();
    switch (type) {
    case VarType::Bool:
        m_boolValues.push_back(b ? 1 : 0);
        m_boolDefaults.push_back(b ? 1 : 0);
        m_boolLinks.push_back(nullLink);
        return {type, static_cast<int32_t>(m_boolValues.size() - 1)};
    case VarType::Double:
        m_doubleValues.push_back(d);
        m_doubleDefaults.push_back(d);
        m_doubleLinks.push_back(nullLink);
        return {type, static_cast<int32_t>(m_doubleValues.size() - 1)};
    case VarType::String:
        m_stringValues.push_back(s);
        m_stringDefaults.push_back(s);
        m_stringLinks.push_back(nullLink);
        return {type, static_cast<int32_t>(m_stringValues.size() - 1)};
    case VarType::Array:
        m_arrays.emplace_back();
        return {type, static_cast<int32_t>(m_arrays.size() - 1)};
    case VarType::Object:
        m_objects.emplace_back();
        return {type, static_cast<int32_t>(m_objects.size() - 1)};
    case VarType::None: break;
    }
    return {};
}

Variable Document::AddMember(const Variable& object, const std::string& name, VarType type, bool b, double d,
                             const std::string& s)
{
    const VarRef parent = OwnContainer(object, VarType::Object);
    if (parent.type == VarType::None || m_objects[parent.index].members.count(name) != 0)
        return Variable::Invalid();
    const VarRef ref = NewVariable(type, b, d, s);
    // Looked up after NewVariable, which may have moved the object table.
    ObjectRecord& record = m_objects[parent.index];
    record.members.emplace(name, ref);
    record.names.push_back(name);
    return Handle(ref);
}

Variable Document::AppendElement(const Variable& array, VarType type, bool b, double d, const std::string& s)
{
    const VarRef parent = OwnContainer(array, VarType::Array);
    if (parent.type == VarType::None)
        return Variable::Invalid();
    const VarRef ref = NewVariable(type, b, d, s);
    m_arrays[parent.index].push_back(ref);
    return Handle(ref);
}

Variable Document::AddBool(const Variable& object, const std::string& name, bool value)
{
    return AddMember(object, name, VarType::Bool, value, 0.0, EmptyText());
}

Variable Document::AddDouble(const Variable& object, const std::string& name, double value)
{
    return AddMember(object, name, VarType::Double, false, value, EmptyText());
}

Variable Document::AddString(const Variable& object, const std::string& name, const std::string& value)
{
    return AddMember(object, name, VarType::String, false, 0.0, value);
}

Variable Document::AddArray(const Variable& object, const std::string& name)
{
    return AddMember(object, name, VarType::Array, false, 0.0, EmptyText());
}

Variable Document::AddObject(const Variable& object, const std::string& name)
{
    return AddMember(object, name, VarType::Object, false, 0.0, EmptyText());
}

Variable Document::AppendBool(const Variable& array, bool value)
{
    return AppendElement(array, VarType::Bool, value, 0.0, EmptyText());
}

Variable Document::AppendDouble(const Variable& array, double value)
{
    return AppendElement(array, VarType::Double, false, value, EmptyText());
}

Variable Document::AppendString(const Variable& array, const std::string& value)
{
    return AppendElement(array, VarType::String, false, 0.0, value);
}

Variable Document::AppendArray(const Variable& array)
{
    return AppendElement(array, VarType::Array, false, 0.0, EmptyText());
}

Variable Document::AppendObject(const Variable& array)
{
    return AppendElement(array, VarType::Object, false, 0.0, EmptyText());
}

bool Document::BoolValue(VarRef ref) const
{
    return ref.type == VarType::Bool && Exists(ref) && m_boolValues[ref.index] != 0;
}

double Document::DoubleValue(VarRef ref) const
{
    return ref.type == VarType::Double && Exists(ref) ? m_doubleValues[ref.index] : 0.0;
}

const std::string& Document::StringValue(VarRef ref) const
{
    return ref.type == VarType::String && Exists(ref) ? m_stringValues[ref.index] : EmptyText();
}

// The link is copied out before it is told: its peers may add variables to
// this document while they are called, which can move the tables.
bool Document::StoreBool(VarRef ref, bool value)
{
    if (ref.type != VarType::Bool || !Exists(ref))
        return false;
    m_boolValues[ref.index] = value ? 1 : 0;
    const std::shared_ptr<IDataLink> link = m_boolLinks[ref.index];
    link->SendBool(value);
    return true;
}

bool Document::StoreDouble(VarRef ref, double value)
{
    if (ref.type != VarType::Double || !Exists(ref))
        return false;
    m_doubleValues[ref.index] = value;
    const std::shared_ptr<IDataLink> link = m_doubleLinks[ref.index];
    link->SendDouble(value);
    return true;
}

bool Document::StoreString(VarRef ref, const std::string& value)
{
    if (ref.type != VarType::String || !Exists(ref))
        return false;
    // Copied first: `value` may be this very table entry.
    const std::string stored = value;
    m_stringValues[ref.index] = stored;
    const std::shared_ptr<IDataLink> link = m_stringLinks[ref.index];
    link->SendString(stored);
    return true;
}

int Document::Count(VarRef ref) const
{
    if (!Exists(ref))
        return 0;
    if (ref.type == VarType::Array)
        return static_cast<int>(m_arrays[ref.index].size());
    if (ref.type == VarType::Object)
        return static_cast<int>(m_objects[ref.index].names.size());
    return 0;
}

VarRef Document::ElementAt(VarRef ref, int i) const
{
    if (i < 0 || i >= Count(ref))
        return {};
    if (ref.type == VarType::Array)
        return m_arrays[ref.index][i];
    return MemberRef(ref, m_objects[ref.index].names[i]);
}

VarRef Document::MemberRef(VarRef ref, const std::string& name) const
{
    if (ref.type != VarType::Object || !Exists(ref))
        return {};
    const auto& members = m_objects[ref.index].members;
    const auto found = members.find(name);
    return found == members.end() ? VarRef{} : found->second;
}

const std::string* Document::MemberNameAt(VarRef ref, int i) const
{
    if (ref.type != VarType::Object || i < 0 || i >= Count(ref))
        return nullptr;
    return &m_objects[ref.index].names[i];
}

void Document::Reset(VarRef ref)
{
    // Walked with an explicit stack, so a deep tree cannot exhaust the call
    // stack; children are pushed in reverse to keep the documented order
    // (elements in order, members by name).
    std::vector<VarRef> pending{ref};
    while (!pending.empty()) {
        const VarRef current = pending.back();
        pending.pop_back();
        if (!Exists(current))
            continue;
        switch (current.type) {
        case VarType::Bool: m_boolValues[current.index] = m_boolDefaults[current.index]; break;
        case VarType::Double: m_doubleValues[current.index] = m_doubleDefaults[current.index]; break;
        case VarType::String: m_stringValues[current.index] = m_stringDefaults[current.index]; break;
        case VarType::Array: {
            const auto& elements = m_arrays[current.index];
            pending.insert(pending.end(), elements.rbegin(), elements.rend());
            break;
        }
        case VarType::Object: {
            const auto& members = m_objects[current.index].members;
            for (auto it = members.rbegin(); it != members.rend(); ++it)
                pending.push_back(it->second);
            break;
        }
        case VarType::None: break;
        }
    }
}

void Document::ResetAll()
{
    Reset({VarType::Object, 0});
}

std::shared_ptr<IDataLink>* Document::LinkSlot(VarRef ref)
{
    if (!Exists(ref))
        return nullptr;
    switch (ref.type) {
    case VarType::Bool: return &m_boolLinks[ref.index];
    case VarType::Double: return &m_doubleLinks[ref.index];
    case VarType::String: return &m_stringLinks[ref.index];
    default: return nullptr;
    }
}

std::shared_ptr<IDataLink> Document::Link(VarRef ref)
{
    std::shared_ptr<IDataLink>* slot = LinkSlot(ref);
    if (!slot)
        return NullLink::Instance();
    if (*slot == NullLink::Instance())
        *slot = std::make_shared<VarDataLink>(weak_from_this(), ref);
    return *slot;
}

} // namespace vvar
