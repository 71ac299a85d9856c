/*
 * Plays a 3D print service: a web server passes each request to Answer, which finds the route,
 * applies the fault and delay set for it, and records the exchange. Without a fault that replaces
 * the reply, Serve leads to one handler per route, which checks the request strictly and answers
 * 400 with the broken rule. The handlers build on one another through shared lists: an upload adds
 * a model, a cart item needs a model, a cart needs cart items and an order needs a cart. m_mutex
 * guards those lists and the test's settings, and is not held while a handler is called.
 */
#include "tests/support/PrintServicePeer.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace velmoratest {

namespace {

// Requests must use exactly this boundary, since headers and bodies are compared with it byte for
// byte. The pattern in Upload spells it out again, so the two have to change together.
const QByteArray kBoundary = "7GLT4H34PS063LX684D";

// One material in one finish. A material with several finishes repeats its name and ID on each
// row, and the limits are in the order X, Y, Z.
struct FinishOffer
{
    const char* material;
    const char* materialID;
    const char* finish;
    const char* finishID;
    double minMm[3];
    double maxMm[3];
};

// The published catalogue: two materials with known size limits.
const FinishOffer kOffers[] = {
    {"Polyamide", "mat-pa", "White", "fin-white", {12.9, 10.0, 5.5}, {650.9, 350.0, 550.0}},
    {"Multicolor", "mat-mc", "Full color", "fin-mc", {20.0, 20.0, 20.0}, {380.0, 250.7, 200.0}},
    // The finishes the order-printing screen chooses by name.
    {"Polyamide", "mat-pa", "Natural white", "fin-natural", {12.0, 8.0, 20.0}, {650.0, 350.0, 550.0}},
    {"Multicolor", "mat-mc", "Multicolor Gloss", "fin-gloss", {20.0, 20.0, 20.0}, {380.0, 250.0, 200.0}},
};

const FinishOffer* FindOffer(const QString& materialID, const QString& finishID)
{
    // Both IDs must match on the same row: "mat-pa" with "fin-white" is found, "mat-pa" with
    // "fin-mc" is not and gives null. The returned pointer refers to the static table, so it stays
    // valid after the call.
    for (const FinishOffer& offer : kOffers) {
        if (materialID == QLatin1String(offer.materialID) && finishID == QLatin1String(offer.finishID))
            return &offer;
    }
    return nullptr;
}

LoopbackWebServer::Response JsonAnswer(int status, const QJsonObject& object)
{
    LoopbackWebServer::Response response;
    response.status = status;
    response.contentType = "application/json";
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

QJsonObject ErrorObject(const QString& message, int code)
{
    return QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("code"), code}};
}

// The answer to a request that breaks the protocol. It has HTTP status 400, unlike the refusals of
// FaultAnswer, which arrive with status 200 and an error in the body.
LoopbackWebServer::Response Broken(const QString& rule)
{
    return JsonAnswer(400, QJsonObject{{QStringLiteral("error"), ErrorObject(rule, 400)}});
}

// The shipment services offered by default, also the source for ServicePrice. PlaceOrder repeats
// both names and prices as literals, so a change here has to be made there too.
QJsonArray Services()
{
    return QJsonArray{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("Standard")},
                    {QStringLiteral("value"), 10.0},
                    {QStringLiteral("daysInTransit"), 5}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("Express")},
                    {QStringLiteral("value"), 25.5},
                    {QStringLiteral("daysInTransit"), 2}},
    };
}

bool ParseObject(const QByteArray& bytes, QJsonObject& object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON with an array at the top is refused as well. On failure the caller's object is
    // left as it was.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    object = document.object();
    return true;
}

// The one JSON part of a cart-item or order body.
bool UnwrapJsonPart(const QByteArray& body, QJsonObject& object)
{
    const QByteArray head = "--" + kBoundary + "\r\nContent-Type: application/json\r\n\r\n";
    const QByteArray tail = "\r\n--" + kBoundary + "--";
    // The size test matters because head ends with a line break and tail begins with one. A body
    // whose two ends share that break would pass both comparisons, yet the length computed for the
    // part would be negative.
    if (!body.startsWith(head) || !body.endsWith(tail) || body.size() < head.size() + tail.size())
        return false;
    return ParseObject(body.mid(head.size(), body.size() - head.size() - tail.size()), object);
}

// Returns the broken rule as text, or an empty string when the headers are right, so callers test
// for emptiness.
QString CheckFraming(const LoopbackWebServer::Request& request, bool multipart)
{
    const QByteArray type = request.headers.value("content-type");
    // The comparison is exact: an added parameter such as a charset is refused, and so is any
    // other multipart boundary.
    if (multipart ? type != "multipart/form-data; boundary=" + kBoundary : type != "application/json")
        return QStringLiteral("Unexpected content type");
    // A missing or unreadable length reads as 0, so it fails for any request that has a body.
    if (request.headers.value("content-length").toLongLong() != request.body.size())
        return QStringLiteral("Content-Length does not match the body");
    return QString();
}

