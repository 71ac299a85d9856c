/*
 * Tests price replies, the shipping services they carry, address records and the building of price
 * requests. The main table reads each body over a list filled from the fixture, which shows what a
 * reply replaces: the old models go in every case, the currency changes only when the read
 * succeeds, and the services are touched only if shipmentCost is an object. Other tests cover
 * lookups by index, name and model ID. Requests are compared with golden files or literal text,
 * and an empty array stands for a request that cannot be built.
 */
#include "Module/Print/Records/MatAddress.h"
#include "Module/Print/Records/MatPriceList.h"
#include "Module/Print/Records/MatShipmentCost.h"

#include "tests/Module/Print/Records/PrintRecordsSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using printtest::CorpusFile;
using printtest::DiagnosticCapture;
using printtest::ExpectGoldenBody;
using printtest::ModelShelf;

const QString kString = QStringLiteral("Cannot convert to QString from QJsonValue");
const QString kDouble = QStringLiteral("Cannot convert to double from QJsonValue");
const QString kPrice = QStringLiteral("Could not read price");
// Followed by kPrice wherever it is expected: the services are reported first, then the reply that
// contains them.
const QString kService = QStringLiteral("Could not read service");

// A priced model with every key, so that it reads without a line.
std::string Model(const char* id, double total)
{
    // The total passes through std::to_string, so 1 is written as 1.000000, which JSON reads as
    // the same number. The ID is inserted without escaping.
    return std::string(R"({"modelID":")") + id
        + R"(","toolID":"t","materialID":"mat","materialName":"Polyamide","finishID":"fin","finishingName":"White",)"
          R"("quantity":2,"totalPrice":)"
        + std::to_string(total) + R"(,"xDimMm":1,"yDimMm":2,"zDimMm":3,"volumeCm3":4,"surfaceCm2":5})";
}

struct PriceCase
{
    const char* label;
    std::string body;
    bool ok;
    // After a failure this counts the models read before the faulty one.
    std::size_t prices;
    MatCurrency currency;
    // 2 means that the services of the fixture were left alone, since no body in the table carries
    // two of its own.
    std::size_t services;
    const char* message;
    // -1 without an error, but 0 for an error that comes without a code.
    int code;
    QStringList lines;
};

void PrintTo(const PriceCase& c, std::ostream* out)
{
    *out << printtest::Identifier(c.label);
}

class PriceReplyTest : public ::testing::TestWithParam<PriceCase>
{};

// Each case is read after the fixture reply, which left EUR and two services.
TEST_P(PriceReplyTest, ReadsOverThePreviousReply)
{
    const PriceCase& c = GetParam();
    MatPriceList list;
    // Must succeed, because the rows count on its currency and services being in the list.
    ASSERT_TRUE(list.FromReply(CorpusFile("PrintPrices", "price.json")));
    DiagnosticCapture capture;
    EXPECT_EQ(list.FromReply(QByteArray::fromStdString(c.body)), c.ok);
    // The fixture's single model does not survive in any row; even a body that cannot be parsed
    // leaves 0.
    EXPECT_EQ(list.prices.size(), c.prices);
    EXPECT_EQ(list.currency, c.currency);
    EXPECT_EQ(list.shipmentCost.services.size(), c.services);
    EXPECT_EQ(list.errorMessage, QString::fromUtf8(c.message));
    EXPECT_EQ(list.errorCode, c.code);
    EXPECT_EQ(capture.Take(), c.lines);
    EXPECT_FALSE(capture.AnyLocated());
}

