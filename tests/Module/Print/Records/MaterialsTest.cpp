/*
 * Tests the reading of a material catalogue with its finishes and of the details of one model.
 * Small string builders assemble the catalogue bodies, and Describe flattens the nested result
 * into one line, so that a case can state the whole outcome. The two readers follow different
 * rules on failure: the catalogue drops its old content and keeps what it had read so far, whereas
 * the model info keeps its earlier fields and changes only its error. For this reason the table
 * cases start from records that are already filled.
 */
#include "Module/Print/Records/MatMaterialCatalogue.h"
#include "Module/Print/Records/MatModelInfo.h"
#include "Module/Print/Records/MatUploadedModel.h"

#include "tests/Module/Print/Records/PrintRecordsSupport.h"

#include <gtest/gtest.h>

namespace {

using printtest::CorpusFile;
using printtest::DiagnosticCapture;

const QString kString = QStringLiteral("Cannot convert to QString from QJsonValue");
const QString kArray = QStringLiteral("Cannot convert to QJsonArray from QJsonValue");
const QString kMaterials = QStringLiteral("Cannot read materials");
const QString kModelInfo = QStringLiteral("Could not read model info");

// Builds a complete finish, so a row that uses it expects no line on its account. The arguments
// are joined without escaping and must not contain quotes or backslashes.
std::string Finish(const char* name, const char* id)
{
    return std::string(R"({"name":")") + name + R"(","finishID":")" + id
        + R"(","is3DLabPriceAvailable":true,"isApiPriceAvailable":false,"minXMm":1,"minYMm":2,"minZMm":3,)"
          R"("maxXMm":100,"maxYMm":200,"maxZMm":300,"minDetailMm":0.5,"minWallThicknessMm":1.5})";
}

// The finishes are inserted as raw JSON, so a case can pass "[]", a list of elements, or "{}" to
// get the wrong type.
std::string Material(const char* name, const char* id, const std::string& finishes)
{
    return std::string(R"({"name":")") + name + R"(","materialID":")" + id
        + R"(","defaultFinishID":"","productionTimeMinBusinessDays":2,"productionTimeMaxBusinessDays":5,"finishes":)"
        + finishes + "}";
}

// The caller supplies the commas between elements, and may add one that is no object, such as a
// bare 3.
std::string Materials(const std::string& elements)
{
    return R"({"materials":[)" + elements + "]}";
}

// "name=id(finish=id,...)" per material, in catalogue order.
std::string Describe(const MatMaterialCatalogue& catalogue)
{
    std::string text;
    // The expected texts depend on the iteration order, which is by name: Alumide comes out before
    // Polyamide although the reply lists them the other way round.
    for (const auto& material : catalogue.Materials()) {
        // The text is empty only before the first material, since an entry adds at least "=()", so
        // this check is enough to place the semicolons.
        text += (text.empty() ? "" : ";") + material.first.toStdString() + "=" + material.second.materialID.toStdString()
            + "(";
        // Needs its own flag, because by now the text already holds the material's name.
        bool first = true;
        for (const auto& finish : material.second.finishes) {
            text += (first ? "" : ",") + finish.first.toStdString() + "=" + finish.second.finishID.toStdString();
            first = false;
        }
        text += ")";
    }
    return text;
}

struct CatalogueCase
{
    const char* label;
    std::string body;
    bool ok;
    // The whole catalogue in the form that Describe gives; empty when no material is left.
    std::string stored;
    QStringList lines;
};

void PrintTo(const CatalogueCase& c, std::ostream* out)
{
    *out << printtest::Identifier(c.label);
}

class CatalogueReplyTest : public ::testing::TestWithParam<CatalogueCase>
{};

TEST_P(CatalogueReplyTest, StoresWhatWasReadBeforeAnyFailure)
{
    const CatalogueCase& c = GetParam();
    MatMaterialCatalogue catalogue;
    // Puts a material "Old" into the catalogue first. No row lists it afterwards, so even a read
    // that fails must have dropped it.
    ASSERT_TRUE(catalogue.FromReply(QByteArray::fromStdString(Materials(Material("Old", "old", "[]")))));
    // Starts after the first reply, so that lines from the setup cannot mix with those of the
    // case.
    DiagnosticCapture capture;
    EXPECT_EQ(catalogue.FromReply(QByteArray::fromStdString(c.body)), c.ok);
    EXPECT_EQ(Describe(catalogue), c.stored);
    EXPECT_EQ(capture.Take(), c.lines);
    EXPECT_FALSE(capture.AnyLocated());
}

