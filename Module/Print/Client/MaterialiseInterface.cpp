/*
 * Passes the steps of an order to the client, adding the current model index where a step concerns
 * the model. Only the observer writes that index, when an upload ends, so SetObserver has to come
 * before UploadModel; otherwise the index stays -1 and the model steps are refused. The subtotal,
 * shipment and checkout calls do not look at the index and rely on what the client holds.
 */
#include "Module/Print/Client/MaterialiseInterface.h"

#include "Module/Print/Client/MatClient.h"
#include "Module/Print/Client/MatObserver.h"
#include "Sources/Utils/LogHub/LogHub.h"

namespace {

const char kCartItemReference[] = "Revidovuz model";
const char kOrderReference[] = "Revidovuz";

// The step text needs a "%1" for the outcome: "Create Cart: %1" with true is logged as "Create
// Cart: successful".
void LogStep(const char* step, bool ok)
{
    LogHub::Log(QString::fromLatin1(step).arg(ok ? QStringLiteral("successful") : QStringLiteral("unsuccessful")),
                false);
}

} // namespace

MaterialiseInterface::MaterialiseInterface()
    : m_client(std::make_unique<MatClient>())
{
}

MaterialiseInterface::~MaterialiseInterface()
{
    // An observer exists only if the facade was shared, and by now its last owner is gone. The
    // observer's destructor therefore cannot lock the facade and does not call the client.
    m_observer.reset();
    m_client.reset();
}

void MaterialiseInterface::SetObserver(const std::shared_ptr<IMaterialiseObserver>& listener)
{
    if (!m_observer) {
        std::weak_ptr<MaterialiseInterface> self = weak_from_this();
        // Without a shared owner the observer could never lock the facade. Returning before it is
        // made leaves m_observer null, so a later call can still succeed.
        if (self.expired())
            return;
        m_observer = std::make_shared<MatObserver>(std::move(self));
    }
    m_observer->SetListener(listener);
}

void MaterialiseInterface::UploadModel(const QString& fileName, std::shared_ptr<QByteArray> bytes, FileUnits units)
{
    LogHub::Log(QStringLiteral("Start upload model"), false);
    m_client->UploadModel(fileName, std::move(bytes), units);
}

bool MaterialiseInterface::CanSelectMaterial(const QString& materialName, const QString& finishName) const
{
    return HasModel() && m_client->CanSelectMaterial(materialName, finishName);
}

void MaterialiseInterface::SetMaterial(const QString& materialName, const QString& finishName)
{
    // The check also keeps the -1 marker from ModelIndex(), which would turn it into
    // 18446744073709551615.
    if (HasModel())
        m_client->SetMaterial(ModelIndex(), materialName, finishName);
}

void MaterialiseInterface::SetScale(float scale)
{
    if (HasModel())
        m_client->SetScale(ModelIndex(), scale);
}

bool MaterialiseInterface::RequestPrice(double& price, MatCurrency currency)
{
    // Cleared first, because without a model the && stops before the client is called and the
    // caller still gets a defined price.
    price = 0.0;
    const bool ok = HasModel() && m_client->RequestModelPrice(price, ModelIndex(), currency, false);
    LogStep("Get model price: %1", ok);
    return ok;
}

void MaterialiseInterface::GetModelSize(double& x, double& y, double& z) const
{
    x = y = z = 0.0;
    if (HasModel())
        m_client->GetModelSize(ModelIndex(), x, y, z);
}

void MaterialiseInterface::GetMinimumSize(int& x, int& y, int& z) const
{
    x = y = z = 0;
    if (HasModel())
        m_client->GetMinimumSize(ModelIndex(), x, y, z);
}

void MaterialiseInterface::GetMaximumSize(int& x, int& y, int& z) const
{
    x = y = z = 0;
    if (HasModel())
        m_client->GetMaximumSize(ModelIndex(), x, y, z);
}

QString MaterialiseInterface::CreateCart(MatCurrency currency)
{
    const bool itemOk =
        HasModel() && m_client->CreateCartItem(ModelIndex(), currency, QString::fromLatin1(kCartItemReference));
    LogStep("Create Cart Item: %1", itemOk);
    QString cartID;
    if (itemOk)
        cartID = m_client->CreateCart(QString::fromLatin1(kOrderReference), QString());
    // Logged also when the item step failed and no cart was requested, so one refused item leaves
    // two "unsuccessful" lines.
    LogStep("Create Cart: %1", !cartID.isEmpty());
    return cartID;
}

double MaterialiseInterface::GetCartSubTotal() const
{
    return m_client->GetCartSubTotal();
}

std::size_t MaterialiseInterface::GetShipmentServiceCount() const
{
    return m_client->GetShipmentServiceCount();
}

bool MaterialiseInterface::GetShipmentService(std::size_t index, QString& name, double& value, int& days) const
{
    return m_client->GetShipmentService(index, name, value, days);
}

bool MaterialiseInterface::Checkout(const QString& shipmentService)
{
    const bool ok = m_client->Checkout(shipmentService, QString::fromLatin1(kOrderReference), false, QString(),
                                       QString(), QString());
    LogStep("Cart Checkout: %1", ok);
    return ok;
}

SharedShipmentInfo MaterialiseInterface::GetShipmentInfo() const
{
    return m_client->GetShipmentHolder();
}

SharedBillingInfo MaterialiseInterface::GetBillingInfo() const
{
    return m_client->GetBillingHolder();
}