QJsonObject Address(const QJsonObject& sent, bool billing)
{
    // The request's capitalised keys become the reply's lower-case ones. A missing field passed on
    // as it is, such as Phone, is dropped from the reply, because a JSON object does not store
    // undefined values. Line2 and StateCode go through toString, so they are present as empty
    // strings instead.
    QJsonObject address{
        {QStringLiteral("firstName"), sent.value(QStringLiteral("FirstName"))},
        {QStringLiteral("lastName"), sent.value(QStringLiteral("LastName"))},
        {QStringLiteral("email"), sent.value(QStringLiteral("Email"))},
        {QStringLiteral("phone"), sent.value(QStringLiteral("Phone"))},
        {QStringLiteral("company"), sent.value(QStringLiteral("Company"))},
        {QStringLiteral("line1"), sent.value(QStringLiteral("Line1"))},
        {QStringLiteral("line2"), sent.value(QStringLiteral("Line2")).toString()},
        {QStringLiteral("countryCode"), sent.value(QStringLiteral("CountryCode"))},
        {QStringLiteral("stateCode"), sent.value(QStringLiteral("StateCode")).toString()},
        {QStringLiteral("zipCode"), sent.value(QStringLiteral("ZipCode"))},
        {QStringLiteral("city"), sent.value(QStringLiteral("City"))},
    };
    if (billing)
        address.insert(QStringLiteral("vatNumber"), sent.value(QStringLiteral("VatNumber")).toString());
    return address;
}

bool CompleteAddress(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject address = value.toObject();
    // Phone, Company, Line2, StateCode and VatNumber may be missing. A required field holding
    // something other than a string reads as empty and so counts as missing too.
    for (const char* key : {"FirstName", "LastName", "Email", "Line1", "CountryCode", "ZipCode", "City"}) {
        if (address.value(QLatin1String(key)).toString().isEmpty())
            return false;
    }
    return true;
}

bool KnownCurrency(const QString& currency)
{
    return QStringList{QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("JPY"), QStringLiteral("GBP"),
                       QStringLiteral("SGD")}
        .contains(currency);
}

double PiecePrice(double scale)
{
    // Volume grows with the cube of the scale, so scale 2 costs eight times as much as scale 1.
    // The price is not rounded here.
    return PrintServicePeer::kModelVolumeCm3 * scale * scale * scale * PrintServicePeer::kRatePerCm3;
}

} // namespace

PrintServicePeer::PrintServicePeer()
    : m_server([this](const LoopbackWebServer::Request& request) { return Answer(request); })
{
    // The start and end times of the kept requests count from this moment, so the times of
    // different requests can be compared.
    m_clock.start();
}

PrintServicePeer::~PrintServicePeer() = default;

bool PrintServicePeer::Start()
{
    TrustTestCertificate();
    // The certificate is set before the server starts. If that fails, the server is not started
    // and the caller gets false.
    return m_server.UseTestCertificate() && m_server.Start();
}

void PrintServicePeer::Install() const
{
    SettingsStore* store = SettingsStore::Instance();
    // The tree lock is held over all the writes, so code that takes it too cannot see the new
    // address beside an old user or access code.
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    SettingsNode& group = store->CreateNode(QStringLiteral("VexaSettings"), QString())
                              .GetOrCreateChild(QStringLiteral("PrintService"));
    group.GetOrCreateChild(QStringLiteral("BaseAddress")).SetString(m_server.Url(QStringLiteral("/")));
    group.GetOrCreateChild(QStringLiteral("MaterialsAddress"))
        .SetString(m_server.Url(QStringLiteral("/web-api/materials")));
    group.GetOrCreateChild(QStringLiteral("ServiceUser")).SetString(QString::fromLatin1(ServiceUser()));
    group.GetOrCreateChild(QStringLiteral("AccessCode")).SetString(QString::fromLatin1(AccessCode()));
    group.GetOrCreateChild(QStringLiteral("ToolId")).SetString(QString::fromLatin1(ToolId()));
}

void PrintServicePeer::SetFault(Route route, Fault fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The fault stays in force for every later request to the route until it is replaced;
    // Fault::None ends it.
    m_faults[route] = fault;
}

void PrintServicePeer::SetDelay(Route route, int milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delays[route] = milliseconds;
}

std::vector<PrintServicePeer::Kept> PrintServicePeer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_kept;
}

std::vector<PrintServicePeer::Kept> PrintServicePeer::RequestsTo(Route route) const
{
    std::vector<Kept> kept;
    // This loops over the copy that Requests returns and takes no lock itself. Locking m_mutex
    // here as well would deadlock, as Requests locks it.
    for (const Kept& request : Requests()) {
        if (request.route == route)
            kept.push_back(request);
    }
    return kept;
}

std::vector<PrintServicePeer::Order> PrintServicePeer::Orders() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_orders;
}