// A bad element ends the read and keeps what came before it: A, B and then 3 gives false with A
// and B stored, and White followed by true leaves A with White alone. A repeated material replaces
// the earlier one whole, so pa2 has Black and neither White nor Red. Finishes of the wrong type
// cost only a line; the read succeeds and the material has none. A missing name is also just
// reported, and the material is stored under an empty name.
INSTANTIATE_TEST_SUITE_P(
    Replies, CatalogueReplyTest,
    ::testing::Values(
        CatalogueCase{"two materials", Materials(Material("Polyamide", "pa", "[" + Finish("White", "w") + "]") + ","
                                                 + Material("Alumide", "al", "[]")),
                      true, "Alumide=al();Polyamide=pa(White=w)", {}},
        CatalogueCase{"the last of a name wins with only its finishes",
                      Materials(Material("Polyamide", "pa1", "[" + Finish("White", "w") + "," + Finish("Red", "r") + "]")
                                + "," + Material("Polyamide", "pa2", "[" + Finish("Black", "b") + "]")),
                      true, "Polyamide=pa2(Black=b)", {}},
        CatalogueCase{"a finish of an empty name", Materials(Material("Resin", "rs", "[" + Finish("", "plain") + "]")),
                      true, "Resin=rs(=plain)", {}},
        CatalogueCase{"finishes as an object", Materials(Material("Resin", "rs", "{}")), true, "Resin=rs()", {kArray}},
        CatalogueCase{"a material without a name",
                      Materials(R"({"materialID":"x","defaultFinishID":"","finishes":[]})"), true, "=x()", {kString}},
        CatalogueCase{"a third element that is a number",
                      Materials(Material("A", "a", "[]") + "," + Material("B", "b", "[]") + ",3"), false, "A=a();B=b()",
                      {kMaterials}},
        CatalogueCase{"a finish that is a number",
                      Materials(Material("A", "a", "[" + Finish("White", "w") + ",true]")), false, "A=a(White=w)",
                      {kMaterials}},
        CatalogueCase{"materials as an object", R"({"materials":{}})", false, "", {kMaterials}},
        CatalogueCase{"a top-level array", "[1]", false, "", {kMaterials}},
        CatalogueCase{"not JSON", "{\"materials\":", false, "", {QStringLiteral("Could not read data")}}),
    printtest::CaseName<CatalogueCase>);

TEST(CatalogueTest, FixtureReadsEveryField)
{
    MatMaterialCatalogue catalogue;
    DiagnosticCapture capture;
    ASSERT_TRUE(catalogue.FromReply(CorpusFile("PrintMaterials", "materials.json")));
    EXPECT_TRUE(capture.Take().isEmpty());
    const MatMaterial* material = FindMaterial(catalogue, QStringLiteral("Polyamide"));
    // The lookup gives a null pointer for an unknown name, so this has to stop the test before the
    // fields are read.
    ASSERT_TRUE(material);
    EXPECT_EQ(material->materialID, QStringLiteral("mat-pa"));
    EXPECT_EQ(material->defaultFinishID, QStringLiteral("fin-white"));
    EXPECT_EQ(material->productionTimeMinBusinessDays, 3);
    EXPECT_EQ(material->productionTimeMaxBusinessDays, 6);
    // A finish is looked up by both names, because it belongs to one material.
    const MatFinish* finish = FindFinish(catalogue, QStringLiteral("Multicolor"), QStringLiteral("Full color"));
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->finishID, QStringLiteral("fin-mc"));
    // The two flags differ in the fixture, so a reader that swapped them would fail here.
    EXPECT_TRUE(finish->is3DLabPriceAvailable);
    EXPECT_FALSE(finish->isApiPriceAvailable);
    EXPECT_DOUBLE_EQ(finish->minXMm, 10.0);
    EXPECT_DOUBLE_EQ(finish->minYMm, 10.0);
    EXPECT_DOUBLE_EQ(finish->minZMm, 5.0);
    EXPECT_DOUBLE_EQ(finish->maxXMm, 380.0);
    EXPECT_DOUBLE_EQ(finish->maxYMm, 350.0);
    EXPECT_DOUBLE_EQ(finish->maxZMm, 550.0);
    EXPECT_DOUBLE_EQ(finish->minDetailMm, 0.3);
    EXPECT_DOUBLE_EQ(finish->minWallThicknessMm, 2.0);
}

