/*
 * Supplies recorders for upload notifications and a helper that fills both address records.
 * Notifications append under a mutex and the getters copy under the same one, so a test can read
 * while another thread reports. FillAddresses writes into the records it is handed and takes each
 * record's own mutex to do so.
 */
#pragma once

#include "Module/Print/Client/IMatObserver.h"
#include "Module/Print/Client/IMaterialiseObserver.h"
#include "Module/Print/Client/MatClient.h"
#include "Module/Print/Records/MatAddress.h"

#include <mutex>
#include <vector>

namespace printtest {

// What a client told it, from the notification thread.
class RecordingObserver : public IMatObserver
{
public:
    void OnModelUploaded(quint64 modelIndex) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_indices.push_back(modelIndex);
    }
    std::vector<quint64> Indices() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_indices;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<quint64> m_indices;
};

// Keeps one result per notification in order of arrival: a good upload and then a failed one read
// as {true, false}.
class RecordingListener : public IMaterialiseObserver
{
public:
    void OnModelUploaded(bool ok) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.push_back(ok);
    }
    std::vector<bool> Results() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_results;
    }

private:
    // Mutable because the const Results() has to lock it too.
    mutable std::mutex m_mutex;
    std::vector<bool> m_results;
};

// The order form's entries, written the way the form writes them.
inline void FillAddresses(const SharedShipmentInfo& shipment, const SharedBillingInfo& billing)
{
    // Takes the shipment type, which the billing record also converts to, so both get the same
    // entries.
    auto fill = [](MatShipmentInfo& address) {
        address.firstName = QStringLiteral("Anna");
        address.lastName = QStringLiteral("Berg");
        address.email = QStringLiteral("anna@example.com");
        address.phone = QStringLiteral("+49 30 1234");
        address.line1 = QStringLiteral("Hauptstr. 1");
        address.countryCode = QStringLiteral("DE");
        address.zipCode = QStringLiteral("10115");
        address.city = QStringLiteral("Berlin");
    };
    {
        // The inner block releases this lock before the billing one is taken, so the two are never
        // held together.
        std::lock_guard<std::mutex> lock(shipment->Mutex());
        fill(*shipment->GetRecord());
    }
    std::lock_guard<std::mutex> lock(billing->Mutex());
    fill(*billing->GetRecord());
    billing->GetRecord()->vatNumber = QStringLiteral("DE123456789");
}

} // namespace printtest
