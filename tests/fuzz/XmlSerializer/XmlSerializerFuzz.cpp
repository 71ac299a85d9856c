// The XML serializer reading a file: every read operation on arbitrary
// text fails or succeeds, never crashes or writes past its areas.
#include "Sources/Utils/XmlSerializer/XmlSerializer.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "serializer.xml");
    XmlSerializer reader;
    if (!reader.Open(path.c_str(), XmlSerializer::Read))
        return 0;
    std::int32_t number = 0;
    float real = 0.0f;
    char text[16];
    float block[16];
    XmlAttributeMap attributes;
    XmlItemList items;
    reader.FindElement("Root");
    reader.ReadInt("Count", number);
    reader.ReadFloat("Scale", real);
    reader.ReadString("Name", text, sizeof text);
    reader.ReadFloats("Matrix", block);
    reader.ReadAttributes("Options", attributes);
    reader.SkipElement();
    reader.ReadItems("List", "Item", items);
    reader.ReadItems("List", "", items);
    reader.AbsoluteFolder(text, sizeof text);
    reader.Close();
    return 0;
}
