/*
 * Checks the colour arithmetic on single colours first, then the functions that rewrite colours
 * inside SVG bytes, and last the parsing, walking and printing helpers. The rewriters change a
 * QByteArray in place and report success as a bool, so the tests hand them a copy and read
 * attributes back by element id. Most rewriting tests share one sample drawing whose elements each
 * stand for a different rule. Refused input must come back with false and unchanged bytes.
 */
#include "widgets/icons/SvgColors.h"

#include <QString>

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Gives an invalid colour a text of its own, so that the table below can expect it like any other
// result.
QString ColorText(const QColor& color)
{
    return color.isValid() ? SvgColorText(color) : QStringLiteral("invalid");
}

struct ScaleCase
{
    const char* name;
    const char* color;
    float factor;
    const char* expected;
};

// GoogleTest finds this overload by argument lookup and prints it for a failing case, in place of
// a dump of the struct's bytes.
void PrintTo(const ScaleCase& c, std::ostream* out)
{
    *out << c.color << " x " << c.factor;
}

class ScaleColorCases : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(ScaleColorCases, ScalesChannelsAndLightensBlack)
{
    const ScaleCase c = GetParam();
    // QColor built from a name it does not know is invalid, which is how the "not a colour" row
    // reaches ScaleColor.
    EXPECT_EQ(ColorText(ScaleColor(QColor(QString::fromLatin1(c.color)), c.factor)), QString::fromLatin1(c.expected));
}

