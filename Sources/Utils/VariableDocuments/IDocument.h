#pragma once

#include "Sources/Utils/VariableDocuments/Variable.h"
#include "Sources/Utils/vstreams/IStream.h"

namespace vvar {

// A tree of typed variables under one root object. Documents only grow:
// variables are added and values set or reset, nothing is removed, so
// handles stay valid for the document's life. Not locked: one thread at a
// time (the GUI thread once widgets are bound).
class IDocument : public vstreams::IStreamable
{
public:
    // The binary form; Load pours stored values into the variables this
    // document already declares, by name. Both restore the stream position
    // on an early failure and return false.
    virtual bool Save(std::shared_ptr<vstreams::IStream> stream) = 0;
    virtual bool Load(std::shared_ptr<vstreams::IStream> stream) = 0;

    virtual Variable Root() = 0;
    virtual void ResetAll() = 0;

    // New members of an object of this document. The invalid handle when
    // `object` is no object of this document or already has `name`.
    virtual Variable AddBool(const Variable& object, const std::string& name, bool value) = 0;
    virtual Variable AddDouble(const Variable& object, const std::string& name, double value) = 0;
    virtual Variable AddString(const Variable& object, const std::string& name, const std::string& value) = 0;
    virtual Variable AddArray(const Variable& object, const std::string& name) = 0;
    virtual Variable AddObject(const Variable& object, const std::string& name) = 0;

    // New last elements of an array of this document; the invalid handle
    // when `array` is no array of this document.
    virtual Variable AppendBool(const Variable& array, bool value) = 0;
    virtual Variable AppendDouble(const Variable& array, double value) = 0;
    virtual Variable AppendString(const Variable& array, const std::string& value) = 0;
    virtual Variable AppendArray(const Variable& array) = 0;
    virtual Variable AppendObject(const Variable& array) = 0;

    // The streamable interface stores a document in its binary form.
    bool WriteTo(std::shared_ptr<vstreams::IStream> stream) final { return Save(std::move(stream)); }
    bool ReadFrom(std::shared_ptr<vstreams::IStream> stream) final { return Load(std::move(stream)); }
};

// A new document holding only the empty root object.
std::shared_ptr<IDocument> CreateDocument();

} // namespace vvar
