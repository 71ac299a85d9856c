/*
 * Checks how a checkout reply is read into a MatCheckout and how a checkout request is built. The
 * table-driven test loads one fixture reply, lets each case alter it through a callback, writes it
 * back to JSON and compares the record, its error state and the diagnostic lines with the case.
 * The remaining tests read the unaltered fixture, feed bodies that hold no JSON object, and
 * compare built requests with golden files. Each DiagnosticCapture is created before the read it
 * watches.
 */
#include "Module/Print/Records/MatCheckout.h"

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

// Captured diagnostics are compared as whole strings, so a reworded message in the readers has to
// be changed here as well.
const QString kString = QStringLiteral("Cannot convert to QString from QJsonValue");
const QString kDouble = QStringLiteral("Cannot convert to double from QJsonValue");
const QString kBool = QStringLiteral("Cannot convert to bool from QJsonValue");
const QString kCheckout = QStringLiteral("Could not create cart checkout");

using Edit = std::function<void(QJsonObject&)>;

// One row: an edit of the reply and the state expected after reading it. Rows are initialised by
// position, so a field added or moved here shifts the values in the table below.
struct CheckoutCase
{
    const char* label;
    // Works in place on the parsed reply; the fixture row passes one that does nothing.
    Edit edit;
    bool ok;
    const char* orderNumber;
    // Can be above zero although the read fails, because items read before the failure stay in the
    // record.
    std::size_t items;
    const char* remarks;
    const char* warning;
    // -1 means that no warning was read. A warning that is present but not an object gives 0
    // instead.
    int warningCode;
    const char* message;
    // -1 as long as the checkout has no error of its own.
    int code;
    QStringList diagnostics;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// in place of a dump of the struct's bytes.
void PrintTo(const CheckoutCase& c, std::ostream* out)
{
    *out << printtest::Identifier(c.label);
}

class CheckoutReplyTest : public ::testing::TestWithParam<CheckoutCase>
{};

// Each case edits the fixture reply and is read into a record that holds an
// earlier order number, so that a failed read shows what it left alone.
TEST_P(CheckoutReplyTest, ReadsTheOrder)
{
    const CheckoutCase& c = GetParam();
    // Parsed anew for each case, so an edit cannot leak into the next one.
    QJsonObject reply = QJsonDocument::fromJson(CorpusFile("PrintCheckout", "order.json")).object();
    c.edit(reply);
    MatCheckout checkout;
    checkout.orderNumber = QStringLiteral("previous");
    // Begins after the setup, so that the lines taken below belong to the read alone.
    DiagnosticCapture capture;
    EXPECT_EQ(checkout.FromReply(QJsonDocument(reply).toJson()), c.ok);
    EXPECT_EQ(checkout.orderNumber, QString::fromUtf8(c.orderNumber));
    EXPECT_EQ(checkout.orderItems.size(), c.items);
    EXPECT_EQ(checkout.remarks, QString::fromUtf8(c.remarks));
    EXPECT_EQ(checkout.warningMessage, QString::fromUtf8(c.warning));
    EXPECT_EQ(checkout.warningCode, c.warningCode);
    EXPECT_EQ(checkout.errorMessage, QString::fromUtf8(c.message));
    EXPECT_EQ(checkout.errorCode, c.code);
    EXPECT_EQ(capture.Take(), c.diagnostics);
    EXPECT_FALSE(capture.AnyLocated());
}

// Sets one key of the nested billing object and keeps its other keys. toObject() returns a copy,
// which is why the changed object has to be inserted into the reply again.
void EditBilling(QJsonObject& reply, const char* key, const QJsonValue& value)
{
    QJsonObject billing = reply.value(QStringLiteral("billingInfo")).toObject();
    billing.insert(QString::fromUtf8(key), value);
    reply.insert(QStringLiteral("billingInfo"), billing);
}

// Rows that expect false keep the order number "previous"; rows that expect true take it from the
// reply, even when a missing key makes it empty. Wrong types of orderItems and a missing
// shippingInfo fail before an item is stored, hence their count of 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, CheckoutReplyTest,
    ::testing::Values(
        CheckoutCase{"the fixture", [](QJsonObject&) {}, true, "ON-1001", 1, "Handle with care", "late", 3, "", -1, {}},
        CheckoutCase{"a request error",
                     [](QJsonObject& r) { r.insert("requestError", QJsonObject{{"message", "m"}, {"code", 5}}); },
                     false, "previous", 0, "", "", -1, "m", 5, {QStringLiteral("Could not checkout cart")}},
        CheckoutCase{"items as an object", [](QJsonObject& r) { r.insert("orderItems", QJsonObject()); }, false,
                     "previous", 0, "", "", -1, "", -1, {kCheckout}},
        CheckoutCase{"no shipping info", [](QJsonObject& r) { r.remove("shippingInfo"); }, false, "previous", 0, "",
                     "", -1, "", -1, {kCheckout}},
        // The reason stays in the billing record; the checkout's own error is empty.
        CheckoutCase{"a billing error",
                     [](QJsonObject& r) {
                         // The count of 1 in this row shows that the items are already stored when
                         // the billing info fails.
                         EditBilling(r, "billingInfoError", QJsonObject{{"message", "vat"}, {"code", 9}});
                     },
                     false, "previous", 1, "", "", -1, "", -1, {QStringLiteral("Could not read billing info")}},
        CheckoutCase{"a second item without an ID",
                     [](QJsonObject& r) {
                         QJsonArray items = r.value("orderItems").toArray();
                         // The added item has a modelID and nothing else. The fixture's own item
                         // is read first and stays, so 1 of 2 items is expected beside the
                         // failure.
                         items.append(QJsonObject{{"modelID", "m-2"}});
                         // toArray() gave a copy, so the longer array must be written back under
                         // its key.
                         r.insert("orderItems", items);
                     },
                     false, "previous", 1, "", "", -1, "", -1, {QStringLiteral("Could not create order item")}},
        CheckoutCase{"no remarks", [](QJsonObject& r) { r.remove("remarks"); }, true, "ON-1001", 1, "", "late", 3, "",
                     -1, {}},
        CheckoutCase{"no order number", [](QJsonObject& r) { r.remove("orderNumber"); }, true, "", 1,
                     "Handle with care", "late", 3, "", -1, {kString}},
        CheckoutCase{"a warning that is a text", [](QJsonObject& r) { r.insert("warning", "late"); }, true, "ON-1001",
                     1, "Handle with care", "", 0, "", -1,
                     {QStringLiteral("Cannot convert to QJsonObject from QJsonValue"), kString}},
        CheckoutCase{"no warning", [](QJsonObject& r) { r.remove("warning"); }, true, "ON-1001", 1,
                     "Handle with care", "", -1, "", -1, {}},
        CheckoutCase{"no flags or amounts",
                     [](QJsonObject& r) {
                         // Three keys are removed, but the row expects two lines, one about a bool
                         // and one about a double. None of the three is required, so the read
                         // still succeeds.
                         for (const char* key : {"directMailingAllowed", "hasInvoiceFile", "totalPrice"})
                             r.remove(key);
                     },
                     true, "ON-1001", 1, "Handle with care", "late", 3, "", -1, {kBool, kDouble}}),
    printtest::CaseName<CheckoutCase>);

