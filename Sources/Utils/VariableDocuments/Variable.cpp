#include "Sources/Utils/VariableDocuments/Variable.h"

#include "Sources/Utils/DataLinks/NullLink.h"
#include "Sources/Utils/DataLinks/ValueConversions.h"
#include "Sources/Utils/VariableDocuments/Document.h"

namespace vvar {

Variable::Variable(std::shared_ptr<Document> document, VarRef ref)
    : m_document(std::move(document))
    , m_ref(m_document ? ref : VarRef{})
{
}

const Variable& Variable::Invalid()
{
    static const Variable invalid;
    return invalid;
}

VarType Variable::Type() const
{
    return m_document && m_document->Exists(m_ref) ? m_ref.type : VarType::None;
}

bool Variable::GetBool() const
{
    return m_document && m_document->BoolValue(m_ref);
}

double Variable::GetDouble() const
{
    return m_document ? m_document->DoubleValue(m_ref) : 0.0;
}

std::string Variable::GetString() const
{
    return m_document ? m_document->StringValue(m_ref) : std::string();
}

bool Variable::ToBool() const
{
    switch (Type()) {
    case VarType::Bool: return GetBool();
    case VarType::Double: return DoubleToBool(GetDouble());
    case VarType::String: return TextToBool(GetString());
    default: return false;
    }
}

double Variable::ToDouble() const
{
    switch (Type()) {
    case VarType::Bool: return BoolToDouble(GetBool());
    case VarType::Double: return GetDouble();
    case VarType::String: return TextToDouble(GetString());
    default: return 0.0;
    }
}

std::string Variable::ToString() const
{
    switch (Type()) {
    case VarType::Bool: return BoolToText(GetBool());
    case VarType::Double: return DoubleToText(GetDouble());
    case VarType::String: return GetString();
    default: return std::string();
    }
}

bool Variable::SetBool(bool value) const
{
    return m_document && m_document->StoreBool(m_ref, value);
}

bool Variable::SetDouble(double value) const
{
    return m_document && m_document->StoreDouble(m_ref, value);
}

bool Variable::SetString(const std::string& value) const
{
    return m_document && m_document->StoreString(m_ref, value);
}

int Variable::Count() const
{
    return m_document ? m_document->Count(m_ref) : 0;
}

Variable Variable::At(int i) const
{
    if (!m_document)
        return Invalid();
    return m_document->Handle(m_document->ElementAt(m_ref, i));
}

Variable Variable::Member(const std::string& name) const
{
    if (!m_document)
        return Invalid();
    return m_document->Handle(m_document->MemberRef(m_ref, name));
}

Variable Variable::Member(const char* name) const
{
    return name ? Member(std::string(name)) : Invalid();
}

std::string Variable::MemberName(int i) const
{
    const std::string* name = m_document ? m_document->MemberNameAt(m_ref, i) : nullptr;
    return name ? *name : std::string();
}

bool Variable::HasMember(const std::string& name) const
{
    return m_document && m_document->MemberRef(m_ref, name).type != VarType::None;
}

void Variable::Reset() const
{
    if (m_document)
        m_document->Reset(m_ref);
}

std::shared_ptr<IDataLink> Variable::Link() const
{
    return m_document ? m_document->Link(m_ref) : NullLink::Instance();
}

} // namespace vvar