// The currency is set last: when the second model fails in a USD reply, the first is stored but
// the currency is still EUR. A shipmentCost object drops the old services before new ones are
// read, so a shipment error leaves 0 and a bad second service leaves 1. A text as "error" is
// ignored, while a text as "shipmentError" fails the reply, with the message taken from beside it
// and the code 0. A service value of "9" costs only a line.
INSTANTIATE_TEST_SUITE_P(
    Replies, PriceReplyTest,
    ::testing::Values(
        PriceCase{"without shipment cost keeps the services", R"({"currency":"JPY","models":[)" + Model("a", 1) + "]}",
                  true, 1, MatCurrency::JPY, 2, "", -1, {}},
        PriceCase{"an unknown currency is USD", R"({"currency":"eur","models":[]})", true, 0, MatCurrency::USD, 2, "",
                  -1, {}},
        PriceCase{"no currency fails", R"({"models":[]})", false, 0, MatCurrency::EUR, 2, "", -1, {kPrice}},
        PriceCase{"a numeric currency fails", R"({"currency":5,"models":[]})", false, 0, MatCurrency::EUR, 2, "", -1,
                  {kPrice}},
        PriceCase{"models as an object fails", R"({"currency":"USD","models":{}})", false, 0, MatCurrency::EUR, 2, "",
                  -1, {kPrice}},
        PriceCase{"a second model with a pricing error",
                  R"({"currency":"USD","models":[)" + Model("a", 1)
                      + R"(,{"modelID":"b","pricingError":{"message":"too big","code":12}}]})",
                  false, 1, MatCurrency::EUR, 2, "too big", 12, {kPrice}},
        PriceCase{"a model that is a number", R"({"currency":"USD","models":[)" + Model("a", 1) + ",7]}", false, 1,
                  MatCurrency::EUR, 2, "", -1, {kPrice}},
        PriceCase{"a top-level error without code", R"({"error":{"message":"m"},"currency":"USD","models":[]})", false,
                  0, MatCurrency::EUR, 2, "m", 0, {kPrice}},
        PriceCase{"an error that is a text is none", R"({"error":"m","currency":"GBP","models":[]})", true, 0,
                  MatCurrency::GBP, 2, "", -1, {}},
        PriceCase{"a shipment error as a text",
                  R"({"currency":"USD","models":[],"shipmentCost":{"shipmentError":"x","message":"no route"}})", false,
                  0, MatCurrency::EUR, 0, "no route", 0, {kService, kPrice}},
        PriceCase{"a shipment error object",
                  R"({"currency":"USD","models":[],"shipmentCost":{"shipmentError":{"message":"s","code":8}}})",
                  false, 0, MatCurrency::EUR, 0, "s", 8, {kService, kPrice}},
        PriceCase{"an empty shipment cost fails", R"({"currency":"USD","models":[],"shipmentCost":{}})", false, 0,
                  MatCurrency::EUR, 0, "", -1, {kService, kPrice}},
        PriceCase{"a service that is a number",
                  R"({"currency":"USD","models":[],"shipmentCost":{"services":[{"name":"A","value":1,"daysInTransit":1},2]}})",
                  false, 0, MatCurrency::EUR, 1, "", -1, {kService, kPrice}},
        PriceCase{"a service value as a text",
                  R"({"currency":"USD","models":[],"shipmentCost":{"services":[{"name":"A","value":"9","daysInTransit":1}]}})",
                  true, 0, MatCurrency::USD, 1, "", -1, {kDouble}},
        PriceCase{"shipment cost that is a text keeps the services",
                  R"({"currency":"USD","models":[],"shipmentCost":"none"})", true, 0, MatCurrency::USD, 2, "", -1, {}},
        PriceCase{"not JSON", "{", false, 0, MatCurrency::EUR, 2, "", -1, {kPrice}},
        PriceCase{"a top-level array", "[]", false, 0, MatCurrency::EUR, 2, "", -1, {kPrice}}),
    printtest::CaseName<PriceCase>);

TEST(PriceReplyTest, FixtureReadsEveryField)
{
    MatPriceList list;
    // The default differs from the fixture's EUR, so the later check of the currency shows that it
    // was really read.
    EXPECT_EQ(list.currency, MatCurrency::USD);
    DiagnosticCapture capture;
    ASSERT_TRUE(list.FromReply(CorpusFile("PrintPrices", "price.json")));
    EXPECT_TRUE(capture.Take().isEmpty());
    ASSERT_EQ(list.prices.size(), 1u);
    const MatModelPrice& price = list.prices[0];
    EXPECT_EQ(price.modelID, QStringLiteral("m-1"));
    EXPECT_EQ(price.toolID, QStringLiteral("tool-7"));
    EXPECT_EQ(price.materialID, QStringLiteral("mat-pa"));
    EXPECT_EQ(price.materialName, QStringLiteral("Polyamide"));
    EXPECT_EQ(price.finishID, QStringLiteral("fin-white"));
    EXPECT_EQ(price.finishingName, QStringLiteral("White"));
    EXPECT_EQ(price.quantity, 2);
    EXPECT_DOUBLE_EQ(price.totalPrice, 41.25);
    EXPECT_DOUBLE_EQ(price.xDimMm, 132.5);
    EXPECT_DOUBLE_EQ(price.yDimMm, 88.0);
    EXPECT_DOUBLE_EQ(price.zDimMm, 220.25);
    EXPECT_DOUBLE_EQ(price.volumeCm3, 546.25);
    EXPECT_DOUBLE_EQ(price.surfaceCm2, 1186.75);
    EXPECT_EQ(list.currency, MatCurrency::EUR);
    // Guards the use of element 1 below.
    ASSERT_EQ(list.shipmentCost.services.size(), 2u);
    EXPECT_EQ(list.shipmentCost.services[1]->name, QStringLiteral("Express"));
    EXPECT_DOUBLE_EQ(list.shipmentCost.services[1]->value, 30.0);
    EXPECT_EQ(list.shipmentCost.services[1]->daysInTransit, 2);
}