// GreyHalved, for example: 0x44 is 68, 68 x 0.5 = 34 = 0x22. In the orange row 0x80 is 128,
// doubled to 256 and cut to 255, while blue stays 0. Names may hold only letters, digits and
// underscores, since they become part of the test name.
INSTANTIATE_TEST_SUITE_P(
    Colors, ScaleColorCases,
    ::testing::Values(ScaleCase{"GreyHalved", "#444444", 0.5f, "#222222"},
                      // Red and green clamp at 255.
                      ScaleCase{"OrangeDoubledClamps", "#ff8000", 2.0f, "#ffff00"},
                      // Black turns grey when dimmed, (1 - 0.5) x 255 = 127.5 rounds up.
                      ScaleCase{"BlackHalvedIsMidGrey", "#000000", 0.5f, "#808080"},
                      ScaleCase{"BlackBrightenedStaysBlack", "#000000", 1.2f, "#000000"},
                      ScaleCase{"BlackByOneStaysBlack", "#000000", 1.0f, "#000000"},
                      ScaleCase{"BlackByZeroIsWhite", "#000000", 0.0f, "#ffffff"},
                      // 0x03 x 0.5 = 1.5 rounds away from zero.
                      ScaleCase{"HalfRoundsUp", "#030303", 0.5f, "#020202"},
                      // The source alpha is dropped.
                      ScaleCase{"AlphaDropped", "#80ff0000", 0.5f, "#800000"},
                      ScaleCase{"InvalidStaysInvalid", "not a colour", 0.5f, "invalid"}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// The caller owns the document, and the returned pointer is to that same object. A parse error
// marks the test as failed but does not stop it.
tinyxml2::XMLDocument* Parse(tinyxml2::XMLDocument& document, const QByteArray& svg)
{
    EXPECT_EQ(document.Parse(svg.constData(), static_cast<size_t>(svg.size())), tinyxml2::XML_SUCCESS)
        << svg.constData();
    return &document;
}

// Attribute value of the element with the given id, "<absent>" when missing.
std::string Attr(const QByteArray& svg, const char* id, const char* name)
{
    tinyxml2::XMLDocument document;
    Parse(document, svg);
    // Starting with a different text than "<absent>" tells a wrong id apart from an attribute that
    // is not there.
    std::string found = "<no element>";
    // The walk does not stop at a match, so ids must be unique in the sample; with duplicates the
    // last element would win.
    ForEachSvgElement(document.FirstChildElement(), [&](tinyxml2::XMLElement* element) {
        const char* elementId = element->Attribute("id");
        if (elementId && std::string(elementId) == id) {
            const char* value = element->Attribute(name);
            found = value ? value : "<absent>";
        }
    });
    return found;
}

// Ids are what the tests look up, so renaming one breaks them. The elements cover a named colour,
// a gradient reference, an outline with fill "none", a stroke without a fill, currentColor, a
// style attribute and nested shapes with their own colours.
const QByteArray kMixed = R"svg(<svg xmlns="http://www.w3.org/2000/svg" id="root" width="10" height="10">
  <defs><linearGradient id="g"><stop id="stop" offset="0" stop-color="#ff0000"/></linearGradient></defs>
  <rect id="red" fill="red" width="1" height="1"/>
  <rect id="gradient" fill="url(#g)" stroke="#ff0000" width="1" height="1"/>
  <rect id="outline" fill="none" stroke="red" width="1" height="1"/>
  <rect id="strokeOnly" stroke="red" width="1" height="1"/>
  <rect id="current" fill="currentColor" width="1" height="1"/>
  <rect id="styled" style="fill:#ff0000" width="1" height="1"/>
  <g id="group" fill="#ffffff"><circle id="deep" fill="#000000" stroke="#00ff00" r="1"/></g>
</svg>)svg";

TEST(ScaleSvgColors, ScalesOnlyColoursAndSparesOutlinesAndReferences)
{
    // QByteArray shares its data until one side writes, so rewriting the copy leaves kMixed intact
    // for the other tests.
    QByteArray svg = kMixed;
    ASSERT_TRUE(ScaleSvgColors(svg, 0.5f));
    EXPECT_EQ(Attr(svg, "red", "fill"), "#800000");
    // A fill that is no colour keeps the element's stroke as it was.
    EXPECT_EQ(Attr(svg, "gradient", "fill"), "url(#g)");
    // The stroke is a plain colour and could be scaled; it is the reference in the fill that holds
    // it back.
    EXPECT_EQ(Attr(svg, "gradient", "stroke"), "#ff0000");
    EXPECT_EQ(Attr(svg, "outline", "fill"), "none");
    // The text is still "red" and not "#ff0000", which shows that the attribute was not written at
    // all.
    EXPECT_EQ(Attr(svg, "outline", "stroke"), "red");
    // Without a fill, the stroke is scaled.
    EXPECT_EQ(Attr(svg, "strokeOnly", "stroke"), "#800000");
    EXPECT_EQ(Attr(svg, "strokeOnly", "fill"), "<absent>");
    EXPECT_EQ(Attr(svg, "current", "fill"), "currentColor");
    // Only the attributes fill and stroke are handled; colours inside style text or on gradient
    // stops stay as they are.
    EXPECT_EQ(Attr(svg, "styled", "style"), "fill:#ff0000");
    EXPECT_EQ(Attr(svg, "stop", "stop-color"), "#ff0000");
    // White halves to 127.5, rounded up to 128 = 0x80. The nested black circle reaches the same
    // grey by the lightening rule, (1 - 0.5) x 255.
    EXPECT_EQ(Attr(svg, "group", "fill"), "#808080");
    EXPECT_EQ(Attr(svg, "deep", "fill"), "#808080");
    EXPECT_EQ(Attr(svg, "deep", "stroke"), "#008000");
}

TEST(RecolorSvg, PaintsEveryFillAndStrokeThatIsNotNone)
{
    QByteArray svg = kMixed;
    ASSERT_TRUE(RecolorSvg(svg, QColor(0x12, 0x34, 0x56)));
    // The root has neither attribute in the sample, so both are added, not just replaced. The same
    // holds for the stroke of "red" below.
    EXPECT_EQ(Attr(svg, "root", "fill"), "#123456");
    EXPECT_EQ(Attr(svg, "root", "stroke"), "#123456");
    EXPECT_EQ(Attr(svg, "red", "fill"), "#123456");
    EXPECT_EQ(Attr(svg, "red", "stroke"), "#123456");
    // Unlike scaling, recolouring does replace a gradient reference.
    EXPECT_EQ(Attr(svg, "gradient", "fill"), "#123456");
    EXPECT_EQ(Attr(svg, "outline", "fill"), "none");
    EXPECT_EQ(Attr(svg, "outline", "stroke"), "#123456");
    EXPECT_EQ(Attr(svg, "deep", "stroke"), "#123456");
    EXPECT_EQ(Attr(svg, "styled", "style"), "fill:#ff0000");
}

TEST(RecolorSvg, RootFillNoneSwitchesRecolouringOff)
{
    const QByteArray original = R"(<svg fill="none" width="4" height="4"><rect id="r" stroke="#ff0000"/></svg>)";
    QByteArray svg = original;
    // True means the document was parsed and printed, not that a colour changed.
    ASSERT_TRUE(RecolorSvg(svg, Qt::blue));
    EXPECT_EQ(Attr(svg, "r", "stroke"), "#ff0000");
    EXPECT_EQ(Attr(svg, "r", "fill"), "<absent>");
    // Re-printed, not left byte for byte.
    EXPECT_NE(svg, original);
}

TEST(RecolorSvg, TranslucentColourIsWrittenWithAlpha)
{
    QByteArray svg = R"(<svg id="root"/>)";
    ASSERT_TRUE(RecolorSvg(svg, QColor(255, 0, 0, 128)));
    // The alpha comes first in the text: 128 is 0x80, then ff0000. An opaque colour is written
    // with six digits, as in the tests above.
    EXPECT_EQ(Attr(svg, "root", "fill"), "#80ff0000");
}

TEST(RecolorAndScaleSvg, RecoloursThenScales)
{
    QByteArray svg = kMixed;
    ASSERT_TRUE(RecolorAndScaleSvg(svg, Qt::black, 0.5f));
    // Red becomes black and black at 0.5 becomes mid grey. Scaling first would have left plain
    // black here.
    EXPECT_EQ(Attr(svg, "red", "fill"), "#808080");
    EXPECT_EQ(Attr(svg, "outline", "fill"), "none");
    // The outline's stroke is recoloured to black, but then its fill "none" spares it from
    // scaling, so it does not turn grey.
    EXPECT_EQ(Attr(svg, "outline", "stroke"), "#000000");
}

TEST(SvgRewriters, BytesThatDoNotParseAreLeftUntouched)
{
    // The samples are empty input, a tag closed in the wrong order, an unterminated attribute and
    // binary bytes. The last one needs its length given, because its first byte is zero and would
    // otherwise end the string.
    const std::vector<QByteArray> broken = {QByteArray(), QByteArray("<svg><rect></svg>"),
                                            QByteArray("<svg width=\"1></svg>"),
                                            QByteArray("\x00\x01\x02garbage", 10)};
    for (const QByteArray& original : broken) {
        // One copy goes through the three rewriters in turn, so a change made by one of them shows
        // up in the comparison at the end.
        QByteArray svg = original;
        EXPECT_FALSE(RecolorSvg(svg, Qt::red));
        EXPECT_FALSE(ScaleSvgColors(svg, 0.5f));
        EXPECT_FALSE(RecolorAndScaleSvg(svg, Qt::red, 0.5f));
        EXPECT_EQ(svg, original);
    }
}

TEST(SvgRewriters, NestingBeyondTheParserLimitIsRefused)
{
    QByteArray svg = "<svg>";
    // The tags are balanced, so depth is the only reason to refuse this document.
    for (int i = 0; i < 150; ++i)
        svg += "<g>";
    for (int i = 0; i < 150; ++i)
        svg += "</g>";
    svg += "</svg>";
    const QByteArray original = svg;
    EXPECT_FALSE(ScaleSvgColors(svg, 0.5f));
    EXPECT_EQ(svg, original);
}

TEST(SvgRewriters, DocumentWithoutElementsIsReprinted)
{
    // There is no root element here, so FirstChildElement gives null and the rewriters have
    // nothing to visit; they must still print the document and return true.
    QByteArray svg = "<?xml version=\"1.0\"?><!-- nothing drawn -->";
    EXPECT_TRUE(ScaleSvgColors(svg, 0.5f));
    EXPECT_TRUE(svg.contains("nothing drawn"));
    QByteArray recolored = "<!-- nothing drawn -->";
    EXPECT_TRUE(RecolorSvg(recolored, Qt::red));
    EXPECT_TRUE(recolored.contains("nothing drawn"));
}

TEST(PrintSvgDocument, KeepsUtf8AndReplacesInvalidBytes)
{
    tinyxml2::XMLDocument valid;
    // The title holds two-byte UTF-8 sequences, which must come out as the same bytes and not as
    // character references.
    Parse(valid, QByteArray("<svg><title>\xd0\xa1\xd0\xba\xd0\xb0\xd0\xbd</title></svg>"));
    EXPECT_TRUE(PrintSvgDocument(valid).contains("<title>\xd0\xa1\xd0\xba\xd0\xb0\xd0\xbd</title>"));

    tinyxml2::XMLDocument invalid;
    // The byte 0xff never occurs in UTF-8, so it is printed as the replacement character U+FFFD,
    // bytes ef bf bd. The literal is split because "b" is a hex digit and would otherwise be read
    // as part of the escape.
    Parse(invalid, QByteArray("<svg><title>a\xff" "b</title></svg>"));
    EXPECT_TRUE(PrintSvgDocument(invalid).contains("<title>a\xef\xbf\xbd" "b</title>"));
}

TEST(ForEachSvgElement, VisitsElementsDepthFirstInDocumentOrder)
{
    tinyxml2::XMLDocument document;
    Parse(document, "<a><b><c/><!-- skipped -->text<d/></b><e/></a>");
    std::string order;
    // A parent is visited before its children, and a whole subtree before the next sibling: a, b,
    // c, d, e.
    ForEachSvgElement(document.FirstChildElement(), [&order](tinyxml2::XMLElement* e) { order += e->Name(); });
    EXPECT_EQ(order, "abcde");
    // A null start element and an empty visitor are both accepted and do nothing, so the collected
    // order stays the same.
    ForEachSvgElement(nullptr, [&order](tinyxml2::XMLElement*) { order += "!"; });
    ForEachSvgElement(document.FirstChildElement(), {});
    EXPECT_EQ(order, "abcde");
}

} // namespace
