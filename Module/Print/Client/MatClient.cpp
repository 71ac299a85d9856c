/*
 * Keeps an order's uploaded models, cart results and observers, with a separate mutex for each.
 * UploadModel starts UploadTask on a worker thread; a successful upload appends an entry whose
 * position becomes the model's index. That index travels through a shared future to NotifyTask,
 * which hands it to the observers. The accessors find entries by index under m_modelsMutex,
 * ignoring an unknown index or answering it with zeros, and the cart getters read what the last
 * cart reply left.
 */
#include "Module/Print/Client/MatClient.h"

#include "Module/Print/Client/MatCatalogueFetch.h"
#include "Module/Print/Records/MatMaterialCatalogue.h"
#include "Module/Print/Requests/MatNetworkRequest.h"

#include <algorithm>

// The holders are built from the record pointers, which works because those members are declared
// earlier and so are initialised first.
MatClient::MatClient()
    : m_shipmentHolder(std::make_shared<MatPersonalInfo<MatShipmentInfo>>(m_shipmentInfo))
    , m_billingHolder(std::make_shared<MatPersonalInfo<MatBillingInfo>>(m_billingInfo))
{
}

MatClient::~MatClient() = default;

// The caller must hold m_modelsMutex. The entry stays owned by the list. The index is compared at
// its full 64 bits before narrowing, so kNoModel gives null.
MatUploadedModel* MatClient::EntryAt(quint64 index) const
{
    return index < m_models.size() ? m_models[static_cast<std::size_t>(index)].get() : nullptr;
}

void MatClient::UploadModel(const QString& fileName, std::shared_ptr<QByteArray> bytes, FileUnits units)
{
    // Capturing this is sound because UploadModel does not return before the task has ended.
    std::future<quint64> upload = std::async(std::launch::async, [this, fileName, bytes, units] {
        return UploadTask(fileName, bytes, units);
    });
    // A plain future gives its value only once; a shared one can be read for each observer and
    // waited on here as well.
    std::shared_future<quint64> result = upload.share();
    std::future<void> notification = std::async(std::launch::async, [this, result] { NotifyTask(result); });
    notification.wait();
    // With no live observer NotifyTask never reads the result and may end before the upload, so
    // the upload needs its own wait.
    result.wait();
}

quint64 MatClient::UploadTask(const QString& fileName, const std::shared_ptr<QByteArray>& bytes, FileUnits units)
{
    // The catalogue comes first: if its fetch fails, nothing is uploaded.
    if (!bytes || !EnsureMaterialCatalogue())
        return kNoModel;
    const QByteArray reply =
        MatNetworkRequest::Instance().UploadModel(fileName, *bytes, static_cast<int>(units));
    if (reply.isEmpty())
        return kNoModel;
    auto entry = std::make_unique<MatUploadedModel>();
    ReadModelInfo(entry.get(), reply);
    // The reply must carry both a model ID and the status "succeeded"; otherwise the entry is
    // dropped and no index is used up.
    if (entry->modelInfo->modelID.isEmpty() || entry->modelInfo->modelStatus != QLatin1String("succeeded")) {
        MatDiagnostic("Could not read model info");
        return kNoModel;
    }
    std::lock_guard<std::mutex> lock(m_modelsMutex);
    m_models.push_back(std::move(entry));
    // Computed under the same lock as the append, so a parallel upload cannot shift it. The first
    // model gets 0.
    return m_models.size() - 1;
}

void MatClient::NotifyTask(std::shared_future<quint64> result)
{
    std::lock_guard<std::mutex> lock(m_observersMutex);
    for (const std::weak_ptr<IMatObserver>& entry : m_observers) {
        // Locking the weak reference keeps the observer alive during its call; expired ones are
        // skipped.
        if (const std::shared_ptr<IMatObserver> observer = entry.lock())
            observer->OnModelUploaded(result.get());
    }
}

bool MatClient::CanSelectMaterial(const QString& materialName, const QString& finishName) const
{
    return EnsureMaterialCatalogue() && HasFinish(MatMaterialCatalogue::Instance(), materialName, finishName);
}

void MatClient::SetMaterial(quint64 index, const QString& materialName, const QString& finishName)
{
    std::lock_guard<std::mutex> lock(m_modelsMutex);
    MatUploadedModel* entry = EntryAt(index);
    if (!entry || !EnsureMaterialCatalogue())
        return;
    const MatMaterialCatalogue& catalogue = MatMaterialCatalogue::Instance();
    entry->material = FindMaterial(catalogue, materialName);
    // The finish is looked up under its material, so the same finish name can give another result
    // for another material.
    entry->finish = FindFinish(catalogue, materialName, finishName);
}

void MatClient::SetScale(quint64 index, float scale)
{
    std::lock_guard<std::mutex> lock(m_modelsMutex);
    if (MatUploadedModel* entry = EntryAt(index))
        entry->scale = static_cast<double>(scale);
}

