#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMap>
#include <QString>

#include <map>
#include <mutex>
#include <vector>

namespace velmoratest {

// The 3D-print web service on the suites' loopback HTTPS server, answering
// on a thread of its own while the caller's thread waits. It checks what a
// client sends as the service would: the upload's multipart framing, its
// Content-Length, "fileUnits" and a "mesh_YYMMDD_HHMMSS.zip" holding one
// VRML file (and its texture images); the access code ("APICode") on pricing and orders, exactly;
// known models, materials, finishes, cart items and carts. A broken rule is
// answered 400 with an error object. Prices are volume x scale^3 x
// RatePerCm3 per piece; with "shipmentInfo" the price reply offers the
// Standard and Express services.
//
// Each route can instead be made to fail: an empty 200, a 500, malformed
// JSON, the route's error object, a "shipmentError" text, a trickle or no
// answer at all. Every request is kept with its arrival time and the time
// its answer was complete, on the peer's own clock.
class PrintServicePeer
{
public:
    enum class Route { Materials, Upload, Price, CartItems, Cart, Order };
    // NotSucceeded: an upload reply whose model is not "succeeded".
    enum class Fault { None, EmptyOk, ServerError, MalformedJson, ErrorObject, ShipmentError, NotSucceeded, Trickle, Silence };

    struct Kept
    {
        Route route = Route::Materials;
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        int status = 0;       // what the peer answered
        qint64 startMs = 0;   // request complete
        qint64 endMs = 0;     // answer complete (planned, for delayed answers)
    };

    struct Order
    {
        QByteArray cartID;
        QByteArray shipmentService;
    };

    static constexpr double kRatePerCm3 = 0.75;
    static constexpr double kModelVolumeCm3 = 40.0;
    static const char* AccessCode() { return "5e0b8a2c-6f4d-4f0e-9d3a-2b7c1e9f4a60"; }
    static const char* ToolId() { return "c0ffee00-1234-4abc-8def-00000000a001"; }
    static const char* ServiceUser() { return "prints@revidovuz.example"; }

    PrintServicePeer();
    ~PrintServicePeer();
    PrintServicePeer(const PrintServicePeer&) = delete;
    PrintServicePeer& operator=(const PrintServicePeer&) = delete;

    bool Start();
    // Points the print-service settings of this process at the peer.
    void Install() const;

    void SetFault(Route route, Fault fault);
    // Later carts report this subtotal in place of the sum of their items.
    void SetCartSubTotal(double subTotal);
    // Later carts offer these shipment services ({"name", "value",
    // "daysInTransit"} objects) in place of Standard and Express.
    void SetCartServices(const QJsonArray& services);
    // Every answer of the route comes this much later.
    void SetDelay(Route route, int milliseconds);

    std::vector<Kept> Requests() const;
    std::vector<Kept> RequestsTo(Route route) const;
    std::vector<Order> Orders() const;
    // The sum of a created cart's item prices (its "subTotalPrice"); false
    // for a cart the peer never made.
    bool CartSubTotal(const QByteArray& cartID, double& subTotal) const;
    // The price of a shipment service the peer offers; false for another name.
    static bool ServicePrice(const QString& name, double& price);
    LoopbackWebServer& Server() { return m_server; }

    // The two materials the peer offers, with their size limits.
    static QByteArray MaterialsReply();

private:
    using Response = LoopbackWebServer::Response;

    Response Answer(const LoopbackWebServer::Request& request);
    Response Serve(Route route, const LoopbackWebServer::Request& request);
    Response FaultAnswer(Route route, Fault fault) const;
    Response Upload(const LoopbackWebServer::Request& request);
    Response Price(const LoopbackWebServer::Request& request);
    Response CartItems(const LoopbackWebServer::Request& request);
    Response Cart(const LoopbackWebServer::Request& request);
    Response PlaceOrder(const LoopbackWebServer::Request& request);

    struct Model
    {
        QByteArray modelID;
        QByteArray fileName;
        QByteArray units;
    };
    struct CartItem
    {
        QByteArray cartItemID;
        QByteArray modelID;
        QByteArray materialID;
        QByteArray finishID;
        int quantity = 1;
        double price = 0.0;
    };
    struct CartRecord
    {
        QByteArray cartID;
        std::vector<CartItem> items;
        QByteArray currency;
    };

    QElapsedTimer m_clock;
    mutable std::mutex m_mutex;
    std::map<Route, Fault> m_faults;
    std::map<Route, int> m_delays;
    std::vector<Kept> m_kept;
    std::vector<Model> m_models;
    std::vector<CartItem> m_cartItems;
    std::vector<CartRecord> m_carts;
    std::vector<Order> m_orders;
    double m_cartSubTotal = -1.0; // < 0: the items' sum
    bool m_cartServicesSet = false;
    QJsonArray m_cartServices;
    // Last, so that its thread has stopped answering before the records
    // above go.
    LoopbackWebServer m_server;
};

} // namespace velmoratest
