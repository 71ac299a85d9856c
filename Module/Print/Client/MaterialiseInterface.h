#pragma once

// The one object through which the order screens use the 3D-print service
// for one order. It owns the client, remembers which uploaded model is the
// current one, fills in the order's fixed references and writes one log
// line per step. GUI thread; owned by a shared pointer.

#include "Module/Print/Records/MatAddress.h"
#include "Module/Print/Records/MatJson.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstddef>
#include <memory>

class IMaterialiseObserver;
class MatClient;
class MatObserver;

class MaterialiseInterface : public std::enable_shared_from_this<MaterialiseInterface>
{
public:
    MaterialiseInterface();
    // Drops the observer before the client, so that it leaves the client's
    // list alone.
    ~MaterialiseInterface();
    MaterialiseInterface(const MaterialiseInterface&) = delete;
    MaterialiseInterface& operator=(const MaterialiseInterface&) = delete;

    // Needs the facade to be owned by a shared pointer; otherwise nothing
    // is registered. A second call only replaces the listener.
    void SetObserver(const std::shared_ptr<IMaterialiseObserver>& listener);
    // Returns after the upload and its notification.
    void UploadModel(const QString& fileName, std::shared_ptr<QByteArray> bytes, FileUnits units);

    // The operations below act on the current model; without one they do
    // nothing or answer false, an empty text or zeros.
    bool CanSelectMaterial(const QString& materialName, const QString& finishName) const;
    void SetMaterial(const QString& materialName, const QString& finishName);
    void SetScale(float scale);
    bool RequestPrice(double& price, MatCurrency currency);
    void GetModelSize(double& x, double& y, double& z) const;
    void GetMinimumSize(int& x, int& y, int& z) const;
    void GetMaximumSize(int& x, int& y, int& z) const;
    // Registers the cart item and creates the cart; the cartID, empty on
    // any failure.
    QString CreateCart(MatCurrency currency);

    double GetCartSubTotal() const;
    std::size_t GetShipmentServiceCount() const;
    bool GetShipmentService(std::size_t index, QString& name, double& value, int& days) const;
    bool Checkout(const QString& shipmentService);

    SharedShipmentInfo GetShipmentInfo() const;
    SharedBillingInfo GetBillingInfo() const;

    // -1 without a model.
    qint64 CurrentModelIndex() const { return m_modelIndex.load(); }
    MatClient& Client() { return *m_client; }
    const MatClient& Client() const { return *m_client; }

private:
    friend class MatObserver;
    bool HasModel() const { return m_modelIndex.load() != -1; }
    quint64 ModelIndex() const { return static_cast<quint64>(m_modelIndex.load()); }

    std::unique_ptr<MatClient> m_client;
    std::shared_ptr<MatObserver> m_observer;
    // Written on the upload's notification thread while the GUI thread
    // waits for it.
    std::atomic<qint64> m_modelIndex{-1};
};
