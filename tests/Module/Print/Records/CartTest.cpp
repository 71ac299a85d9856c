/*
 * Checks how a cart reply is read into MatCart and how a cart request is built. Reply cases change
 * the fixture's JSON in one place and read it over a cart that is already filled. A cart ID of
 * "previous" and the currency JPY then mark a read that failed, while the line count, services and
 * VAT number show how far it had got. The request tests build addresses, billing and items with
 * small helpers and compare the bodies with golden files.
 */
#include "Module/Print/Records/MatCart.h"

#include "tests/Module/Print/Records/PrintRecordsSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

using printtest::CorpusFile;
using printtest::DiagnosticCapture;
using printtest::ExpectGoldenBody;

// Comes from converting a JSON value to text and does not fail the read: a numeric currency leaves
// this line and ends as USD.
const QString kString = QStringLiteral("Cannot convert to QString from QJsonValue");
// Stands for faults at the top level of the reply. A fault inside an address, a service or an item
// leaves that part's own line instead.
const QString kCart = QStringLiteral("Could not create cart");

using Edit = std::function<void(QJsonObject&)>;

// Parses the file anew on each call, so the edits of one case cannot reach the next.
QJsonObject FixtureCart()
{
    return QJsonDocument::fromJson(CorpusFile("PrintCart", "cart.json")).object();
}

// toObject() returns a copy, so the edited billing object has to be inserted again or the change
// would be lost.
void EditBilling(QJsonObject& cart, const std::function<void(QJsonObject&)>& edit)
{
    QJsonObject billing = cart.value(QStringLiteral("billingInfo")).toObject();
    edit(billing);
    cart.insert(QStringLiteral("billingInfo"), billing);
}

struct CartCase
{
    const char* label;
    // Changes the parsed fixture before it is turned back into bytes for the read.
    Edit edit;
    bool ok;
    const char* cartID;
    // 1 is the fixture's line, whether kept or read again; 0 means that the old lines were cleared
    // and the first new one failed.
    std::size_t lines;
    MatCurrency currency;
    // The fixture brings two. An empty shipment cost drops them to 0, while a reply with no
    // shipment cost keeps them.
    std::size_t services;
    const char* message;
    // -1 stands for no error reported by the service, also when the read fails for another reason.
    int code;
    // Empty once billing has been reset and then failed, or when the reply has no VAT number,
    // which is allowed.
    const char* vatNumber;
    QStringList diagnostics;
};

// Prints the label, since GoogleTest would otherwise dump the bytes of the struct, the
// std::function included.
void PrintTo(const CartCase& c, std::ostream* out)
{
    *out << printtest::Identifier(c.label);
}

class CartReplyTest : public ::testing::TestWithParam<CartCase>
{};

// Each case edits the fixture reply and is read after the fixture itself,
// whose cart ID and currency were then changed, so that a failed read shows
// what it left alone.
TEST_P(CartReplyTest, ReadsOverThePreviousCart)
{
    const CartCase& c = GetParam();
    MatCart cart;
    ASSERT_TRUE(cart.FromReply(CorpusFile("PrintCart", "cart.json")));
    cart.cartID = QStringLiteral("previous");
    cart.currency = MatCurrency::JPY;
    QJsonObject reply = FixtureCart();
    c.edit(reply);
    // Starts after the first read and the edit, so that it holds the lines of the second read
    // alone.
    DiagnosticCapture capture;
    EXPECT_EQ(cart.FromReply(QJsonDocument(reply).toJson()), c.ok);
    EXPECT_EQ(cart.cartID, QString::fromUtf8(c.cartID));
    EXPECT_EQ(cart.lines.size(), c.lines);
    EXPECT_EQ(cart.currency, c.currency);
    EXPECT_EQ(cart.shipmentCost.services.size(), c.services);
    EXPECT_EQ(cart.errorMessage, QString::fromUtf8(c.message));
    EXPECT_EQ(cart.errorCode, c.code);
    EXPECT_EQ(cart.billingInfo.vatNumber, QString::fromUtf8(c.vatNumber));
    EXPECT_EQ(capture.Take(), c.diagnostics);
    EXPECT_FALSE(capture.AnyLocated());
}

