/*
 * Follows a product through recording or import, saving and finishing, and turns these steps into
 * start and save requests and log entries. BeginEvent asks for the SKU and opens an event, the
 * save step marks it, and OnFinish closes it and clears the three atomic flags that carry the
 * state between calls. Requests pass through queued signals, so they are sent on this object's
 * thread whichever thread reports the step. One mutex guards the SKU, another the single instance
 * that the sessions' tracking hooks point to.
 */
#include "screens/batch/productiontracking/ProductionInspector.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/batch/productiontracking/EventsLogger.h"
#include "screens/batch/productiontracking/ProductionTrackingSettings.h"
#include "screens/batch/productiontracking/TrackingEventShooter.h"
#include "screens/sku/SkuQuestions.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/GuiThreadCall.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCoreApplication>

namespace {

std::mutex& InstanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

// A plain pointer rather than a function-local static object: the service
// and its network access manager must go before the application does.
ProductionInspector*& InstancePointer()
{
    static ProductionInspector* inspector = nullptr;
    return inspector;
}

// The hooks hold the raw address of the instance, so they are emptied before it is deleted. The
// pointer is swapped out under the lock and the delete runs outside it, so the lock is not held
// while pending requests are aborted.
void DestroyInstance()
{
    ProductionInspector* inspector = nullptr;
    {
        std::lock_guard<std::mutex> lock(InstanceMutex());
        std::swap(inspector, InstancePointer());
    }
    orbsession::tracking::Install({});
    delete inspector;
}

} // namespace

// The lock is held through the whole making, so two first callers get the same object. The
// constructor must therefore not call Instance itself: the mutex is not recursive.
ProductionInspector* ProductionInspector::Instance()
{
    std::lock_guard<std::mutex> lock(InstanceMutex());
    ProductionInspector*& inspector = InstancePointer();
    if (inspector)
        return inspector;
    auto* made = new ProductionInspector;
    orbsession::tracking::Install({[made](const QString& path) { made->OnImportVideo(path); },
                                   [made](const QString& path) { made->OnSaveTo(path); },
                                   [made] { made->OnFinish(); }, [made] { return made->CurrentSku(); }});
    // The new object is the context of the connection, so the connection ends with it and a later
    // instance makes its own.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, made, &DestroyInstance);
    inspector = made;
    return inspector;
}

ProductionInspector::ProductionInspector(QObject* parent)
    : IProductionInspector(parent)
    , m_shooter(std::make_unique<TrackingEventShooter>())
    , m_log(productiontracking::CreateEventsLogger())
{
    connect(this, &ProductionInspector::SignalStartEvent, this, &ProductionInspector::OnSendStartEvent,
            Qt::QueuedConnection);
    connect(this, &ProductionInspector::SignalFinishEvent, this, &ProductionInspector::OnSendFinishEvent,
            Qt::QueuedConnection);
    connect(m_shooter.get(), &TrackingEventShooter::SignalEventSent, this, &ProductionInspector::SignalEventSucceeded,
            Qt::QueuedConnection);
    // A failure is passed on twice, in the order of connection: first as a signal without the
    // text, then to the message box. Being queued, the box opens only after the shooter's own
    // handler has returned.
    connect(m_shooter.get(), &TrackingEventShooter::SignalSendingFailed, this, &ProductionInspector::SignalEventFailed,
            Qt::QueuedConnection);
    connect(m_shooter.get(), &TrackingEventShooter::SignalSendingFailed, this, &ProductionInspector::OnEventFailed,
            Qt::QueuedConnection);
}

ProductionInspector::~ProductionInspector()
{
    m_log.reset();
    m_shooter.reset();
}

bool ProductionInspector::TrackingOn()
{
    return ProductionTrackingSettings().TrackingOn();
}

QString ProductionInspector::Sku() const
{
    std::lock_guard<std::mutex> lock(m_skuMutex);
    return m_sku;
}

void ProductionInspector::SetSku(const QString& sku)
{
    std::lock_guard<std::mutex> lock(m_skuMutex);
    m_sku = sku;
}

void ProductionInspector::BeginEvent()
{
    // The SKU dialog is modal and belongs to the GUI thread, whoever reports.
    QString sku;
    // The lambda fills sku by reference and the next line reads it, so this call must not return
    // before the dialog is answered.
    RunOnGuiThread([&sku] { sku = AskSku(QString(), true); });
    SetSku(sku);
    // An empty SKU sends no start request, yet the event is opened below, so its later steps can
    // still be logged.
    if (!sku.isEmpty()) {
        emit SignalStartEvent(sku);
        m_startSent.exchange(true);
    }
    m_eventOpen.exchange(true);
}

void ProductionInspector::OnStartRecording()
{
    if (!TrackingOn())
        return;
    BeginEvent();
    if (m_log)
        m_log->StartRecording(Sku());
}

// An event already open swallows the import: for the second of two videos no new SKU is asked for
// and no entry is written.
void ProductionInspector::OnImportVideo(const QString& path)
{
    if (!TrackingOn() || m_eventOpen.load())
        return;
    BeginEvent();
    if (m_log)
        m_log->ImportVideo(Sku(), path);
}

void ProductionInspector::OnSaveTo(const QString& path)
{
    if (!TrackingOn() || !m_eventOpen.load() || !m_log)
        return;
    m_log->SaveTo(Sku(), path);
    m_saved.exchange(true);
}

void ProductionInspector::OnFinish()
{
    if (!TrackingOn())
        return;
    // SKU and saved mark are read before the flags are cleared. With start sent and saved both
    // true the save request goes out; a product started but not saved gets just its Finished
    // entry, with false.
    const QString sku = Sku();
    const bool saved = m_saved.load();
    if (m_startSent.load() && saved)
        emit SignalFinishEvent(sku);
    if (m_eventOpen.load() && m_log)
        m_log->Finished(sku, saved);
    m_startSent.exchange(false);
    m_eventOpen.exchange(false);
    m_saved.exchange(false);
}

QString ProductionInspector::CurrentSku() const
{
    return TrackingOn() ? Sku() : QString();
}

void ProductionInspector::OnSendStartEvent(const QString& sku)
{
    LogHub::Log(QStringLiteral("Start event: ") + sku, false);
    m_shooter->SendStartEvent(sku);
}

void ProductionInspector::OnSendFinishEvent(const QString& sku)
{
    LogHub::Log(QStringLiteral("Save event: ") + sku, false);
    m_shooter->SendSaveEvent(sku);
}

void ProductionInspector::OnEventFailed(QString error)
{
    QString message = TranslatorMessage::Tr(QStringLiteral("Can't send event"));
    if (!error.isEmpty())
        message += QLatin1Char('\n') + error;
    VexaMessageBox box(QString(), message, nullptr);
    ExecMessageBox(&box);
}
