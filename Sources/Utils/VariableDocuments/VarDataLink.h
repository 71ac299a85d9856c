#pragma once

#include "Sources/Utils/DataLinks/BaseDataLink.h"
#include "Sources/Utils/VariableDocuments/VarType.h"

namespace vvar {

class Document;

// The link of one scalar variable. A received value is stored in the
// variable, converted to its kind, through the document's setter (which
// sends the stored value to every peer), and is then forwarded as received
// to every peer but its sender. The document owns the link; the link refers
// back to it weakly, so a link kept past its document stores nothing.
class VarDataLink final : public BaseDataLink
{
public:
    VarDataLink(std::weak_ptr<Document> document, VarRef ref);

    void OnBool(const IDataLink* sender, bool value) override;
    void OnDouble(const IDataLink* sender, double value) override;
    void OnString(const IDataLink* sender, const std::string& value) override;

    VarRef Ref() const { return m_ref; }

private:
    std::weak_ptr<Document> m_document;
    VarRef m_ref;
};

} // namespace vvar
