/*
 * Checks both directions of cart item traffic: service replies read into MatCartItems, and request
 * bodies built from uploaded models and their prices. Reply cases read over a record that is
 * already filled, which shows what a failed read clears and what it keeps. Request tests compare
 * whole bodies with golden files and treat an empty body as the sign that the input cannot be
 * registered.
 */
#include "Module/Print/Records/MatCartItems.h"

#include "tests/Module/Print/Records/PrintRecordsSupport.h"

#include <gtest/gtest.h>

namespace {

using printtest::CorpusFile;
using printtest::DiagnosticCapture;
using printtest::ExpectGoldenBody;
using printtest::ModelShelf;

// The one line that each failing reply below leaves, whichever rule it breaks.
const QString kItem = QStringLiteral("Could not create cart item");

// A registered item with every key, so that it reads without a line.
std::string Item(const char* id)
{
    // The ID is pasted in without escaping, so it must hold no quotes or backslashes. The text has
    // to begin with its brace, because one case inserts another key at position 1.
    return std::string(R"({"cartItemID":")") + id
        + R"(","myCartItemReference":"r","toolID":"t","modelID":"m","modelFileName":"f","fileUnits":"mm",)"
          R"("fileScaleFactor":1,"materialID":"mat","finishID":"fin","quantity":1,"xDimMm":1,"yDimMm":1,"zDimMm":1,)"
          R"("volumeCm3":1,"surfaceCm2":1,"iMatAPIPrice":1,"mySalesPrice":0,"mySalesUnitPrice":0,"iMatPrice":1,)"
          R"("validUntil":"2027"})";
}

struct CartItemsCase
{
    const char* label;
    std::string body;
    bool ok;
    // What the record holds afterwards, not what the reply carried: 1 after an early rejection is
    // the fixture's item.
    std::size_t items;
    // Stays EUR in every failing case, even where the reply says GBP, because the currency is
    // stored after all items have been read.
    MatCurrency currency;
    // "old" with code 9 marks an error left untouched; an empty text with code -1 marks one that
    // was reset.
    const char* message;
    int code;
    QStringList lines;
};

// Found by GoogleTest when it prints a parameter; without it a failing case would show up as raw
// bytes.
void PrintTo(const CartItemsCase& c, std::ostream* out)
{
    *out << printtest::Identifier(c.label);
}

class CartItemsReplyTest : public ::testing::TestWithParam<CartItemsCase>
{};

// Each case is read after the fixture reply (one item, EUR) and an error
// left in the record, so that an untouched record shows.
TEST_P(CartItemsReplyTest, ReadsOrLeavesTheRecord)
{
    const CartItemsCase& c = GetParam();
    MatCartItems record;
    ASSERT_TRUE(record.FromReply(CorpusFile("PrintCartItems", "cart_items.json")));
    record.errorMessage = QStringLiteral("old");
    record.errorCode = 9;
    // Created after the fixture read, so that the expected lines belong to the read under test.
    DiagnosticCapture capture;
    EXPECT_EQ(record.FromReply(QByteArray::fromStdString(c.body)), c.ok);
    EXPECT_EQ(record.items.size(), c.items);
    EXPECT_EQ(record.currency, c.currency);
    EXPECT_EQ(record.errorMessage, QString::fromUtf8(c.message));
    EXPECT_EQ(record.errorCode, c.code);
    EXPECT_EQ(capture.Take(), c.lines);
    EXPECT_FALSE(capture.AnyLocated());
}