// Shares its suite name with the parameterised fixture without a clash, because those cases run
// under the prefix "Replies/".
TEST(CheckoutReplyTest, FixtureReadsEveryField)
{
    MatCheckout checkout;
    // Defaults are checked before the read: a new checkout starts with EUR and with the warning
    // code for no warning.
    EXPECT_EQ(checkout.currency, MatCurrency::EUR);
    EXPECT_EQ(checkout.warningCode, -1);
    ASSERT_TRUE(checkout.FromReply(CorpusFile("PrintCheckout", "order.json")));
    EXPECT_EQ(checkout.orderID, QStringLiteral("o-77"));
    EXPECT_EQ(checkout.requestNumber, QStringLiteral("rq-10"));
    EXPECT_TRUE(checkout.directMailingAllowed);
    EXPECT_EQ(checkout.cartID, QStringLiteral("cart-42"));
    EXPECT_EQ(checkout.myOrderReference, QStringLiteral("order-1"));
    EXPECT_EQ(checkout.currency, MatCurrency::EUR);
    EXPECT_EQ(checkout.myInvoiceLink, QStringLiteral("https://shop.example/i/1"));
    EXPECT_EQ(checkout.myDeliveryNoteLink, QStringLiteral("https://shop.example/d/1"));
    EXPECT_EQ(checkout.iMatConfirmationUrl, QStringLiteral("https://print.example/c/77"));
    EXPECT_EQ(checkout.iMatConfirmationUrlIframe, QStringLiteral("https://print.example/ci/77"));
    EXPECT_TRUE(checkout.hasInvoiceFile);
    EXPECT_FALSE(checkout.hasDeliveryNoteFile);
    EXPECT_DOUBLE_EQ(checkout.subTotalPrice, 41.25);
    EXPECT_DOUBLE_EQ(checkout.shipmentCost, 12.5);
    EXPECT_DOUBLE_EQ(checkout.discount, 0.0);
    EXPECT_DOUBLE_EQ(checkout.vatTax, 10.21);
    // The fixture's amounts agree with each other: 41.25 + 12.5 - 0 + 10.21 = 63.96.
    EXPECT_DOUBLE_EQ(checkout.totalPrice, 63.96);
    EXPECT_EQ(checkout.shippingInfo.firstName, QStringLiteral("Anna"));
    EXPECT_EQ(checkout.billingInfo.vatNumber, QStringLiteral("DE123456789"));
    // Asserted rather than expected, since element 0 of an empty vector must not be touched.
    ASSERT_EQ(checkout.orderItems.size(), 1u);
    const MatOrderItem& item = checkout.orderItems[0];
    EXPECT_EQ(item.cartItemID, QStringLiteral("ci-1"));
    EXPECT_EQ(item.cartItemReference, QStringLiteral("ref-1"));
    EXPECT_EQ(item.orderItemName, QStringLiteral("scan"));
    EXPECT_EQ(item.previewPictureUrl, QStringLiteral("https://print.example/p/1.png"));
    EXPECT_EQ(item.finishName, QStringLiteral("White"));
    EXPECT_EQ(item.quantity, 2);
    EXPECT_DOUBLE_EQ(item.orderItemPrice, 41.25);
    // Agrees with the two checks above: 41.25 / 2 = 20.625.
    EXPECT_DOUBLE_EQ(item.orderItemUnitPrice, 20.625);
}