bool PrintServicePeer::CartSubTotal(const QByteArray& cartID, double& subTotal) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const CartRecord& cart : m_carts) {
        // An unknown cart falls through to the end and returns false, with the caller's subTotal
        // untouched.
        if (cart.cartID != cartID)
            continue;
        subTotal = 0.0;
        for (const CartItem& item : cart.items)
            subTotal += item.price;
        // A value of zero or more from SetCartSubTotal replaces the sum, so a sale is checked
        // against the same subtotal that the cart reply states. A negative value means the sum
        // counts.
        if (m_cartSubTotal >= 0.0)
            subTotal = m_cartSubTotal;
        return true;
    }
    return false;
}

bool PrintServicePeer::ServicePrice(const QString& name, double& price)
{
    // The lookup uses the default services and ignores a list given to SetCartServices. The price
    // is left untouched when the name is unknown.
    for (const QJsonValue& service : Services()) {
        if (service.toObject().value(QStringLiteral("name")).toString() == name) {
            price = service.toObject().value(QStringLiteral("value")).toDouble();
            return true;
        }
    }
    return false;
}

QByteArray PrintServicePeer::MaterialsReply()
{
    // One material record per material ID, its finishes in offer order.
    std::vector<QByteArray> order;
    // The maps sort by ID, which would put "mat-mc" before "mat-pa". The separate order list keeps
    // the sequence in which the materials first appear in the table.
    std::map<QByteArray, QJsonObject> records;
    std::map<QByteArray, QJsonArray> finishes;
    for (const FinishOffer& offer : kOffers) {
        const QJsonObject finish{
            {QStringLiteral("name"), QString::fromLatin1(offer.finish)},
            {QStringLiteral("finishID"), QString::fromLatin1(offer.finishID)},
            {QStringLiteral("is3DLabPriceAvailable"), true},
            {QStringLiteral("isApiPriceAvailable"), true},
            {QStringLiteral("minXMm"), offer.minMm[0]},
            {QStringLiteral("minYMm"), offer.minMm[1]},
            {QStringLiteral("minZMm"), offer.minMm[2]},
            {QStringLiteral("maxXMm"), offer.maxMm[0]},
            {QStringLiteral("maxYMm"), offer.maxMm[1]},
            {QStringLiteral("maxZMm"), offer.maxMm[2]},
            {QStringLiteral("minDetailMm"), 0.3},
            {QStringLiteral("minWallThicknessMm"), 0.8},
        };
        const QByteArray id(offer.materialID);
        // The first row of a material creates its record, and that row's finish becomes the
        // default: "fin-white" for "mat-pa" and "fin-mc" for "mat-mc". Later rows add only their
        // finish.
        if (!records.count(id)) {
            order.push_back(id);
            records[id] = QJsonObject{
                {QStringLiteral("name"), QString::fromLatin1(offer.material)},
                {QStringLiteral("materialID"), QString::fromLatin1(offer.materialID)},
                {QStringLiteral("defaultFinishID"), QString::fromLatin1(offer.finishID)},
                {QStringLiteral("productionTimeMinBusinessDays"), 3},
                {QStringLiteral("productionTimeMaxBusinessDays"), 6},
            };
        }
        finishes[id].append(finish);
    }
    QJsonArray materials;
    // The finishes are joined to their records only now, when the list of each material is
    // complete.
    for (const QByteArray& id : order) {
        QJsonObject record = records[id];
        record.insert(QStringLiteral("finishes"), finishes[id]);
        materials.append(record);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("materials"), materials}}).toJson(QJsonDocument::Compact);
}

LoopbackWebServer::Response PrintServicePeer::Answer(const LoopbackWebServer::Request& request)
{
    const qint64 start = m_clock.elapsed();
    // The query is cut off for choosing the route. The materials route checks it later, in Serve,
    // against the full target.
    const QByteArray path = request.target.split('?').first();
    // A request that matches no route keeps this value in its record, so among the materials
    // requests it can be told by its status of 404.
    Route route = Route::Materials;
    Response response;
    bool known = true;
    if (request.method == "GET" && path == "/web-api/materials")
        route = Route::Materials;
    else if (request.method == "POST" && path == "/web-api/tool/" + QByteArray(ToolId()) + "/model")
        route = Route::Upload;
    else if (request.method == "POST" && path == "/web-api/pricing/model")
        route = Route::Price;
    else if (request.method == "POST" && path == "/web-api/cartitems/register")
        route = Route::CartItems;
    else if (request.method == "POST" && path == "/web-api/cart/post")
        route = Route::Cart;
    else if (request.method == "POST" && path == "/web-api/order/post")
        route = Route::Order;
    else
        known = false;

    int delay = 0;
    if (known) {
        Fault fault = Fault::None;
        {
            // Fault and delay are copied and the lock released before Serve runs, because the
            // handlers lock the same mutex. Asking count first keeps the lookups from adding empty
            // entries to the maps.
            std::lock_guard<std::mutex> lock(m_mutex);
            fault = m_faults.count(route) ? m_faults[route] : Fault::None;
            delay = m_delays.count(route) ? m_delays[route] : 0;
        }
        // These faults need the genuine answer: Trickle only slows it, ShipmentError is applied in
        // Price and NotSucceeded in Upload, and on other routes the last two change nothing. With
        // the remaining faults the handler is skipped, so the request is not checked and no model,
        // cart item, cart or order comes of it.
        response = (fault == Fault::None || fault == Fault::Trickle || fault == Fault::ShipmentError
                    || fault == Fault::NotSucceeded)
            ? Serve(route, request)
            : FaultAnswer(route, fault);
        if (fault == Fault::Trickle) {
            // Slow enough that no reply of the service's is complete within
            // five seconds, fast enough that its head arrives at once.
            response.dripBytes = 32;
            // 32 bytes every 150 ms is about 213 bytes a second, or somewhat over 1000 bytes in
            // five seconds. A reply shorter than that would be complete in time.
            response.dripIntervalMs = 150;
        }
    } else {
        response = Broken(QStringLiteral("No such route"));
        // Broken sets 400, which is replaced here because the path itself is unknown.
        response.status = 404;
    }
    response.delayMs = delay;

    Kept kept;
    kept.route = route;
    kept.method = request.method;
    kept.target = request.target;
    kept.headers = request.headers;
    kept.body = request.body;
    kept.status = response.status;
    kept.startMs = start;
    // The delay has not passed yet when this runs, so it is added to the clock. A request that
    // starts at 100, is handled by 103 and has a delay of 500 gets an end of 603. Time spent
    // trickling is not included.
    kept.endMs = m_clock.elapsed() + delay;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The record is stored before the response is handed back, so a client that has its answer can
    // rely on the request being in Requests.
    m_kept.push_back(kept);
    return response;
}