// The cases end in one of three ways: read, failed part way, or rejected up front. In the
// second-element case the fixture's item is cleared, "a" is stored, then the error object stops
// the read: one item, "m" and 4, currency still EUR. With a numeric ID in the first element the
// count is 0, which proves the clearing. Currency codes match by case, so "eur" falls back to USD
// without failing the read.
INSTANTIATE_TEST_SUITE_P(
    Replies, CartItemsReplyTest,
    ::testing::Values(
        CartItemsCase{"no items", R"({"currency":"EUR","cartItems":[]})", true, 0, MatCurrency::EUR, "", -1, {}},
        CartItemsCase{"two items", R"({"currency":"SGD","cartItems":[)" + Item("a") + "," + Item("b") + "]}", true, 2,
                      MatCurrency::SGD, "", -1, {}},
        CartItemsCase{"an unknown currency is USD", R"({"currency":"eur","cartItems":[]})", true, 0, MatCurrency::USD,
                      "", -1, {}},
        CartItemsCase{"an item error in the second element",
                      R"({"currency":"GBP","cartItems":[)" + Item("a") + R"(,{"cartItemError":{"message":"m","code":4}}]})",
                      false, 1, MatCurrency::EUR, "m", 4, {kItem}},
        CartItemsCase{"an item error that is a text is none",
                      R"({"currency":"GBP","cartItems":[)" + Item("a").insert(1, R"("cartItemError":"m",)") + "]}",
                      true, 1, MatCurrency::GBP, "", -1, {}},
        CartItemsCase{"a numeric item ID", R"({"currency":"GBP","cartItems":[{"cartItemID":4}]})", false, 0,
                      MatCurrency::EUR, "", -1, {kItem}},
        CartItemsCase{"an element that is a text", R"({"currency":"GBP","cartItems":["a"]})", false, 0,
                      MatCurrency::EUR, "", -1, {kItem}},
        // Rejected before anything is cleared.
        CartItemsCase{"no currency", R"({"cartItems":[]})", false, 1, MatCurrency::EUR, "old", 9, {kItem}},
        CartItemsCase{"a numeric currency", R"({"currency":5,"cartItems":[]})", false, 1, MatCurrency::EUR, "old", 9,
                      {kItem}},
        CartItemsCase{"items as an object", R"({"currency":"USD","cartItems":{}})", false, 1, MatCurrency::EUR, "old",
                      9, {kItem}},
        CartItemsCase{"not JSON", "{\"currency\"", false, 1, MatCurrency::EUR, "old", 9, {kItem}}),
    printtest::CaseName<CartItemsCase>);

// Runs under the plain suite name, while the parameterised cases above carry the Replies prefix,
// so the two do not clash.
TEST(CartItemsReplyTest, FixtureReadsEveryField)
{
    MatCartItems record;
    // A new record starts at USD, so the EUR checked at the end must come from the reply.
    EXPECT_EQ(record.currency, MatCurrency::USD);
    DiagnosticCapture capture;
    ASSERT_TRUE(record.FromReply(CorpusFile("PrintCartItems", "cart_items.json")));
    EXPECT_TRUE(capture.Take().isEmpty());
    ASSERT_EQ(record.items.size(), 1u);
    const MatCartItem& item = record.items[0];
    EXPECT_EQ(item.cartItemID, QStringLiteral("ci-1"));
    EXPECT_EQ(item.myCartItemReference, QStringLiteral("ref-1"));
    EXPECT_EQ(item.toolID, QStringLiteral("tool-7"));
    EXPECT_EQ(item.modelID, QStringLiteral("m-1"));
    EXPECT_EQ(item.modelFileName, QStringLiteral("scan.zip"));
    EXPECT_EQ(item.materialID, QStringLiteral("mat-pa"));
    EXPECT_EQ(item.finishID, QStringLiteral("fin-white"));
    EXPECT_EQ(item.validUntil, QStringLiteral("2027-01-20T10:00:00Z"));
    EXPECT_EQ(item.fileUnits, FileUnits::Mm);
    // The factor passes through a float. 1.1f widened to double is about 1.10000002, too far from
    // 1.1 for EXPECT_DOUBLE_EQ to accept the plain literal.
    EXPECT_DOUBLE_EQ(item.fileScaleFactor, static_cast<double>(1.1f));
    EXPECT_EQ(item.quantity, 2);
    EXPECT_DOUBLE_EQ(item.xDimMm, 132.5);
    EXPECT_DOUBLE_EQ(item.yDimMm, 88.0);
    EXPECT_DOUBLE_EQ(item.zDimMm, 220.25);
    EXPECT_DOUBLE_EQ(item.volumeCm3, 546.25);
    EXPECT_DOUBLE_EQ(item.surfaceCm2, 1186.75);
    EXPECT_DOUBLE_EQ(item.iMatAPIPrice, 41.25);
    EXPECT_DOUBLE_EQ(item.mySalesPrice, 0.0);
    EXPECT_DOUBLE_EQ(item.mySalesUnitPrice, 0.0);
    EXPECT_DOUBLE_EQ(item.iMatPrice, 41.25);
    EXPECT_EQ(record.currency, MatCurrency::EUR);
}