TEST(CheckoutReplyTest, UnreadableBodies)
{
    // Three ways to hold no object: nothing at all, a text cut off after its first key, and a lone
    // string. Each gives the same single line as a reply with orderItems of the wrong type.
    for (const QByteArray& body : {QByteArray(), QByteArray("{\"orderID\""), QByteArray("\"text\"")}) {
        MatCheckout checkout;
        DiagnosticCapture capture;
        EXPECT_FALSE(checkout.FromReply(body));
        EXPECT_EQ(capture.Take(), QStringList{kCheckout});
    }
}

TEST(CheckoutRequestTest, GoldenBodies)
{
    MatCart cart;
    cart.cartID = QStringLiteral("cart-42");
    MatShipmentCost cost;
    // The service is produced by the normal reader and looked up by name, so the request is built
    // from the same kind of record as after a real reply.
    ASSERT_TRUE(cost.FromJson(QJsonDocument::fromJson(R"({"services":[{"name":"Standard","value":12.5,"daysInTransit":5}]})")
                                  .object()));
    // Kept in a local variable because the builder receives only the raw pointer from get(); the
    // service has to live until both bodies are built.
    const auto service = cost.FindService(QStringLiteral("Standard"));
    ASSERT_TRUE(service);
    ExpectGoldenBody(BuildCheckoutRequest(cart, service.get(), MatCheckoutOptions()), "checkout_minimal.json");
    // Every option is set here, while the call above relies on the defaults.
    ExpectGoldenBody(BuildCheckoutRequest(cart, service.get(),
                                          MatCheckoutOptions(QStringLiteral("order-1"), true,
                                                             QStringLiteral("https://shop.example/i/1"),
                                                             QStringLiteral("https://shop.example/d/1"),
                                                             QStringLiteral("Handle with care"))),
                     "checkout_full.json");
    // Without a service there is no request, and the empty array is how the caller learns of it.
    EXPECT_TRUE(BuildCheckoutRequest(cart, nullptr, MatCheckoutOptions()).isEmpty());
}

} // namespace