float MatClient::GetScale(quint64 index) const
{
    std::lock_guard<std::mutex> lock(m_modelsMutex);
    const MatUploadedModel* entry = EntryAt(index);
    // An unknown index gives 0, which callers can tell from a real scale only if they never set 0.
    return entry ? static_cast<float>(entry->scale) : 0.0f;
}

int MatClient::GetQuantity(quint64 index) const
{
    std::lock_guard<std::mutex> lock(m_modelsMutex);
    const MatUploadedModel* entry = EntryAt(index);
    return entry ? entry->quantity : 0;
}

void MatClient::SetQuantity(quint64 index, int quantity)
{
    std::lock_guard<std::mutex> lock(m_modelsMutex);
    if (MatUploadedModel* entry = EntryAt(index))
        entry->quantity = quantity;
}

void MatClient::GetModelSize(quint64 index, double& x, double& y, double& z) const
{
    // Cleared before the lookup, so an unknown index leaves zeros and not the caller's old values.
    x = y = z = 0.0;
    std::lock_guard<std::mutex> lock(m_modelsMutex);
    if (const MatUploadedModel* entry = EntryAt(index)) {
        // These are the dimensions from the upload reply; the entry's scale is not applied.
        x = entry->modelInfo->xDimMm;
        y = entry->modelInfo->yDimMm;
        z = entry->modelInfo->zDimMm;
    }
}

void MatClient::GetMinimumSize(quint64 index, int& x, int& y, int& z) const
{
    x = y = z = 0;
    std::lock_guard<std::mutex> lock(m_modelsMutex);
    const MatUploadedModel* entry = EntryAt(index);
    // Zeros therefore mean either an unknown model or one without a chosen finish.
    if (!entry || !entry->finish)
        return;
    // A limit of 10.9 mm becomes 10.
    x = static_cast<int>(entry->finish->minXMm);
    y = static_cast<int>(entry->finish->minYMm);
    z = static_cast<int>(entry->finish->minZMm);
}

void MatClient::GetMaximumSize(quint64 index, int& x, int& y, int& z) const
{
    x = y = z = 0;
    std::lock_guard<std::mutex> lock(m_modelsMutex);
    const MatUploadedModel* entry = EntryAt(index);
    if (!entry || !entry->finish)
        return;
    x = static_cast<int>(entry->finish->maxXMm);
    y = static_cast<int>(entry->finish->maxYMm);
    z = static_cast<int>(entry->finish->maxZMm);
}

double MatClient::GetCartSubTotal() const
{
    std::lock_guard<std::mutex> lock(m_cartMutex);
    return m_cart->subTotalPrice;
}

std::size_t MatClient::GetShipmentServiceCount() const
{
    std::lock_guard<std::mutex> lock(m_cartMutex);
    return m_cart->shipmentCost.services.size();
}

bool MatClient::GetShipmentService(std::size_t index, QString& name, double& value, int& days) const
{
    name.clear();
    value = 0.0;
    days = 0;
    std::lock_guard<std::mutex> lock(m_cartMutex);
    // A null service leaves the cleared values in place. The fields are copied out under the lock,
    // since a new cart reply may replace them.
    if (const MatShipmentCost::SharedService service = m_cart->shipmentCost.GetService(index)) {
        name = service->name;
        value = service->value;
        days = service->daysInTransit;
    }
    return true;
}

QString MatClient::GetCartErrorMessage() const
{
    std::lock_guard<std::mutex> lock(m_cartMutex);
    return m_cart->errorMessage;
}

int MatClient::GetCartErrorCode() const
{
    std::lock_guard<std::mutex> lock(m_cartMutex);
    return m_cart->errorCode;
}

namespace {

// Identity of the shared object, which an expired reference still carries.
bool SameObject(const std::weak_ptr<IMatObserver>& a, const std::weak_ptr<IMatObserver>& b)
{
    // Neither reference ordering before the other means that both share one control block.
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void MatClient::AddObserver(const std::shared_ptr<IMatObserver>& observer)
{
    if (!observer)
        return;
    const std::weak_ptr<IMatObserver> added = observer;
    std::lock_guard<std::mutex> lock(m_observersMutex);
    // Expired entries are not purged here; they stay listed until they are removed.
    const bool listed = std::any_of(m_observers.begin(), m_observers.end(),
                                    [&added](const auto& entry) { return SameObject(entry, added); });
    if (!listed)
        m_observers.push_back(added);
}

void MatClient::RemoveObserver(const std::shared_ptr<IMatObserver>& observer)
{
    // A null pointer becomes an empty reference, which matches nothing because AddObserver refuses
    // null.
    RemoveExpiringObserver(observer);
}

void MatClient::RemoveExpiringObserver(const std::weak_ptr<IMatObserver>& observer)
{
    std::lock_guard<std::mutex> lock(m_observersMutex);
    const auto found = std::find_if(m_observers.begin(), m_observers.end(),
                                    [&observer](const auto& entry) { return SameObject(entry, observer); });
    if (found != m_observers.end())
        m_observers.erase(found);
}

std::size_t MatClient::ObserverCount() const
{
    std::lock_guard<std::mutex> lock(m_observersMutex);
    // Counts expired observers that were not removed, too.
    return m_observers.size();
}