LoopbackWebServer::Response PrintServicePeer::FaultAnswer(Route route, Fault fault) const
{
    Response response;
    response.contentType = "application/json";
    // The first switch deals with faults that look the same on every route. Faults not listed here
    // go on to the second switch and become a refusal shaped for the route.
    switch (fault) {
    case Fault::EmptyOk:
        response.body.clear();
        return response;
    case Fault::ServerError:
        response.status = 500;
        response.body.clear();
        return response;
    case Fault::MalformedJson:
        // The text breaks off in the middle of an object, so no JSON parser can accept it.
        response.body = "{\"models\": [ {\"modelID\": ";
        return response;
    case Fault::Silence:
        response.never = true;
        return response;
    default:
        break;
    }
    const QJsonObject error = ErrorObject(QStringLiteral("Refused by the print service"), 7);
    // The refusal comes with status 200, so a client notices it only by reading the body. Its
    // place depends on the route: inside the single cart item for cart items, under "requestError"
    // for a cart or an order, and under "error" otherwise.
    switch (route) {
    case Route::CartItems:
        return JsonAnswer(200, QJsonObject{{QStringLiteral("currency"), QStringLiteral("USD")},
                                           {QStringLiteral("cartItems"),
                                            QJsonArray{QJsonObject{{QStringLiteral("cartItemError"), error}}}}});
    case Route::Cart:
    case Route::Order:
        return JsonAnswer(200, QJsonObject{{QStringLiteral("requestError"), error}});
    default:
        return JsonAnswer(200, QJsonObject{{QStringLiteral("error"), error}});
    }
}

LoopbackWebServer::Response PrintServicePeer::Serve(Route route, const LoopbackWebServer::Request& request)
{
    switch (route) {
    case Route::Materials:
        // The user must be the first and last thing in the query; a further parameter on either
        // side of it is refused.
        if (!request.target.endsWith("?user=" + QByteArray(ServiceUser())))
            return Broken(QStringLiteral("Unknown user"));
        {
            Response response;
            response.contentType = "application/json";
            response.body = MaterialsReply();
            return response;
        }
    case Route::Upload:
        return Upload(request);
    case Route::Price:
        return Price(request);
    case Route::CartItems:
        return CartItems(request);
    case Route::Cart:
        return Cart(request);
    case Route::Order:
        return PlaceOrder(request);
    }
    // Each known route has returned by now; this line gives the function a result for a value
    // outside the list.
    return Broken(QStringLiteral("No such route"));
}