TEST(PriceReplyTest, LenientScalarsOfAModel)
{
    MatPriceList list;
    DiagnosticCapture capture;
    // The model has two defects: its quantity is a text and xDimMm is absent. Neither fails the
    // reply, and both fields end up as 0.
    ASSERT_TRUE(list.FromReply(R"({"currency":"USD","models":[{"modelID":"a","toolID":"t","materialID":"m",)"
                               R"("materialName":"n","finishID":"f","finishingName":"w","quantity":"3","totalPrice":2,)"
                               R"("yDimMm":1,"zDimMm":1,"volumeCm3":1,"surfaceCm2":1}]})"));
    ASSERT_EQ(list.prices.size(), 1u);
    // A quantity that is a text, like a missing one, reads 0 in silence.
    EXPECT_EQ(list.prices[0].quantity, 0);
    EXPECT_EQ(list.prices[0].xDimMm, 0.0);
    // The missing xDimMm accounts for this line; the quantity adds none.
    EXPECT_EQ(capture.Take(), QStringList{kDouble});
}

TEST(ShipmentCostTest, ServicesByIndexAndName)
{
    MatPriceList list;
    ASSERT_TRUE(list.FromReply(CorpusFile("PrintPrices", "price.json")));
    const MatShipmentCost& cost = list.shipmentCost;
    // A null name marks an index that must give no service. std::size_t(-1) is the largest index
    // there is; a bounds check that added 1 to it would wrap round to 0 and let it through.
    const struct
    {
        std::size_t index;
        const char* name;
    } byIndex[] = {{0, "Standard"}, {1, "Express"}, {2, nullptr}, {std::size_t(-1), nullptr}};
    for (const auto& row : byIndex) {
        const auto service = cost.GetService(row.index);
        EXPECT_EQ(service != nullptr, row.name != nullptr) << row.index;
        // Both pointers are tested, so a service found where none is expected is reported above
        // and its name is not compared with a null text.
        if (service && row.name) {
            EXPECT_EQ(service->name, QString::fromUtf8(row.name));
        }
    }
    // A value of -1 marks a name that must not be found. The match is exact, so "express" and
    // "Standard " both fail.
    const struct
    {
        const char* name;
        double value;
    } byName[] = {{"Standard", 12.5}, {"Express", 30.0}, {"express", -1}, {"Standard ", -1}, {"", -1}};
    for (const auto& row : byName) {
        const auto service = cost.FindService(QString::fromUtf8(row.name));
        EXPECT_EQ(service != nullptr, row.value >= 0) << row.name;
        // Keeps a failed lookup, already checked one line up, from being dereferenced.
        if (service) {
            EXPECT_DOUBLE_EQ(service->value, row.value) << row.name;
        }
    }
}

TEST(ShipmentCostTest, FindServiceGivesTheFirstOfAName)
{
    MatShipmentCost cost;
    ASSERT_TRUE(cost.FromJson(QJsonDocument::fromJson(R"({"services":[{"name":"A","value":1,"daysInTransit":1},)"
                                                      R"({"name":"A","value":2,"daysInTransit":1}]})")
                                  .object()));
    ASSERT_TRUE(cost.FindService(QStringLiteral("A")));
    // Compares the pointers and not the contents: the lookup hands out the stored service with
    // value 1 itself, neither a copy nor the second "A".
    EXPECT_EQ(cost.FindService(QStringLiteral("A")), cost.services[0]);
}

// One address object and the record expected after it is read over old values.
struct AddressCase
{
    const char* label;
    QByteArray json;
    bool ok;
    const char* firstName;
    const char* company;
    const char* line2;
    const char* message;
    int code;
    QStringList lines;
};

void PrintTo(const AddressCase& c, std::ostream* out)
{
    *out << printtest::Identifier(c.label);
}

class AddressReaderTest : public ::testing::TestWithParam<AddressCase>
{};