// A read that fails is not rolled back. Without a last name the billing address is already reset,
// so the VAT number is gone, yet the old ID, currency and line remain. A line without an ID leaves
// no lines at all but keeps both services. In every failing case the cart ID and the currency stay
// as they were, so they are stored after the parts that can fail.
INSTANTIATE_TEST_SUITE_P(
    Replies, CartReplyTest,
    ::testing::Values(
        CartCase{"the fixture", [](QJsonObject&) {}, true, "cart-42", 1, MatCurrency::GBP, 2, "", -1, "DE123456789", {}},
        CartCase{"a request error reads nothing else",
                 [](QJsonObject& r) { r.insert("requestError", QJsonObject{{"message", "m"}, {"code", 2}}); }, false,
                 "previous", 1, MatCurrency::JPY, 2, "m", 2, "DE123456789", {kCart}},
        CartCase{"a request error that is a text is none", [](QJsonObject& r) { r.insert("requestError", "m"); },
                 true, "cart-42", 1, MatCurrency::GBP, 2, "", -1, "DE123456789", {}},
        CartCase{"no billing info", [](QJsonObject& r) { r.remove("billingInfo"); }, false, "previous", 1,
                 MatCurrency::JPY, 2, "", -1, "DE123456789", {kCart}},
        CartCase{"items as an object", [](QJsonObject& r) { r.insert("cartItems", QJsonObject()); }, false,
                 "previous", 1, MatCurrency::JPY, 2, "", -1, "DE123456789", {kCart}},
        CartCase{"billing without a last name", [](QJsonObject& r) { EditBilling(r, [](QJsonObject& b) { b.remove("lastName"); }); },
                 false, "previous", 1, MatCurrency::JPY, 2, "", -1, "", {QStringLiteral("Could not create shipment info")}},
        CartCase{"a billing error",
                 [](QJsonObject& r) {
                     // The nested error moves up: the cart's own message and code become "vat" and
                     // 9.
                     EditBilling(r, [](QJsonObject& b) {
                         b.insert("billingInfoError", QJsonObject{{"message", "vat"}, {"code", 9}});
                     });
                 },
                 false, "previous", 1, MatCurrency::JPY, 2, "vat", 9, "", {QStringLiteral("Could not read billing info")}},
        CartCase{"a shipping error inside billing",
                 [](QJsonObject& r) {
                     // Billing is a shipment address with a VAT number added, so it can carry the
                     // address error too, and the line then speaks of shipment info.
                     EditBilling(r, [](QJsonObject& b) {
                         b.insert("shippingInfoError", QJsonObject{{"message", "zip"}, {"code", 6}});
                     });
                 },
                 false, "previous", 1, MatCurrency::JPY, 2, "zip", 6, "", {QStringLiteral("Could not read shipment info")}},
        CartCase{"billing without a VAT number",
                 [](QJsonObject& r) { EditBilling(r, [](QJsonObject& b) { b.remove("vatNumber"); }); }, true,
                 "cart-42", 1, MatCurrency::GBP, 2, "", -1, "", {}},
        CartCase{"a shipping address error",
                 [](QJsonObject& r) {
                     // The object holds nothing but the error. The error is looked for before the
                     // required fields, as otherwise the line would be the one for a missing last
                     // name.
                     r.insert("shippingInfo", QJsonObject{{"shippingInfoError", QJsonObject{{"message", "s"}, {"code", 1}}}});
                 },
                 false, "previous", 1, MatCurrency::JPY, 2, "s", 1, "DE123456789", {QStringLiteral("Could not read shipment info")}},
        CartCase{"no shipment cost keeps the services", [](QJsonObject& r) { r.remove("shipmentCost"); }, true,
                 "cart-42", 1, MatCurrency::GBP, 2, "", -1, "DE123456789", {}},
        CartCase{"an empty shipment cost", [](QJsonObject& r) { r.insert("shipmentCost", QJsonObject()); }, false,
                 "previous", 1, MatCurrency::JPY, 0, "", -1, "DE123456789", {QStringLiteral("Could not read service")}},
        CartCase{"a lower-case currency", [](QJsonObject& r) { r.insert("currency", "eur"); }, true, "cart-42", 1,
                 MatCurrency::USD, 2, "", -1, "DE123456789", {}},
        CartCase{"a numeric currency", [](QJsonObject& r) { r.insert("currency", 5); }, true, "cart-42", 1,
                 MatCurrency::USD, 2, "", -1, "DE123456789", {kString}},
        CartCase{"an item error in the second line",
                 [](QJsonObject& r) {
                     // Works on a copy of the array, which is inserted again below. The first line
                     // stays valid, so one line is stored before the error in the second stops the
                     // read.
                     QJsonArray items = r.value("cartItems").toArray();
                     items.append(QJsonObject{{"cartItemError", QJsonObject{{"message", "m"}, {"code", 4}}}});
                     r.insert("cartItems", items);
                 },
                 false, "previous", 1, MatCurrency::JPY, 2, "m", 4, "DE123456789",
                 {QStringLiteral("Could not create cart item")}},
        CartCase{"a line without an ID",
                 [](QJsonObject& r) { r.insert("cartItems", QJsonArray{QJsonObject{{"modelID", "m"}}}); }, false,
                 "previous", 0, MatCurrency::JPY, 2, "", -1, "DE123456789", {QStringLiteral("Could not create cart item")}}),
    printtest::CaseName<CartCase>);

TEST(CartReplyTest, UnreadableBodies)
{
    // No bytes, a reply cut off in the middle, and valid JSON whose top level is an array instead
    // of an object.
    for (const QByteArray& body : {QByteArray(), QByteArray("{\"cartID\""), QByteArray("[1]")}) {
        MatCart cart;
        DiagnosticCapture capture;
        EXPECT_FALSE(cart.FromReply(body));
        EXPECT_EQ(capture.Take(), QStringList{kCart});
    }
}

