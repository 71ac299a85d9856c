#pragma once

#include "formats/session/photo/ProductionTracking.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class TrackingEventShooter;

namespace productiontracking {
class ILogger;
}

// The process-wide production-tracking service. While the user setting
// "TurnOnProductionTracking" is on (read afresh at every call), beginning a
// product (a recording starts, or a video is imported outside an open
// event) asks for its SKU and sends the start request; a product saved and
// then closed sends the save request; every step goes to the daily events
// log. Requests and the failure box run on the service's thread (the GUI
// thread); saves and finishes may be reported from the session worker.
class ProductionInspector : public IProductionInspector
{
    Q_OBJECT
public:
    // The one service, made on the first call on that (the GUI) thread and
    // installed as the sessions' tracking. It is destroyed when the
    // application is about to quit, aborting the requests still pending; a
    // later call makes a new one.
    static ProductionInspector* Instance();

    // A service of its own, not installed anywhere; its events log is made
    // in the cache folder (none when that cannot be made).
    explicit ProductionInspector(QObject* parent = nullptr);
    ~ProductionInspector() override;

    void OnStartRecording() override;
    void OnImportVideo(const QString& path) override;
    void OnSaveTo(const QString& path) override;
    void OnFinish() override;
    // The SKU of the current (or last) event while tracking is on; empty
    // while it is off.
    QString CurrentSku() const;

    bool HasEventsLog() const { return m_log != nullptr; }
    const TrackingEventShooter& Shooter() const { return *m_shooter; }

signals:
    void SignalEventSucceeded();
    void SignalEventFailed();
    void SignalStartEvent(QString sku);
    void SignalFinishEvent(QString sku);

public slots:
    // Each sends for the SKU its signal carried: a finish racing the next
    // product's start still names its own product.
    void OnSendStartEvent(const QString& sku);
    void OnSendFinishEvent(const QString& sku);
    void OnEventFailed(QString error);

private:
    static bool TrackingOn();
    void BeginEvent();
    QString Sku() const;
    void SetSku(const QString& sku);

    mutable std::mutex m_skuMutex;
    QString m_sku;
    std::unique_ptr<TrackingEventShooter> m_shooter;
    std::unique_ptr<productiontracking::ILogger> m_log;
    std::atomic<bool> m_startSent{false};
    std::atomic<bool> m_eventOpen{false};
    std::atomic<bool> m_saved{false};
};