TEST(CatalogueTest, LookupsMatchExactNames)
{
    MatMaterialCatalogue catalogue;
    ASSERT_TRUE(catalogue.FromReply(CorpusFile("PrintMaterials", "materials.json")));
    // Neither case nor spaces are forgiven: "polyamide" and "Polyamide " find nothing. "Full
    // color" exists under Multicolor only, so asking for it under Polyamide finds the material but
    // no finish.
    const struct
    {
        const char* material;
        const char* finish;
        bool hasMaterial;
        bool hasFinish;
    } rows[] = {{"Polyamide", "White", true, true},   {"Polyamide", "Full color", true, false},
                {"polyamide", "White", false, false}, {"Polyamide ", "White", false, false},
                {"Steel", "White", false, false},     {"Multicolor", "Full color", true, true}};
    for (const auto& row : rows) {
        const QString material = QString::fromUtf8(row.material);
        const QString finish = QString::fromUtf8(row.finish);
        // The Has and Find functions are checked against the same flag and so have to agree on
        // each row.
        EXPECT_EQ(HasMaterial(catalogue, material), row.hasMaterial) << row.material;
        EXPECT_EQ(FindMaterial(catalogue, material) != nullptr, row.hasMaterial) << row.material;
        EXPECT_EQ(HasFinish(catalogue, material, finish), row.hasFinish) << row.material << "/" << row.finish;
        EXPECT_EQ(FindFinish(catalogue, material, finish) != nullptr, row.hasFinish) << row.material << "/" << row.finish;
    }
}

// One reply and the record expected after it is read over the filled record of the test.
struct ModelInfoCase
{
    const char* label;
    QByteArray body;
    bool ok;
    // "previous" in a row means that the read must not touch the ID.
    const char* modelID;
    FileUnits units;
    const char* message;
    int code;
    QStringList lines;
};

void PrintTo(const ModelInfoCase& c, std::ostream* out)
{
    *out << printtest::Identifier(c.label);
}

class ModelInfoReplyTest : public ::testing::TestWithParam<ModelInfoCase>
{};

TEST_P(ModelInfoReplyTest, ReadsOrKeepsTheFields)
{
    const ModelInfoCase& c = GetParam();
    MatModelInfo info;
    info.modelID = QStringLiteral("previous");
    // Inch is chosen because a missing unit reads as Mm; a unit that was kept can thus be told
    // from one that fell back.
    info.fileUnits = FileUnits::Inch;
    // No row expects this error or its code again. A read clears them even when it fails, and then
    // sets only what the new reply says.
    info.errorMessage = QStringLiteral("old error");
    info.errorCode = 3;
    DiagnosticCapture capture;
    EXPECT_EQ(info.FromReply(c.body), c.ok);
    EXPECT_EQ(info.modelID, QString::fromUtf8(c.modelID));
    EXPECT_EQ(info.fileUnits, c.units);
    EXPECT_EQ(info.errorMessage, QString::fromUtf8(c.message));
    EXPECT_EQ(info.errorCode, c.code);
    EXPECT_EQ(capture.Take(), c.lines);
}

// The members of a valid model without braces and without units, so that a row can add its own
// units or error.
const QByteArray kNames = R"("modelID":"m-5","modelFileName":"f.zip","toolID":"t","xDimMm":1,"yDimMm":1,"zDimMm":1,)"
                          R"("volumeCm3":1,"surfaceCm2":1,"modelStatus":"succeeded","validUntil":"")";

