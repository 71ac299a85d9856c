#include "Sources/Utils/VariableDocuments/VarDataLink.h"

#include "Sources/Utils/DataLinks/ValueConversions.h"
#include "Sources/Utils/VariableDocuments/Document.h"

namespace vvar {

VarDataLink::VarDataLink(std::weak_ptr<Document> document, VarRef ref)
    : m_document(std::move(document))
    , m_ref(ref)
{
}

void VarDataLink::OnBool(const IDataLink* sender, bool value)
{
    if (IsBusy())
        return;
    BusyScope busy(*this);
    // Held for the call: a peer may drop the last other reference.
    if (const auto document = m_document.lock()) {
        switch (m_ref.type) {
        case VarType::Bool: document->StoreBool(m_ref, value); break;
        case VarType::Double: document->StoreDouble(m_ref, BoolToDouble(value)); break;
        case VarType::String: document->StoreString(m_ref, BoolToText(value)); break;
        default: break;
        }
    }
    ForwardBool(sender, value);
}

void VarDataLink::OnDouble(const IDataLink* sender, double value)
{
    if (IsBusy())
        return;
    BusyScope busy(*this);
    if (const auto document = m_document.lock()) {
        switch (m_ref.type) {
        case VarType::Bool: document->StoreBool(m_ref, DoubleToBool(value)); break;
        case VarType::Double: document->StoreDouble(m_ref, value); break;
        case VarType::String: document->StoreString(m_ref, DoubleToText(value)); break;
        default: break;
        }
    }
    ForwardDouble(sender, value);
}

void VarDataLink::OnString(const IDataLink* sender, const std::string& value)
{
    if (IsBusy())
        return;
    BusyScope busy(*this);
    if (const auto document = m_document.lock()) {
        switch (m_ref.type) {
        case VarType::Bool: document->StoreBool(m_ref, TextToBool(value)); break;
        case VarType::Double: document->StoreDouble(m_ref, TextToDouble(value)); break;
        case VarType::String: document->StoreString(m_ref, value); break;
        default: break;
        }
    }
    ForwardString(sender, value);
}

} // namespace vvar
