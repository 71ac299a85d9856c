#pragma once

#include "Sources/Utils/VariableDocuments/IDocument.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vvar {

class IDataLink;

// The document: one table per kind, indexed by a variable's reference. The
// three tables of a scalar kind (values, defaults, links) always have the
// same length; object 0 is the root. Handles reach the tables through the
// VarRef-based accessors below, which check every reference they are given.
class Document final : public IDocument, public std::enable_shared_from_this<Document>
{
    // Handles need the document under a shared pointer, so only
    // CreateDocument can make one.
    struct MadeByCreateDocument
    {
        explicit MadeByCreateDocument() = default;
    };
    friend std::shared_ptr<IDocument> CreateDocument();

public:
    explicit Document(MadeByCreateDocument);
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    bool Save(std::shared_ptr<vstreams::IStream> stream) override;
    bool Load(std::shared_ptr<vstreams::IStream> stream) override;

    Variable Root() override;
    void ResetAll() override;

    Variable AddBool(const Variable& object, const std::string& name, bool value) override;
    Variable AddDouble(const Variable& object, const std::string& name, double value) override;
    Variable AddString(const Variable& object, const std::string& name, const std::string& value) override;
    Variable AddArray(const Variable& object, const std::string& name) override;
    Variable AddObject(const Variable& object, const std::string& name) override;

    Variable AppendBool(const Variable& array, bool value) override;
    Variable AppendDouble(const Variable& array, double value) override;
    Variable AppendString(const Variable& array, const std::string& value) override;
    Variable AppendArray(const Variable& array) override;
    Variable AppendObject(const Variable& array) override;

    // Accessors for handles; a reference outside the tables reads as None.
    bool Exists(VarRef ref) const;
    bool BoolValue(VarRef ref) const;
    double DoubleValue(VarRef ref) const;
    const std::string& StringValue(VarRef ref) const;
    bool StoreBool(VarRef ref, bool value);
    bool StoreDouble(VarRef ref, double value);
    bool StoreString(VarRef ref, const std::string& value);
    int Count(VarRef ref) const;
    VarRef ElementAt(VarRef ref, int i) const;
    VarRef MemberRef(VarRef ref, const std::string& name) const;
    const std::string* MemberNameAt(VarRef ref, int i) const;
    void Reset(VarRef ref);
    std::shared_ptr<IDataLink> Link(VarRef ref);
    Variable Handle(VarRef ref);

private:
    struct ObjectRecord
    {
        std::map<std::string, VarRef> members;
        std::vector<std::string> names; // in order of addition
    };

    // The ref of a container that `handle` names in this document, or None.
    VarRef OwnContainer(const Variable& handle, VarType type) const;
    // Makes a new variable of the kind (scalars get value, default and the
    // null link) and returns its reference.
    VarRef NewVariable(VarType type, bool b, double d, const std::string& s);
    Variable AddMember(const Variable& object, const std::string& name, VarType type, bool b, double d,
                       const std::string& s);
    Variable AppendElement(const Variable& array, VarType type, bool b, double d, const std::string& s);
    std::shared_ptr<IDataLink>* LinkSlot(VarRef ref);

    std::vector<double> m_doubleValues;
    std::vector<double> m_doubleDefaults;
    std::vector<std::shared_ptr<IDataLink>> m_doubleLinks;
    std::vector<uint8_t> m_boolValues;
    std::vector<uint8_t> m_boolDefaults;
    std::vector<std::shared_ptr<IDataLink>> m_boolLinks;
    std::vector<std::string> m_stringValues;
    std::vector<std::string> m_stringDefaults;
    std::vector<std::shared_ptr<IDataLink>> m_stringLinks;
    std::vector<std::vector<VarRef>> m_arrays;
    std::vector<ObjectRecord> m_objects;
};

} // namespace vvar