// Builds a price item whose axes are in the ratio 1 : 2 : 3, so that swapped dimensions show in
// the golden body. A size of 5.5 gives 5.5, 11 and 16.5, and a quantity of 3 gives a total of 30.
MatModelPrice Price(const char* modelID, const char* materialID, const char* finishID, int quantity, double size)
{
    MatModelPrice price;
    price.modelID = QString::fromUtf8(modelID);
    price.toolID = QStringLiteral("tool-7");
    price.materialID = QString::fromUtf8(materialID);
    price.finishID = QString::fromUtf8(finishID);
    price.quantity = quantity;
    price.totalPrice = 10.0 * quantity;
    price.xDimMm = size;
    price.yDimMm = size * 2;
    price.zDimMm = size * 3;
    price.volumeCm3 = 1.5;
    price.surfaceCm2 = 12.25;
    return price;
}

TEST(CartItemRequestTest, GoldenBodies)
{
    // The entry's own choices differ from the price item's: the price item's
    // IDs go out.
    MatPriceList priced;
    ASSERT_TRUE(priced.FromReply(CorpusFile("PrintPrices", "price.json")));
    ModelShelf one;
    MatUploadedModel& model = one.Add("m-1", "chosen-material", "chosen-finish", 1.1, 5, FileUnits::Inch);
    ExpectGoldenBody(BuildCartItemRequest(&model, &priced, MatCurrency::EUR, QStringLiteral("ref-1")),
                     "cart_items_one.json");

    MatPriceList list;
    list.prices = {Price("m-1", "mat-pa", "fin-white", 1, 10), Price("m-2", "mat-mc", "fin-mc", 3, 5.5)};
    ModelShelf several;
    several.Add("m-1", "mat-pa", "fin-white", 1.0);
    several.Add("m-2", "mat-mc", "fin-mc", 2.5);
    ExpectGoldenBody(BuildCartItemsRequest(several.models, &list, MatCurrency::USD, QString()),
                     "cart_items_several.json");

    // No price item exists for m-3. One such model empties the whole body; the two priced ones are
    // not sent without it.
    several.Add("m-3", "mat-pa", "fin-white");
    EXPECT_TRUE(BuildCartItemsRequest(several.models, &list, MatCurrency::USD, QString()).isEmpty());
}

TEST(CartItemRequestTest, MissingInputsGiveAnEmptyBody)
{
    MatPriceList list;
    list.prices = {Price("m-1", "first", "fin", 1, 10), Price("m-1", "second", "fin", 2, 10)};
    ModelShelf shelf;
    // Used again at the end, after three more entries have been added, so the shelf must leave
    // earlier entries in place as it grows.
    MatUploadedModel& model = shelf.Add("m-1", "mat", "fin");
    // Of two price items of one model the first is registered.
    EXPECT_TRUE(BuildCartItemRequest(&model, &list, MatCurrency::USD, QString()).contains("\"materialID\":\"first\""));
    EXPECT_TRUE(BuildCartItemRequest(&model, nullptr, MatCurrency::USD, QString()).isEmpty());
    EXPECT_TRUE(BuildCartItemRequest(nullptr, &list, MatCurrency::USD, QString()).isEmpty());
    // The list has prices for m-1 alone, so this model finds none.
    EXPECT_TRUE(BuildCartItemRequest(&shelf.Add("m-2", "mat", "fin"), &list, MatCurrency::USD, QString()).isEmpty());
    // The price item's IDs are the ones sent, yet the model must still have a material of its own,
    // and in the next check a finish.
    EXPECT_TRUE(BuildCartItemRequest(&shelf.Add("m-1", "", "fin"), &list, MatCurrency::USD, QString()).isEmpty());
    EXPECT_TRUE(BuildCartItemRequest(&shelf.Add("m-1", "mat", ""), &list, MatCurrency::USD, QString()).isEmpty());
    EXPECT_TRUE(BuildCartItemsRequest(MatUploadedModels(), &list, MatCurrency::USD, QString()).isEmpty());
    EXPECT_TRUE(BuildCartItemsRequest(shelf.models, nullptr, MatCurrency::USD, QString()).isEmpty());
    // A currency outside the five codes is written as an empty text.
    EXPECT_TRUE(BuildCartItemRequest(&model, &list, static_cast<MatCurrency>(9), QString())
                    .endsWith(",\"currency\":\"\"}"));
}

} // namespace
