#pragma once

#include <string>

class XmlSerializer;

namespace velmoratest {

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Path of a fixture of this folder under tests/data.
std::string XmlFixture(const std::string& name);

// Writes, through the serializer opened for writing, the document of the
// fixture "every_value.xml": one value of every kind the files use.
void WriteEveryValue(XmlSerializer& serializer);

} // namespace velmoratest