LoopbackWebServer::Response PrintServicePeer::Upload(const LoopbackWebServer::Request& request)
{
    // The checks follow the order of the body: headers, head of the file part, units part, and
    // then the archive cut out between them. Each check relies on the offsets found by the one
    // before.
    const QString framing = CheckFraming(request, true);
    if (!framing.isEmpty())
        return Broken(framing);
    if (request.headers.value("accept") != "application/json")
        return Broken(QStringLiteral("Replies are JSON only"));

    // The file name has to be "mesh_", six digits, an underscore, six digits and ".zip", for
    // example "mesh_123456_654321.zip". The pattern is static, so it is built only once.
    static const QRegularExpression head(
        QStringLiteral("^--7GLT4H34PS063LX684D\r\nContent-Disposition: form-data; name=\"file\"; "
                       "filename=\"(mesh_\\d{6}_\\d{6}\\.zip)\"\r\nContent-Type: application/octet-stream\r\n\r\n"));
    // Only the start is converted, since the rest is zip data. Latin-1 turns each byte into one
    // character, so the length of the match can serve as a byte offset into the body.
    const QString bodyStart = QString::fromLatin1(request.body.left(512));
    const QRegularExpressionMatch match = head.match(bodyStart);
    if (!match.hasMatch())
        return Broken(QStringLiteral("The file part is malformed or misnamed"));
    const QByteArray fileName = match.captured(1).toLatin1();
    const int fileStart = match.capturedLength(0);
    const QByteArray unitsHead =
        "\r\n--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"fileUnits\"\r\n\r\n";
    // The search runs from the end because the units part comes last and the zip data before it
    // may hold any bytes. If the part is missing the result is -1, which is less than fileStart
    // and so is refused.
    const int fileEnd = request.body.lastIndexOf(unitsHead);
    const QByteArray tail = "\r\n--" + kBoundary + "--";
    if (fileEnd < fileStart || !request.body.endsWith(tail))
        return Broken(QStringLiteral("The units part is malformed"));
    // What lies between the units head and the closing boundary is the bare value, so even a stray
    // space makes it invalid.
    const QByteArray units = request.body.mid(fileEnd + unitsHead.size(),
                                              request.body.size() - tail.size() - fileEnd - unitsHead.size());
    if (units != "mm" && units != "inch")
        return Broken(QStringLiteral("fileUnits must be mm or inch"));

    const QByteArray zip = request.body.mid(fileStart, fileEnd - fileStart);
    ZipBuffer archive;
    std::vector<ZipBuffer::Entry> entries;
    // One VRML file, with the texture images it names beside it.
    int vrmlFiles = 0;
    bool vrmlValid = true;
    // An archive that cannot be opened or unpacked skips the loop and leaves vrmlFiles at 0, so it
    // is refused by the same test as an archive without a VRML file.
    if (archive.SetData(zip) && archive.Open(ZipBuffer::Reading) && archive.ExtractAll(entries)) {
        for (const ZipBuffer::Entry& entry : entries) {
            if (!entry.name.endsWith(QLatin1String(".wrl")))
                continue;
            ++vrmlFiles;
            // The pointer is tested before it is used, so an entry without bytes counts as
            // invalid. One bad file keeps vrmlValid false whatever follows.
            vrmlValid = vrmlValid && entry.bytes && entry.bytes->startsWith("#VRML V2.0 utf8");
        }
    }
    if (vrmlFiles != 1 || !vrmlValid)
        return Broken(QStringLiteral("The archive must hold one VRML file"));

    Fault fault = Fault::None;
    QByteArray modelID;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The fault is read again because Answer does not pass it on to the handlers.
        fault = m_faults.count(Route::Upload) ? m_faults[Route::Upload] : Fault::None;
        // The ID is the list size plus one, so the first model is "m-1". Reading the size and
        // adding the model under one lock keeps two uploads at once from getting the same ID.
        modelID = "m-" + QByteArray::number(static_cast<qulonglong>(m_models.size() + 1));
        // A model that did not succeed is not stored, so a price request for its ID is refused.
        // The size has not grown either, so the next upload is given the same ID.
        if (fault != Fault::NotSucceeded)
            m_models.push_back(Model{modelID, fileName, units});
    }
    // Size, volume and surface are fixed and do not depend on the file sent. Price and CartItems
    // scale the same figures, written out again there, so they must stay in step.
    return JsonAnswer(200, QJsonObject{
                               {QStringLiteral("toolID"), QString::fromLatin1(ToolId())},
                               {QStringLiteral("modelID"), QString::fromLatin1(modelID)},
                               {QStringLiteral("modelFileName"), QString::fromLatin1(fileName)},
                               {QStringLiteral("fileUnits"), QString::fromLatin1(units)},
                               {QStringLiteral("xDimMm"), 120.5},
                               {QStringLiteral("yDimMm"), 80.0},
                               {QStringLiteral("zDimMm"), 200.25},
                               {QStringLiteral("volumeCm3"), kModelVolumeCm3},
                               {QStringLiteral("surfaceCm2"), 980.75},
                               {QStringLiteral("modelStatus"), fault == Fault::NotSucceeded
                                                                    ? QStringLiteral("processing")
                                                                    : QStringLiteral("succeeded")},
                               {QStringLiteral("validUntil"), QStringLiteral("2027-01-20T10:00:00Z")},
                           });
}

