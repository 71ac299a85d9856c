/*
 * Writes small XML files and loads them into a LensModel to pin down what the record holds after a
 * good load, a failed one and a clear. The two builders make the matrix and coefficient elements
 * as text, so a test can reorder, shorten or spoil them before the fixture wraps them in a root
 * element and saves them. One record is often loaded several times, so later checks also show what
 * a new load drops.
 */
#include "Sources/Device/Canon/LensModel/LensModel.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// With the default argument m0 is 1200.5 and the other fifteen values carry their own index, such
// as 6.25 for m6, so a value stored in the wrong cell shows.
std::string MatrixXml(const char* firstValue = "1200.5")
{
    std::string xml = "  <cameraMatrix>\n";
    for (int i = 0; i < 16; ++i) {
        const std::string value = i == 0 ? firstValue : std::to_string(i) + ".25";
        xml += "    <m" + std::to_string(i) + " value=\"" + value + "\"/>\n";
    }
    return xml + "  </cameraMatrix>\n";
}

// The announced count and the number of c_ elements are separate, so they can disagree, and count
// is text so that it need not be a number. Element i holds -0.0 followed by i + 1, so c_2 is
// -0.03.
std::string CoefficientsXml(const char* count, int present)
{
    std::string xml = "  <DistortionCoefficients>\n    <count value=\"" + std::string(count) + "\"/>\n";
    for (int i = 0; i < present; ++i)
        xml += "    <c_" + std::to_string(i) + " value=\"-0.0" + std::to_string(i + 1) + "\"/>\n";
    return xml + "  </DistortionCoefficients>\n";
}

class LensModelTest : public ::testing::Test
{
protected:
    // Replaces the same file on each call, so a test has one document at a time. The temporary
    // stream closes at the end of its statement, before the path is returned for loading.
    std::string Write(const std::string& body)
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << "<main>\r\n" << body << "</main>\r\n";
        return m_path;
    }
    // A folder of its own: the cases run as parallel processes.
    velmoratest::TempDir m_dir;
    std::string m_path = m_dir.File("lens-model-test.xml");
};

TEST_F(LensModelTest, LoadsMatrixAndCoefficients)
{
    LensModel lens;
    lens.views.push_back({{1.0f, 2.0f}});
    ASSERT_TRUE(lens.Load(Write(MatrixXml() + CoefficientsXml("3", 3)).c_str()));
    EXPECT_FLOAT_EQ(lens.cameraMatrix[0], 1200.5f);
    EXPECT_FLOAT_EQ(lens.cameraMatrix[6], 6.25f);
    EXPECT_FLOAT_EQ(lens.cameraMatrix[15], 15.25f);
    ASSERT_EQ(lens.distortionCoefficients.size(), 3u);
    EXPECT_FLOAT_EQ(lens.distortionCoefficients[2], -0.03f);
    EXPECT_TRUE(lens.views.empty()) << "a load starts from no views";

    ASSERT_TRUE(lens.Load(Write(MatrixXml() + CoefficientsXml("0", 0)).c_str()));
    EXPECT_TRUE(lens.distortionCoefficients.empty());
}

TEST_F(LensModelTest, FailuresKeepWhatWasRead)
{
    LensModel lens;
    EXPECT_FALSE(lens.Load(Write(MatrixXml() + CoefficientsXml("5", 3)).c_str()));
    EXPECT_EQ(lens.distortionCoefficients.size(), 3u) << "coefficients before the missing one stay";
    EXPECT_FLOAT_EQ(lens.cameraMatrix[0], 1200.5f);

    EXPECT_FALSE(lens.Load(Write(CoefficientsXml("1", 1) + MatrixXml()).c_str())) << "read forward only";
    EXPECT_FALSE(lens.Load(Write(MatrixXml("wide")).c_str()));
    EXPECT_FALSE(lens.Load(Write(MatrixXml()).c_str())) << "no coefficient element";
    EXPECT_FALSE(lens.Load(Write(MatrixXml() + CoefficientsXml("many", 1)).c_str()));
    EXPECT_FALSE(lens.Load(Write("<cameraMatrix><m0 value=\"1\"/>").c_str())) << "truncated";

    // A huge announced count reads only what is there.
    EXPECT_FALSE(lens.Load(Write(MatrixXml() + CoefficientsXml("2147483647", 2)).c_str()));
    EXPECT_EQ(lens.distortionCoefficients.size(), 2u);
}

TEST_F(LensModelTest, UnreadableFileLeavesTheRecordAndClearEmptiesIt)
{
    LensModel lens;
    ASSERT_TRUE(lens.Load(Write(MatrixXml() + CoefficientsXml("2", 2)).c_str()));
    lens.boardColumns = 9;
    lens.views.push_back({{3.0f, 4.0f}});

    // A file that can't be opened must leave even the views alone, whereas a load that reads a
    // file drops them.
    EXPECT_FALSE(lens.Load((::testing::TempDir() + "/no-such-folder/lens.xml").c_str()));
    EXPECT_FALSE(lens.Load(nullptr));
    EXPECT_EQ(lens.distortionCoefficients.size(), 2u);
    EXPECT_EQ(lens.views.size(), 1u);
    EXPECT_FLOAT_EQ(lens.cameraMatrix[0], 1200.5f);

    lens.Clear();
    EXPECT_EQ(lens.boardColumns, 0);
    EXPECT_EQ(lens.cameraMatrix[0], 0.0f);
    EXPECT_TRUE(lens.distortionCoefficients.empty());
    EXPECT_TRUE(lens.views.empty());
}

} // namespace