// An error object outweighs valid fields: the row with code 7 takes the error and nothing else.
// The ID and the file name must both be present as texts, so the number 5 or a missing name fails
// the read. Missing units are merely reported and read as Mm. An empty body fails without a line,
// whereas "[]" leaves one.
INSTANTIATE_TEST_SUITE_P(
    Replies, ModelInfoReplyTest,
    ::testing::Values(
        ModelInfoCase{"inch", "{" + kNames + R"(,"fileUnits":"inch"})", true, "m-5", FileUnits::Inch, "", -1, {}},
        ModelInfoCase{"Inch is mm", "{" + kNames + R"(,"fileUnits":"Inch"})", true, "m-5", FileUnits::Mm, "", -1, {}},
        ModelInfoCase{"no units", "{" + kNames + "}", true, "m-5", FileUnits::Mm, "", -1, {kString}},
        ModelInfoCase{"an error beside a valid model",
                      "{" + kNames + R"(,"fileUnits":"mm","error":{"message":"m","code":7}})", false, "previous",
                      FileUnits::Inch, "m", 7, {kModelInfo}},
        ModelInfoCase{"a numeric model ID", R"({"modelID":5,"modelFileName":"f.zip","fileUnits":"mm"})", false,
                      "previous", FileUnits::Inch, "", -1, {kModelInfo}},
        ModelInfoCase{"no file name", R"({"modelID":"m-5"})", false, "previous", FileUnits::Inch, "", -1, {kModelInfo}},
        ModelInfoCase{"an empty body", "", false, "previous", FileUnits::Inch, "", -1, {}},
        ModelInfoCase{"not an object", "[]", false, "previous", FileUnits::Inch, "", -1, {kModelInfo}}),
    printtest::CaseName<ModelInfoCase>);

TEST(ModelInfoTest, FixtureReadsEveryField)
{
    MatUploadedModel entry;
    EXPECT_EQ(entry.scale, 0.0);
    EXPECT_EQ(entry.quantity, 1);
    // The entry was given no model info, so this succeeds only because a new entry already has a
    // record to fill.
    ASSERT_TRUE(ReadModelInfo(&entry, CorpusFile("PrintMaterials", "model_info.json")));
    // Refers to the record inside the entry. It also shows the result of the second read below,
    // but must not be used once the record is reset.
    const MatModelInfo& info = *entry.modelInfo;
    EXPECT_EQ(info.toolID, QStringLiteral("tool-7"));
    EXPECT_EQ(info.modelID, QStringLiteral("m-1"));
    EXPECT_EQ(info.modelFileName, QStringLiteral("scan.zip"));
    EXPECT_EQ(info.fileUnits, FileUnits::Mm);
    EXPECT_DOUBLE_EQ(info.xDimMm, 120.5);
    EXPECT_DOUBLE_EQ(info.yDimMm, 80.0);
    EXPECT_DOUBLE_EQ(info.zDimMm, 200.25);
    EXPECT_DOUBLE_EQ(info.volumeCm3, 410.5);
    EXPECT_DOUBLE_EQ(info.surfaceCm2, 980.75);
    EXPECT_EQ(info.modelStatus, QStringLiteral("succeeded"));
    EXPECT_EQ(info.validUntil, QStringLiteral("2027-01-20T10:00:00Z"));
    EXPECT_EQ(info.errorCode, -1);

    // The error is written into the same record, so it can be seen through the reference taken
    // earlier.
    EXPECT_FALSE(ReadModelInfo(&entry, CorpusFile("PrintMaterials", "model_info_error.json")));
    EXPECT_EQ(info.errorMessage, QStringLiteral("File format not supported"));
    EXPECT_EQ(info.errorCode, 7);

    // With no record, or with no entry at all, the read reports failure; it does not create a
    // record.
    entry.modelInfo.reset();
    EXPECT_FALSE(ReadModelInfo(&entry, CorpusFile("PrintMaterials", "model_info.json")));
    EXPECT_FALSE(ReadModelInfo(nullptr, CorpusFile("PrintMaterials", "model_info.json")));
}

} // namespace