TEST_P(AddressReaderTest, ReadsOrEmpties)
{
    const AddressCase& c = GetParam();
    MatShipmentInfo address;
    address.firstName = QStringLiteral("Old");
    // An address may omit this line. The old text shows that a successful read without the key
    // empties the field and does not keep it.
    address.line2 = QStringLiteral("Old line");
    DiagnosticCapture capture;
    // Reading works on an object already parsed, so malformed JSON is not part of this table.
    EXPECT_EQ(address.FromJson(QJsonDocument::fromJson(c.json).object()), c.ok);
    EXPECT_EQ(address.firstName, QString::fromUtf8(c.firstName));
    EXPECT_EQ(address.company, QString::fromUtf8(c.company));
    EXPECT_EQ(address.line2, QString::fromUtf8(c.line2));
    EXPECT_EQ(address.errorMessage, QString::fromUtf8(c.message));
    EXPECT_EQ(address.errorCode, c.code);
    EXPECT_EQ(capture.Take(), c.lines);
}

// The members of a valid address without braces. Company, second line and state code are left out
// for a row to add; the row that omits all three expects success without a line.
const QByteArray kAddress = R"("firstName":"Anna","lastName":"Berg","email":"a@b.c","phone":"1","line1":"L1",)"
                            R"("countryCode":"DE","zipCode":"10115","city":"Berlin")";

// A failed read leaves the address empty. With a null last name, "Anna" and "Berg" are gone too,
// although both were valid texts. A shipping error empties the fields in the same way but keeps
// its message and code 6. A missing email is less strict: it is reported, and the rest of the
// address is read.
INSTANTIATE_TEST_SUITE_P(
    Objects, AddressReaderTest,
    ::testing::Values(
        AddressCase{"full", "{" + kAddress + R"(,"company":"Berg","line2":"Hof","stateCode":""})", true, "Anna", "Berg",
                    "Hof", "", -1, {}},
        AddressCase{"without company or second line", "{" + kAddress + "}", true, "Anna", "", "", "", -1, {}},
        AddressCase{"a null last name", R"({"firstName":"Anna","lastName":null,"company":"Berg"})", false, "", "", "",
                    "", -1, {QStringLiteral("Could not create shipment info")}},
        AddressCase{"a shipping error", "{" + kAddress + R"(,"shippingInfoError":{"message":"zip","code":6}})", false,
                    "", "", "", "zip", 6, {QStringLiteral("Could not read shipment info")}},
        AddressCase{"no email", R"({"firstName":"Anna","lastName":"Berg","phone":"1","line1":"L1",)"
                                R"("countryCode":"DE","zipCode":"1","city":"B"})",
                    true, "Anna", "", "", "", -1, {kString}}),
    printtest::CaseName<AddressCase>);

TEST(AddressTest, NewRecordsAndHolders)
{
    const MatShipmentInfo shipment;
    // Only a new record has this text; an address read without a company has an empty one, as the
    // table above expects.
    EXPECT_EQ(shipment.company, QStringLiteral("No company"));
    EXPECT_EQ(shipment.errorCode, -1);
    const MatBillingInfo billing;
    EXPECT_EQ(billing.company, QStringLiteral("No company"));
    // Billing records keep their error code under a name of their own, with the same -1 for no
    // error.
    EXPECT_EQ(billing.billingErrorCode, -1);

    MatPersonalInfo<MatBillingInfo> holder;
    // A holder made without an argument brings its own record.
    ASSERT_TRUE(holder.GetRecord());
    {
        // The caller takes the lock itself, and GetRecord is called while it is held. GetRecord
        // must therefore not lock this mutex, since a std::mutex locked twice by one thread is
        // undefined behaviour. The inner block ends the lock right after the change.
        std::lock_guard<std::mutex> lock(holder.Mutex());
        holder.GetRecord()->vatNumber = QStringLiteral("DE1");
    }
    auto record = std::make_shared<MatShipmentInfo>();
    MatPersonalInfo<MatShipmentInfo> wrapping(record);
    // Equal pointers show that the holder shares the record it is given and makes no copy.
    EXPECT_EQ(wrapping.GetRecord(), record);
}