LoopbackWebServer::Response PrintServicePeer::Price(const LoopbackWebServer::Request& request)
{
    if (request.headers.value("apicode") != AccessCode())
        return Broken(QStringLiteral("Wrong or missing APICode"));
    const QString framing = CheckFraming(request, false);
    if (!framing.isEmpty())
        return Broken(framing);
    QJsonObject body;
    if (!ParseObject(request.body, body) || !body.value(QStringLiteral("models")).isArray()
        || !KnownCurrency(body.value(QStringLiteral("currency")).toString()))
        return Broken(QStringLiteral("A price request needs models and a currency"));
    // The address is optional. Without it the reply has prices but no services; with it a country
    // is the one field required.
    const bool withShipment = body.contains(QStringLiteral("shipmentInfo"));
    if (withShipment
        && body.value(QStringLiteral("shipmentInfo")).toObject().value(QStringLiteral("countryCode")).toString().isEmpty())
        return Broken(QStringLiteral("The shipment address needs a country"));

    QJsonArray priced;
    for (const QJsonValue& value : body.value(QStringLiteral("models")).toArray()) {
        const QJsonObject model = value.toObject();
        const QString modelID = model.value(QStringLiteral("modelID")).toString();
        bool known = false;
        {
            // The lock covers only this search. It must be free again before the fault is read
            // further down, since the mutex cannot be locked twice by one thread.
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const Model& uploaded : m_models)
                known = known || uploaded.modelID == modelID.toLatin1();
        }
        const FinishOffer* offer = FindOffer(model.value(QStringLiteral("materialID")).toString(),
                                             model.value(QStringLiteral("finishID")).toString());
        const double scale = model.value(QStringLiteral("scale")).toDouble();
        const int quantity = model.value(QStringLiteral("quantity")).toInt();
        // A missing scale or quantity reads as 0, and a fractional quantity does too, so each is
        // refused here. One bad entry refuses the whole request.
        if (!known || !offer || !(scale > 0.0) || quantity < 1)
            return Broken(QStringLiteral("Unknown model, material or finish, or no scale"));
        // Lengths grow with the scale, the surface with its square and the volume with its cube.
        // For scale 2 and quantity 3, xDimMm is 241, and totalPrice is 24 times the price of one
        // unscaled piece. The sizes and volume describe one piece, while totalPrice covers the
        // quantity.
        priced.append(QJsonObject{
            {QStringLiteral("modelID"), modelID},
            {QStringLiteral("toolID"), QString::fromLatin1(ToolId())},
            {QStringLiteral("materialID"), QString::fromLatin1(offer->materialID)},
            {QStringLiteral("materialName"), QString::fromLatin1(offer->material)},
            {QStringLiteral("finishID"), QString::fromLatin1(offer->finishID)},
            {QStringLiteral("finishingName"), QString::fromLatin1(offer->finish)},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("totalPrice"), PiecePrice(scale) * quantity},
            {QStringLiteral("xDimMm"), 120.5 * scale},
            {QStringLiteral("yDimMm"), 80.0 * scale},
            {QStringLiteral("zDimMm"), 200.25 * scale},
            {QStringLiteral("volumeCm3"), kModelVolumeCm3 * scale * scale * scale},
            {QStringLiteral("surfaceCm2"), 980.75 * scale * scale},
        });
    }
    QJsonObject reply{{QStringLiteral("currency"), body.value(QStringLiteral("currency"))},
                      {QStringLiteral("models"), priced}};
    bool shipmentError = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        shipmentError = m_faults.count(Route::Price) && m_faults[Route::Price] == Fault::ShipmentError;
    }
    // The shipment error takes the place of the services and appears even when no address was
    // sent. The model prices are still in the reply, and its status stays 200.
    if (shipmentError)
        reply.insert(QStringLiteral("shipmentCost"),
                     QJsonObject{{QStringLiteral("shipmentError"), QStringLiteral("noShipment")},
                                 {QStringLiteral("message"), QStringLiteral("No shipping to this country")}});
    else if (withShipment)
        reply.insert(QStringLiteral("shipmentCost"), QJsonObject{{QStringLiteral("services"), Services()}});
    return JsonAnswer(200, reply);
}

