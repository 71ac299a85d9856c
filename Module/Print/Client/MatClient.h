#pragma once

// The stateful client of the 3D-print service for one order: the models
// uploaded, what was chosen for each, the shipment and billing details and
// the last reply of each kind. Every request goes through the process-wide
// MatNetworkRequest; a failed request is shown to the user through the log
// hub's error line and answered with false or an empty text.

#include "Module/Print/Client/IMatObserver.h"
#include "Module/Print/Records/MatAddress.h"
#include "Module/Print/Records/MatCart.h"
#include "Module/Print/Records/MatCartItems.h"
#include "Module/Print/Records/MatCheckout.h"
#include "Module/Print/Records/MatJson.h"
#include "Module/Print/Records/MatPriceList.h"
#include "Module/Print/Records/MatUploadedModel.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

class MatClient
{
public:
    // The index of no model, also the result of a failed upload.
    static constexpr quint64 kNoModel = ~quint64(0);

    MatClient();
    ~MatClient();
    MatClient(const MatClient&) = delete;
    MatClient& operator=(const MatClient&) = delete;

    // Uploads the file and appends a model entry. Returns only after the
    // upload and the observers' notification have both ended; the outcome
    // reaches the observers, on a worker thread.
    void UploadModel(const QString& fileName, std::shared_ptr<QByteArray> bytes, FileUnits units);

    bool CanSelectMaterial(const QString& materialName, const QString& finishName) const;
    // A name that is not found clears the earlier choice.
    void SetMaterial(quint64 index, const QString& materialName, const QString& finishName);
    void SetScale(quint64 index, float scale);
    float GetScale(quint64 index) const;
    int GetQuantity(quint64 index) const;
    void SetQuantity(quint64 index, int quantity);
    void GetModelSize(quint64 index, double& x, double& y, double& z) const;
    // The chosen finish's limits, truncated toward zero.
    void GetMinimumSize(quint64 index, int& x, int& y, int& z) const;
    void GetMaximumSize(quint64 index, int& x, int& y, int& z) const;

    bool RequestModelPrice(double& price, quint64 index, MatCurrency currency, bool withShipment);
    bool CreateCartItem(quint64 index, MatCurrency currency, const QString& cartItemReference);
    // The cartID, empty on failure.
    QString CreateCart(const QString& cartReference, const QString& promoCode);
    // Orders the last cart with the service of that name from the last
    // price reply.
    bool Checkout(const QString& shipmentService, const QString& orderReference, bool directMailing,
                  const QString& invoiceLink, const QString& deliveryNoteLink, const QString& remarks);
    bool CreateCartItems(MatCurrency currency, const QString& cartItemReference);
    bool RequestTotalPrice(double& price, MatCurrency currency);

    double GetCartSubTotal() const;
    std::size_t GetShipmentServiceCount() const;
    // Always true; an index past the list gives an empty name and zeros.
    bool GetShipmentService(std::size_t index, QString& name, double& value, int& days) const;
    QString GetCartErrorMessage() const;
    int GetCartErrorCode() const;

    // Each object is listed once; the client never owns an observer. Not
    // from inside a notification: the notification holds the list.
    void AddObserver(const std::shared_ptr<IMatObserver>& observer);
    void RemoveObserver(const std::shared_ptr<IMatObserver>& observer);
    // The same for an observer that is being destroyed and can only name
    // itself through its expired reference.
    void RemoveExpiringObserver(const std::weak_ptr<IMatObserver>& observer);
    std::size_t ObserverCount() const;

    const SharedShipmentInfo& GetShipmentHolder() const { return m_shipmentHolder; }
    const SharedBillingInfo& GetBillingHolder() const { return m_billingHolder; }

private:
    quint64 UploadTask(const QString& fileName, const std::shared_ptr<QByteArray>& bytes, FileUnits units);
    void NotifyTask(std::shared_future<quint64> result);
    MatUploadedModel* EntryAt(quint64 index) const;

    MatUploadedModels m_models;
    std::shared_ptr<MatShipmentInfo> m_shipmentInfo = std::make_shared<MatShipmentInfo>();
    std::shared_ptr<MatBillingInfo> m_billingInfo = std::make_shared<MatBillingInfo>();
    std::unique_ptr<MatPriceList> m_priceList = std::make_unique<MatPriceList>();
    std::unique_ptr<MatCartItems> m_cartItems = std::make_unique<MatCartItems>();
    std::unique_ptr<MatCart> m_cart = std::make_unique<MatCart>();
    std::unique_ptr<MatCheckout> m_checkout = std::make_unique<MatCheckout>();
    SharedShipmentInfo m_shipmentHolder;
    SharedBillingInfo m_billingHolder;
    std::vector<std::weak_ptr<IMatObserver>> m_observers;

    mutable std::mutex m_modelsMutex;
    mutable std::mutex m_priceMutex;
    mutable std::mutex m_cartItemsMutex;
    mutable std::mutex m_cartMutex;
    mutable std::mutex m_checkoutMutex;
    mutable std::mutex m_observersMutex;
};