TEST(CartReplyTest, FixtureReadsEveryField)
{
    MatCart cart;
    // A new cart starts at EUR, whereas a new MatCartItems starts at USD.
    EXPECT_EQ(cart.currency, MatCurrency::EUR);
    EXPECT_EQ(cart.shippingInfo.company, QStringLiteral("No company"));
    ASSERT_TRUE(cart.FromReply(CorpusFile("PrintCart", "cart.json")));
    EXPECT_EQ(cart.cartReference, QStringLiteral("order-1"));
    EXPECT_EQ(cart.iMatCartPageUrl, QStringLiteral("https://print.example/cart/42"));
    EXPECT_EQ(cart.iMatShipmentPageUrl, QStringLiteral("https://print.example/ship/42"));
    EXPECT_EQ(cart.iMatEmbededCartPageUrl, QStringLiteral("https://print.example/e/cart/42"));
    EXPECT_EQ(cart.iMatEmbededShipmentPageUrl, QStringLiteral("https://print.example/e/ship/42"));
    EXPECT_DOUBLE_EQ(cart.subTotalPrice, 41.25);
    EXPECT_DOUBLE_EQ(cart.vatTaxPercentage, 19.0);
    EXPECT_EQ(cart.validUntil, QStringLiteral("2027-01-20"));
    EXPECT_EQ(cart.expectedShipmentDate, QStringLiteral("2027-01-27"));
    EXPECT_EQ(cart.requestNumber, QStringLiteral("rq-9"));
    EXPECT_EQ(cart.shippingInfo.city, QStringLiteral("Berlin"));
    EXPECT_EQ(cart.shippingInfo.line2, QStringLiteral("Hof 2"));
    EXPECT_EQ(cart.billingInfo.company, QStringLiteral("Berg GmbH"));
    // Asserted, because the line is then taken by index.
    ASSERT_EQ(cart.lines.size(), 1u);
    const MatCartLine& line = cart.lines[0];
    EXPECT_EQ(line.cartItemID, QStringLiteral("ci-1"));
    EXPECT_EQ(line.materialName, QStringLiteral("Polyamide"));
    EXPECT_EQ(line.finishName, QStringLiteral("White"));
    EXPECT_EQ(line.quantity, 2);
    EXPECT_DOUBLE_EQ(line.iMatPrice, 41.25);
    // GetService returns a pointer. Index 0 is valid here because the fixture has two services.
    EXPECT_EQ(cart.shipmentCost.GetService(0)->name, QStringLiteral("Standard"));
}

// Gives the two ends of what a request can hold: every entry filled, or the optional company,
// second line and state left empty.
MatShipmentInfo Address(bool full)
{
    MatShipmentInfo address;
    address.firstName = QStringLiteral("Anna");
    address.lastName = QStringLiteral("Berg");
    address.email = QStringLiteral("anna@example.com");
    address.phone = QStringLiteral("+49 30 1234");
    // Assigned in both forms, so that a default such as the "No company" seen above cannot slip
    // into the minimal body.
    address.company = full ? QStringLiteral("Berg GmbH") : QString();
    address.line1 = QStringLiteral("Hauptstr. 1");
    address.line2 = full ? QStringLiteral("Hof 2") : QString();
    // The country, state, zip code and city change together, so both forms stay consistent
    // addresses.
    address.countryCode = full ? QStringLiteral("US") : QStringLiteral("DE");
    address.stateCode = full ? QStringLiteral("NY") : QString();
    address.zipCode = full ? QStringLiteral("10001") : QStringLiteral("10115");
    address.city = full ? QStringLiteral("New York") : QStringLiteral("Berlin");
    return address;
}

MatBillingInfo Billing(bool full)
{
    MatBillingInfo billing;
    // Assigns just the address part of the billing record. Address() returns the base type, which
    // cannot be assigned to a MatBillingInfo directly.
    static_cast<MatShipmentInfo&>(billing) = Address(full);
    billing.vatNumber = full ? QStringLiteral("DE123") : QString();
    return billing;
}

// Sets the ID of each item and leaves its other fields at their defaults; an empty list gives a
// record with no items.
MatCartItems Items(std::initializer_list<const char*> ids)
{
    MatCartItems items;
    // Set explicitly, since a new record would say USD.
    items.currency = MatCurrency::EUR;
    for (const char* id : ids) {
        MatCartItem item;
        item.cartItemID = QString::fromUtf8(id);
        items.items.push_back(item);
    }
    return items;
}

TEST(CartRequestTest, GoldenBodies)
{
    ExpectGoldenBody(BuildCartRequest(Address(true), Billing(true), Items({"ci-1", "ci-2"}),
                                      QStringLiteral("order-1"), QStringLiteral("SPRING")),
                     "cart_full.json");
    ExpectGoldenBody(BuildCartRequest(Address(false), Billing(false), Items({"ci-1"}), QString(), QString()),
                     "cart_minimal.json");
    // Complete addresses are not enough: with no items there is nothing to order and the body
    // stays empty.
    EXPECT_TRUE(BuildCartRequest(Address(true), Billing(true), Items({}), QStringLiteral("order-1"), QString())
                    .isEmpty());
}

} // namespace
