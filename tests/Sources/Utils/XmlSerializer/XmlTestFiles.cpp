/*
 * Gives tests raw file access, fixture paths and one fixed sequence of serializer calls whose
 * output can be compared with a stored document.
 */
#include "tests/Sources/Utils/XmlSerializer/XmlTestFiles.h"

#include "Sources/Utils/XmlSerializer/XmlSerializer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace velmoratest {

std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps line ends unchanged. A stream that failed to open compares equal to the
    // end iterator at once, which yields the empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the function returns; a failed open goes unreported.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string XmlFixture(const std::string& name)
{
    return std::string(VELMORA_TEST_DATA_DIR) + "/Sources/Utils/XmlSerializer/" + name;
}

void WriteEveryValue(XmlSerializer& s)
{
    s.BeginElement("deviceCalibration");
    s.WriteInt("count", -3);
    s.WriteInt64("timestamp", 9000000000LL);
    // Widened from float, the value passed is about 0.10000000149, not 0.1.
    s.WriteDouble("scale", 0.1f);
    s.WriteDouble("epsilon", 1e-7);
    s.WriteDouble("big", 123456789012.0);
    s.WriteDouble("half", 2.5, true);
    // Mixes non-ASCII letters with characters that have a special meaning in XML.
    s.WriteString("serial", "Камера <1> & \"A\"");
    s.WriteQString("note", "line\nnext", true);

    s.BeginElementWithInt("device", 2);
    s.WriteAttributes("attributes", {{"b", "2"}, {"a", "1"}});
    s.EndElement();

    s.BeginElementWithText("lens", "wide");
    const float transform[16] = {1, 0, 0, 0.1f, 0, 1, 0, -2.5f, 0, 0, 1, 3.3f, 1e-7f, 0, 1e10f, 1};
    s.WriteFloats("transform", transform);
    s.EndElement();

    const double correction[6] = {1, -0.5, 0, 1e-5, 3.14159265358979, 100};
    s.WriteMatrix("correction", correction, 2, 3);

    XmlItemList marked = {{"x", "1", false}, {"y", "two", true}};
    s.BeginElementWithText("points", "marked");
    s.WriteItems(marked);
    s.EndElement();
    XmlItemList plain = {{"z", "3", false}};
    s.BeginElement("points");
    s.WriteItems(plain);
    s.EndElement();

    s.EndElement();
}

} // namespace velmoratest