TEST(PriceLookupTest, TotalsAndFirstMatch)
{
    MatPriceList list;
    // The ID "a" appears twice with different prices, which separates the sum over the list from
    // the lookup of one model.
    for (const auto& row : {std::make_pair("a", 10.5), std::make_pair("b", 4.0), std::make_pair("a", 99.0)}) {
        MatModelPrice price;
        price.modelID = QString::fromUtf8(row.first);
        price.totalPrice = row.second;
        list.prices.push_back(price);
    }
    // Each entry counts, including the repeated ID: 10.5 + 4 + 99 = 113.5.
    EXPECT_DOUBLE_EQ(PriceListTotal(list), 113.5);
    EXPECT_DOUBLE_EQ(PriceListTotal(MatPriceList()), 0.0);
    // An index of -1 marks an ID that must not be found; "A" is such a case, because the match is
    // case-sensitive.
    const struct
    {
        const char* modelID;
        int index;
        double total;
    } rows[] = {{"a", 0, 10.5}, {"b", 1, 4.0}, {"c", -1, 0.0}, {"A", -1, 0.0}, {"", -1, 0.0}};
    for (const auto& row : rows) {
        const QString id = QString::fromUtf8(row.modelID);
        const MatModelPrice* found = FindModelPrice(list, id);
        // Compares addresses: the result points into the vector, so it is valid only until the
        // list's prices are changed.
        EXPECT_EQ(found, row.index < 0 ? nullptr : &list.prices[static_cast<std::size_t>(row.index)]) << row.modelID;
        // Gives the first match, 10.5 for "a", and not the sum of both entries. An unknown ID
        // gives 0, so a caller who has to tell a missing model from a free one needs
        // FindModelPrice.
        EXPECT_DOUBLE_EQ(ModelTotalPrice(list, id), row.total) << row.modelID;
    }
}

// Sets four fields only; the others keep the values of a new record.
MatShipmentInfo BerlinAddress()
{
    MatShipmentInfo address;
    address.firstName = QStringLiteral("Anna");
    address.countryCode = QStringLiteral("DE");
    address.city = QStringLiteral("Berlin");
    address.zipCode = QStringLiteral("10115");
    return address;
}

TEST(PriceRequestTest, GoldenBodies)
{
    ModelShelf shelf;
    // Add returns a reference to the model kept by the shelf, whose scale is 1.1 and quantity 2
    // here. Both are changed further down to build a second request from the same model.
    MatUploadedModel& model = shelf.Add("m-1", "mat-pa", "fin-white", 1.1, 2);
    const MatShipmentInfo address = BerlinAddress();
    ExpectGoldenBody(BuildModelPriceRequest(&model, &address, MatCurrency::EUR), "price_with_shipment.json");
    model.scale = 1.0;
    model.quantity = 1;
    // A null address is allowed and asks for prices without a shipment part.
    ExpectGoldenBody(BuildModelPriceRequest(&model, nullptr, MatCurrency::USD), "price_without_shipment.json");
}

TEST(PriceRequestTest, EveryModelOrNone)
{
    ModelShelf shelf;
    shelf.Add("m-1", "mat-pa", "fin-white", 1.0, 1);
    shelf.Add("m-2", "mat-mc", "fin-mc", 0.5, 3);
    // Currency 7 has no text, which does not stop the request: it is built with an empty currency.
    // The keys are sorted, and the whole-number scale 1.0 is written as 1.
    EXPECT_EQ(BuildModelsPriceRequest(shelf.models, nullptr, static_cast<MatCurrency>(7)),
              QByteArray(R"({"currency":"","models":[{"finishID":"fin-white","materialID":"mat-pa","modelID":"m-1",)"
                         R"("quantity":1,"scale":1},{"finishID":"fin-mc","materialID":"mat-mc","modelID":"m-2",)"
                         R"("quantity":3,"scale":0.5}]})"));

    ModelShelf unfinished;
    // An empty finish ID makes a model unfit for a request, and so does the empty material ID in
    // the next call but one line down.
    MatUploadedModel& noFinish = unfinished.Add("m-3", "mat-pa", "");
    EXPECT_TRUE(BuildModelPriceRequest(&noFinish, nullptr, MatCurrency::USD).isEmpty());
    EXPECT_TRUE(BuildModelPriceRequest(&unfinished.Add("m-4", "", "fin"), nullptr, MatCurrency::USD).isEmpty());
    EXPECT_TRUE(BuildModelPriceRequest(nullptr, nullptr, MatCurrency::USD).isEmpty());
    // Adds one model without a finish to the two complete ones.
    shelf.Add("m-5", "mat-pa", "");
    // The request is refused as a whole. The unfit model is not skipped, so a caller never gets
    // prices for a part of the models without knowing.
    EXPECT_TRUE(BuildModelsPriceRequest(shelf.models, nullptr, MatCurrency::USD).isEmpty());
    // No models means no request, not a body with an empty list.
    EXPECT_TRUE(BuildModelsPriceRequest(MatUploadedModels(), nullptr, MatCurrency::USD).isEmpty());
}

} // namespace