LoopbackWebServer::Response PrintServicePeer::CartItems(const LoopbackWebServer::Request& request)
{
    const QString framing = CheckFraming(request, true);
    if (!framing.isEmpty())
        return Broken(framing);
    QJsonObject body;
    if (!UnwrapJsonPart(request.body, body) || !body.value(QStringLiteral("cartItems")).isArray()
        || !KnownCurrency(body.value(QStringLiteral("currency")).toString()))
        return Broken(QStringLiteral("A cart-item request needs items and a currency"));
    QJsonArray registered;
    // The lock is held to the end, because model points into m_models and the new IDs come from
    // the size of m_cartItems. Another request adding to either list in between would spoil both.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QJsonValue& value : body.value(QStringLiteral("cartItems")).toArray()) {
        const QJsonObject item = value.toObject();
        const QByteArray modelID = item.value(QStringLiteral("modelID")).toString().toLatin1();
        const Model* model = nullptr;
        for (const Model& uploaded : m_models) {
            if (uploaded.modelID == modelID)
                model = &uploaded;
        }
        const FinishOffer* offer = FindOffer(item.value(QStringLiteral("materialID")).toString(),
                                             item.value(QStringLiteral("finishID")).toString());
        const double scale = item.value(QStringLiteral("fileScaleFactor")).toDouble();
        const int quantity = item.value(QStringLiteral("quantity")).toInt();
        if (!model || !offer || !(scale > 0.0) || quantity < 1)
            return Broken(QStringLiteral("Unknown model, material or finish, or no scale"));
        CartItem registeredItem;
        registeredItem.cartItemID = "ci-" + QByteArray::number(static_cast<qulonglong>(m_cartItems.size() + 1));
        registeredItem.modelID = modelID;
        registeredItem.materialID = offer->materialID;
        registeredItem.finishID = offer->finishID;
        registeredItem.quantity = quantity;
        // The price for the whole quantity is settled here. Cart and PlaceOrder add up this stored
        // value and do not work it out again.
        registeredItem.price = PiecePrice(scale) * quantity;
        m_cartItems.push_back(registeredItem);
        // The client's own reference is sent back unchanged, so it can match the replies to its
        // items. The request spells that key with a capital M, the reply with a small one.
        registered.append(QJsonObject{
            {QStringLiteral("cartItemID"), QString::fromLatin1(registeredItem.cartItemID)},
            {QStringLiteral("myCartItemReference"), item.value(QStringLiteral("MyCartItemReference"))},
            {QStringLiteral("toolID"), QString::fromLatin1(ToolId())},
            {QStringLiteral("modelID"), QString::fromLatin1(modelID)},
            {QStringLiteral("modelFileName"), QString::fromLatin1(model->fileName)},
            {QStringLiteral("fileUnits"), QString::fromLatin1(model->units)},
            {QStringLiteral("fileScaleFactor"), scale},
            {QStringLiteral("materialID"), QString::fromLatin1(offer->materialID)},
            {QStringLiteral("finishID"), QString::fromLatin1(offer->finishID)},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("xDimMm"), 120.5 * scale},
            {QStringLiteral("yDimMm"), 80.0 * scale},
            {QStringLiteral("zDimMm"), 200.25 * scale},
            {QStringLiteral("volumeCm3"), kModelVolumeCm3 * scale * scale * scale},
            {QStringLiteral("surfaceCm2"), 980.75 * scale * scale},
            {QStringLiteral("iMatAPIPrice"), registeredItem.price},
            {QStringLiteral("mySalesPrice"), 0},
            {QStringLiteral("mySalesUnitPrice"), 0},
            {QStringLiteral("iMatPrice"), registeredItem.price},
            {QStringLiteral("validUntil"), QStringLiteral("2027-01-20T10:00:00Z")},
        });
    }
    return JsonAnswer(200, QJsonObject{{QStringLiteral("currency"), body.value(QStringLiteral("currency"))},
                                       {QStringLiteral("cartItems"), registered}});
}

LoopbackWebServer::Response PrintServicePeer::Cart(const LoopbackWebServer::Request& request)
{
    const QString framing = CheckFraming(request, false);
    if (!framing.isEmpty())
        return Broken(framing);
    QJsonObject body;
    // The keys of a cart request begin with capitals, unlike those of a price or cart-item
    // request. An empty item list is refused here, so a stored cart holds at least one item.
    if (!ParseObject(request.body, body) || !body.value(QStringLiteral("CartItems")).isArray()
        || body.value(QStringLiteral("CartItems")).toArray().isEmpty()
        || !KnownCurrency(body.value(QStringLiteral("Currency")).toString()))
        return Broken(QStringLiteral("A cart needs cart items and a currency"));
    if (!CompleteAddress(body.value(QStringLiteral("ShippingInfo")))
        || !CompleteAddress(body.value(QStringLiteral("BillingInfo"))))
        return Broken(QStringLiteral("The shipping and billing addresses must be complete"));

    // From here on item points into m_cartItems and the cart's number comes from the size of
    // m_carts, so neither list may change until the cart is stored.
    std::lock_guard<std::mutex> lock(m_mutex);
    CartRecord cart;
    cart.cartID = "cart-" + QByteArray::number(static_cast<qulonglong>(m_carts.size() + 1));
    cart.currency = body.value(QStringLiteral("Currency")).toString().toLatin1();
    QJsonArray lines;
    double subTotal = 0.0;
    for (const QJsonValue& value : body.value(QStringLiteral("CartItems")).toArray()) {
        const QByteArray id = value.toObject().value(QStringLiteral("CartItemID")).toString().toLatin1();
        const CartItem* item = nullptr;
        for (const CartItem& registered : m_cartItems) {
            if (registered.cartItemID == id)
                item = &registered;
        }
        if (!item)
            return Broken(QStringLiteral("Unknown cart item"));
        // The cart keeps its own copy of the item. An ID listed twice is added twice and also
        // counts twice in the subtotal.
        cart.items.push_back(*item);
        subTotal += item->price;
        lines.append(QJsonObject{
            {QStringLiteral("cartItemID"), QString::fromLatin1(item->cartItemID)},
            {QStringLiteral("modelID"), QString::fromLatin1(item->modelID)},
            {QStringLiteral("materialID"), QString::fromLatin1(item->materialID)},
            {QStringLiteral("finishID"), QString::fromLatin1(item->finishID)},
            {QStringLiteral("quantity"), item->quantity},
            {QStringLiteral("iMatPrice"), item->price},
        });
    }
    // The cart is stored only after all its items were found, so a refused request leaves no cart
    // and uses up no number.
    m_carts.push_back(cart);
    // The override changes the subtotal stated in the reply, but not the item prices listed beside
    // it.
    if (m_cartSubTotal >= 0.0)
        subTotal = m_cartSubTotal;
    const QJsonArray services = m_cartServicesSet ? m_cartServices : Services();
    return JsonAnswer(
        200, QJsonObject{
                 {QStringLiteral("cartID"), QString::fromLatin1(cart.cartID)},
                 {QStringLiteral("cartReference"), body.value(QStringLiteral("MyCartReference"))},
                 {QStringLiteral("currency"), QString::fromLatin1(cart.currency)},
                 {QStringLiteral("subTotalPrice"), subTotal},
                 {QStringLiteral("discount"), 0},
                 {QStringLiteral("vatTaxPercentage"), 19},
                 {QStringLiteral("shippingInfo"), Address(body.value(QStringLiteral("ShippingInfo")).toObject(), false)},
                 {QStringLiteral("billingInfo"), Address(body.value(QStringLiteral("BillingInfo")).toObject(), true)},
                 {QStringLiteral("cartItems"), lines},
                 {QStringLiteral("shipmentCost"), QJsonObject{{QStringLiteral("services"), services}}},
             });
}

