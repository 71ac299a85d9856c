#pragma once

#include "Sources/Utils/VariableDocuments/VarType.h"

#include <memory>
#include <string>

namespace vvar {

class Document;
class IDataLink;

// A light handle on one variable: a shared reference to its document and
// the variable's reference. Copies see the same variable. The invalid handle
// has no document; every operation on it is harmless (kind tests false but
// IsNull, getters false / 0.0 / "", setters false, Count 0, the null link).
class Variable
{
public:
    Variable() = default;
    Variable(std::shared_ptr<Document> document, VarRef ref);

    // The process-wide invalid handle that failing lookups copy.
    static const Variable& Invalid();

    VarType Type() const;
    bool IsNull() const { return Type() == VarType::None; }
    bool IsBool() const { return Type() == VarType::Bool; }
    bool IsDouble() const { return Type() == VarType::Double; }
    bool IsString() const { return Type() == VarType::String; }
    bool IsArray() const { return Type() == VarType::Array; }
    bool IsObject() const { return Type() == VarType::Object; }

    // The current value when the kind matches; false, 0.0 or "" otherwise.
    bool GetBool() const;
    double GetDouble() const;
    std::string GetString() const;

    // The current value converted from any scalar kind; false, 0.0 or ""
    // for containers and the invalid handle.
    bool ToBool() const;
    double ToDouble() const;
    std::string ToString() const;

    // Stores the value and tells the variable's link when the kind matches;
    // false (and no change) otherwise. Nothing is converted.
    bool SetBool(bool value) const;
    bool SetDouble(double value) const;
    bool SetString(const std::string& value) const;

    // Members of an object (in order of addition) or elements of an array.
    int Count() const;
    Variable At(int i) const;
    Variable Member(const std::string& name) const;
    Variable Member(const char* name) const;
    std::string MemberName(int i) const;
    bool HasMember(const std::string& name) const;

    // Restores declared values: scalars directly, containers member by member.
    void Reset() const;

    // The variable's data link, made on the first call for a scalar; the
    // null link for containers and the invalid handle.
    std::shared_ptr<IDataLink> Link() const;

    const std::shared_ptr<Document>& GetDocument() const { return m_document; }
    VarRef Ref() const { return m_ref; }

private:
    std::shared_ptr<Document> m_document;
    VarRef m_ref;
};

} // namespace vvar
