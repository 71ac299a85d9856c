#pragma once

#include "Sources/Utils/VariableDocuments/IDocument.h"

#include <memory>
#include <string>

namespace vvar {

// The JSON text form of a document: objects as JSON objects (keys sorted),
// arrays as arrays, booleans, doubles as numbers and strings, in the
// indented layout of QJsonDocument, UTF-8.
std::string DocumentToJson(const std::shared_ptr<IDocument>& document);
// Writes the JSON text to the file; true when all of it went out.
bool SaveDocument(const std::shared_ptr<IDocument>& document, const std::string& path);

// A new document from JSON text; every number becomes a double, nulls are
// dropped, a top-level array gives an empty document. The values read are
// also the defaults. Empty on a parse error.
std::shared_ptr<IDocument> DocumentFromJson(const std::string& text);
// Reads the whole file and parses it; empty when it cannot be opened.
std::shared_ptr<IDocument> LoadDocument(const std::string& path);

} // namespace vvar
