/*
 * Carries an order through pricing, cart items, cart and checkout, each step storing its reply for
 * the next. The methods share one pattern: lock the records involved, check them, build the
 * request body, release the inputs no longer needed, send, and read the reply into the record
 * still locked. Prices feed the cart items and the shipment choice at checkout, cart items feed
 * the cart, and the cart feeds the checkout, so the calls belong in that order. RequestOutcome and
 * RejectedReply give failed exchanges a common path to the user.
 */
#include "Module/Print/Client/MatClient.h"

#include "Module/Print/Requests/MatNetworkRequest.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <mutex>

namespace {

// Shows a failed exchange to the user and remembers that it failed.
class RequestOutcome
{
public:
    MatNetworkRequest::ErrorCallback Callback()
    {
        // The callback points back at this object, so the RequestOutcome must stay in place until
        // the request has ended.
        return [this](int, const QString& text) {
            LogTranslatedError(text);
            m_ok = false;
        };
    }
    // A usable reply: no failure reported and a body to read. A request
    // refused before it left (one already waiting on this thread) gives an
    // empty body without a report.
    bool Usable(const QByteArray& reply) const { return m_ok && !reply.isEmpty(); }

private:
    bool m_ok = true;
};

// A reply the reader rejected. Some rejections leave no message in the
// record; the user is then told that much rather than shown a bare "ERROR: ".
bool RejectedReply(const QString& errorMessage)
{
    LogTranslatedError(errorMessage.isEmpty() ? QStringLiteral("The print service sent an unreadable reply")
                                              : errorMessage);
    // Returns false so that a caller can report and fail in one statement.
    return false;
}

} // namespace

bool MatClient::RequestModelPrice(double& price, quint64 index, MatCurrency currency, bool withShipment)
{
    // Set first, so each failing path leaves the price at 0.
    price = 0.0;
    std::unique_lock<std::mutex> models(m_modelsMutex, std::defer_lock);
    std::unique_lock<std::mutex> prices(m_priceMutex, std::defer_lock);
    std::unique_lock<std::mutex> shipment(m_shipmentHolder->Mutex(), std::defer_lock);
    // std::lock takes all three without risk of deadlock, whatever order other methods name them
    // in; that is why the locks are created deferred.
    std::lock(models, prices, shipment);

    const MatUploadedModel* entry = EntryAt(index);
    const MatShipmentInfo* shipmentInfo = m_shipmentHolder->GetRecord().get();
    // Missing shipment details matter only when shipment is to be priced. Material and finish must
    // have been chosen, and these refusals are silent.
    if (!entry || (withShipment && !shipmentInfo) || !entry->material || !entry->finish)
        return false;
    // A null shipment pointer marks a price without shipment.
    const QByteArray body = BuildModelPriceRequest(entry, withShipment ? shipmentInfo : nullptr, currency);
    // The details are already in the body, so they can be edited during the request. The models
    // stay locked because entry is used again after the reply.
    shipment.unlock();

    RequestOutcome outcome;
    const QByteArray reply = MatNetworkRequest::Instance().RequestPrice(body, outcome.Callback());
    if (!outcome.Usable(reply))
        return false;
    if (!m_priceList->FromReply(reply))
        return RejectedReply(m_priceList->errorMessage);
    // The stored list is matched by model ID to pick out this model's total.
    price = ModelTotalPrice(*m_priceList, entry->modelInfo->modelID);
    return true;
}

bool MatClient::CreateCartItem(quint64 index, MatCurrency currency, const QString& cartItemReference)
{
    std::unique_lock<std::mutex> models(m_modelsMutex, std::defer_lock);
    std::unique_lock<std::mutex> prices(m_priceMutex, std::defer_lock);
    std::unique_lock<std::mutex> cartItems(m_cartItemsMutex, std::defer_lock);
    std::lock(models, prices, cartItems);

    const MatUploadedModel* entry = EntryAt(index);
    if (!entry || !entry->material || !entry->finish)
        return false;
    // The body draws on the price list, which the two price requests fill, so a price request
    // should come before this call.
    const QByteArray body = BuildCartItemRequest(entry, m_priceList.get(), currency, cartItemReference);
    // Neither models nor prices are used after this point; the cart items stay locked until the
    // reply has been read into them.
    models.unlock();
    prices.unlock();

    RequestOutcome outcome;
    const QByteArray reply = MatNetworkRequest::Instance().RequestCartItem(body, outcome.Callback());
    if (!outcome.Usable(reply))
        return false;
    if (!m_cartItems->FromReply(reply))
        return RejectedReply(m_cartItems->errorMessage);
    return true;
}