void PrintServicePeer::SetCartSubTotal(double subTotal)
{
    // The value applies to carts made earlier too, since CartSubTotal reads it at each lookup. A
    // negative value brings the real sums back.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cartSubTotal = subTotal;
}

void PrintServicePeer::SetCartServices(const QJsonArray& services)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The flag is separate from the list so that a test can offer an empty list of services, which
    // would otherwise look like no setting at all.
    m_cartServicesSet = true;
    m_cartServices = services;
}

LoopbackWebServer::Response PrintServicePeer::PlaceOrder(const LoopbackWebServer::Request& request)
{
    // The access code is required here and for prices; the upload, cart-item and cart handlers do
    // not ask for it.
    if (request.headers.value("apicode") != AccessCode())
        return Broken(QStringLiteral("Wrong or missing APICode"));
    const QString framing = CheckFraming(request, true);
    if (!framing.isEmpty())
        return Broken(framing);
    QJsonObject body;
    if (!UnwrapJsonPart(request.body, body))
        return Broken(QStringLiteral("An order needs one JSON part"));
    const QByteArray cartID = body.value(QStringLiteral("cartID")).toString().toLatin1();
    const QByteArray service = body.value(QStringLiteral("shipmentService")).toString().toLatin1();
    if (service != "Standard" && service != "Express")
        return Broken(QStringLiteral("Unknown shipment service"));

    // The lock lasts until the reply is built, as cart points into m_carts and the order's number
    // is read from the size of m_orders.
    std::lock_guard<std::mutex> lock(m_mutex);
    const CartRecord* cart = nullptr;
    for (const CartRecord& record : m_carts) {
        if (record.cartID == cartID)
            cart = &record;
    }
    if (!cart)
        return Broken(QStringLiteral("Unknown cart"));
    // The order is stored before the reply is built, so the list size is already its number: the
    // first order is "ON-1" and "o-1". Ordering the same cart again gives a second order.
    m_orders.push_back(Order{cartID, service});
    QJsonArray items;
    double subTotal = 0.0;
    for (const CartItem& item : cart->items) {
        // The subtotal is the sum of the stored item prices; a value from SetCartSubTotal has no
        // effect here.
        subTotal += item.price;
        items.append(QJsonObject{{QStringLiteral("cartItemID"), QString::fromLatin1(item.cartItemID)},
                                 {QStringLiteral("modelID"), QString::fromLatin1(item.modelID)},
                                 {QStringLiteral("quantity"), item.quantity},
                                 {QStringLiteral("orderItemPrice"), item.price}});
    }
    // The service was checked above, so whatever is not Express is Standard. A cart of 30 sent by
    // Express comes to a total of 55.5.
    const double shipment = service == "Express" ? 25.5 : 10.0;
    // The reply carries dashes for both addresses and does not repeat those given with the cart,
    // which are not stored in it.
    const QJsonObject address{{QStringLiteral("firstName"), QStringLiteral("-")},
                              {QStringLiteral("lastName"), QStringLiteral("-")}};
    return JsonAnswer(200, QJsonObject{
                               {QStringLiteral("orderNumber"),
                                QStringLiteral("ON-%1").arg(static_cast<qulonglong>(m_orders.size()))},
                               {QStringLiteral("orderID"), QStringLiteral("o-%1").arg(static_cast<qulonglong>(m_orders.size()))},
                               {QStringLiteral("cartID"), QString::fromLatin1(cartID)},
                               {QStringLiteral("currency"), QString::fromLatin1(cart->currency)},
                               {QStringLiteral("myOrderReference"), body.value(QStringLiteral("myOrderReference"))},
                               {QStringLiteral("subTotalPrice"), subTotal},
                               {QStringLiteral("shipmentCost"), shipment},
                               {QStringLiteral("totalPrice"), subTotal + shipment},
                               {QStringLiteral("shippingInfo"), address},
                               {QStringLiteral("billingInfo"), address},
                               {QStringLiteral("orderItems"), items},
                           });
}

} // namespace velmoratest