QString MatClient::CreateCart(const QString& cartReference, const QString& promoCode)
{
    std::unique_lock<std::mutex> cartItems(m_cartItemsMutex, std::defer_lock);
    std::unique_lock<std::mutex> cart(m_cartMutex, std::defer_lock);
    std::unique_lock<std::mutex> shipment(m_shipmentHolder->Mutex(), std::defer_lock);
    std::unique_lock<std::mutex> billing(m_billingHolder->Mutex(), std::defer_lock);
    // Four records go into one cart request, so they are locked together to give a consistent
    // picture.
    std::lock(cartItems, cart, shipment, billing);

    const QByteArray body = BuildCartRequest(*m_shipmentHolder->GetRecord(), *m_billingHolder->GetRecord(),
                                             *m_cartItems, cartReference, promoCode);
    // Only the cart stays locked, as the reply is written there; the cart getters wait until the
    // request ends.
    cartItems.unlock();
    shipment.unlock();
    billing.unlock();

    RequestOutcome outcome;
    const QByteArray reply = MatNetworkRequest::Instance().RequestCart(body, outcome.Callback());
    if (!outcome.Usable(reply))
        return QString();
    if (!m_cart->FromReply(reply)) {
        // The false result is of no use here, since this method signals failure with an empty
        // text.
        RejectedReply(m_cart->errorMessage);
        return QString();
    }
    return m_cart->cartID;
}

bool MatClient::Checkout(const QString& shipmentService, const QString& orderReference, bool directMailing,
                         const QString& invoiceLink, const QString& deliveryNoteLink, const QString& remarks)
{
    MatShipmentCost::SharedService service;
    {
        std::lock_guard<std::mutex> prices(m_priceMutex);
        // The shared pointer keeps the service usable after the price lock is released, even if
        // another thread then replaces the price list.
        service = m_priceList->shipmentCost.FindService(shipmentService);
    }
    std::unique_lock<std::mutex> cart(m_cartMutex, std::defer_lock);
    std::unique_lock<std::mutex> checkout(m_checkoutMutex, std::defer_lock);
    std::lock(cart, checkout);
    // A name missing from the last price reply ends the checkout before anything is sent and
    // without a message.
    if (!service)
        return false;
    const QByteArray body = BuildCheckoutRequest(
        *m_cart, service.get(),
        MatCheckoutOptions(orderReference, directMailing, invoiceLink, deliveryNoteLink, remarks));
    // The cart is already in the body, so its getters need not wait for the checkout reply.
    cart.unlock();

    RequestOutcome outcome;
    const QByteArray reply = MatNetworkRequest::Instance().RequestCartCheckout(body, outcome.Callback());
    if (!outcome.Usable(reply))
        return false;
    if (!m_checkout->FromReply(reply))
        return RejectedReply(m_checkout->errorMessage);
    return true;
}

bool MatClient::CreateCartItems(MatCurrency currency, const QString& cartItemReference)
{
    std::unique_lock<std::mutex> models(m_modelsMutex, std::defer_lock);
    std::unique_lock<std::mutex> prices(m_priceMutex, std::defer_lock);
    std::unique_lock<std::mutex> cartItems(m_cartItemsMutex, std::defer_lock);
    std::lock(models, prices, cartItems);

    if (!m_priceList || !m_cartItems)
        return false;
    // All models go into one request, sent through the same call as a single item; the reply is
    // read into the same record that CreateCartItem uses.
    const QByteArray body = BuildCartItemsRequest(m_models, m_priceList.get(), currency, cartItemReference);
    models.unlock();
    prices.unlock();

    RequestOutcome outcome;
    const QByteArray reply = MatNetworkRequest::Instance().RequestCartItem(body, outcome.Callback());
    if (!outcome.Usable(reply))
        return false;
    if (!m_cartItems->FromReply(reply))
        return RejectedReply(m_cartItems->errorMessage);
    return true;
}

bool MatClient::RequestTotalPrice(double& price, MatCurrency currency)
{
    price = 0.0;
    std::unique_lock<std::mutex> models(m_modelsMutex, std::defer_lock);
    std::unique_lock<std::mutex> prices(m_priceMutex, std::defer_lock);
    std::unique_lock<std::mutex> shipment(m_shipmentHolder->Mutex(), std::defer_lock);
    std::lock(models, prices, shipment);

    const MatShipmentInfo* shipmentInfo = m_shipmentHolder->GetRecord().get();
    // At least one uploaded model is needed, and shipment details are required here, unlike in
    // RequestModelPrice.
    if (m_models.empty() || !m_priceList || !shipmentInfo)
        return false;
    const QByteArray body = BuildModelsPriceRequest(m_models, shipmentInfo, currency);
    // The total is later read from the price list alone, so the models can be released before the
    // request.
    models.unlock();
    shipment.unlock();

    RequestOutcome outcome;
    const QByteArray reply = MatNetworkRequest::Instance().RequestPrice(body, outcome.Callback());
    if (!outcome.Usable(reply))
        return false;
    if (!m_priceList->FromReply(reply))
        return RejectedReply(m_priceList->errorMessage);
    // Taken from the list just read, which also serves the next cart item request and the
    // checkout.
    price = PriceListTotal(*m_priceList);
    return true;
}
