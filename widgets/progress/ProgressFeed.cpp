/*
 * Brings progress from the log hub to bars, labels and observers. OnHubProgress runs on the
 * reporting thread, stores the report and queues Deliver on the application object; Deliver then
 * takes the latest values and updates everything registered. The first registration of a widget
 * pair or an observer makes the feed start listening.
 */
#include "widgets/progress/ProgressFeed.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Observers/ThreadSafeObserver.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace progressfeed {
namespace {

using Observer = vutil::IProgressObserver<int>;

// Never destroyed: a worker may still report while statics are torn down.
struct Feed
{
    // Guards the two widget lists, while reportMutex guards the three report fields. No function
    // holds both at once, so they need no locking order.
    std::mutex widgetMutex;
    QList<QPointer<QProgressBar>> bars;
    QList<QPointer<QLabel>> labels;

    std::mutex reportMutex;
    int percent = 0;
    QString text;
    // True from the moment a Deliver is queued until it has taken the values.
    bool updateQueued = false;

    vutil::ThreadSafeObserver<Observer> observers;
};

Feed& TheFeed()
{
    static Feed* const feed = new Feed;
    return *feed;
}

// GUI thread: shows the latest report.
void Deliver()
{
    Feed& feed = TheFeed();
    int percent = 0;
    QString text;
    {
        std::lock_guard<std::mutex> lock(feed.reportMutex);
        percent = feed.percent;
        text = feed.text;
        // Cleared under the same lock that reads the values: a report arriving later queues a new
        // Deliver. Cleared after the painting instead, a report made meanwhile could stay unshown.
        feed.updateQueued = false;
    }
    // The lists are copied so that a widget's own reaction may register or
    // remove widgets; the widgets themselves are touched on this thread only.
    QList<QPointer<QProgressBar>> bars;
    QList<QPointer<QLabel>> labels;
    {
        std::lock_guard<std::mutex> lock(feed.widgetMutex);
        bars = feed.bars;
        labels = feed.labels;
    }
    for (const QPointer<QProgressBar>& bar : bars) {
        if (bar) {
            bar->setValue(percent);
            // Paints at once, so the progress is seen even if the GUI thread is slow to return to
            // its event loop.
            bar->repaint();
        }
    }
    const QString label = LabelText(text, percent);
    for (const QPointer<QLabel>& widget : labels) {
        if (widget) {
            widget->setText(label);
            widget->repaint();
        }
    }
    feed.observers.Notify(&Observer::SetProgress, percent);
}

// Any thread, inside LogHub::Progress.
void OnHubProgress(float fraction, const char* text)
{
    Feed& feed = TheFeed();
    QCoreApplication* application = QCoreApplication::instance();
    std::lock_guard<std::mutex> lock(feed.reportMutex);
    feed.percent = PercentOf(fraction);
    // Copied into a QString because the update runs after this call has returned, when the
    // caller's buffer may be gone.
    feed.text = text ? QString::fromUtf8(text) : QString();
    // Reports of 0.25, 0.5 and 0.75 before the GUI thread gets its turn lead to one Deliver, which
    // shows 75. Without an application the values are only stored and the flag stays false, so a
    // later report can still queue.
    if (feed.updateQueued || !application)
        return;
    feed.updateQueued = true;
    QMetaObject::invokeMethod(application, &Deliver, Qt::QueuedConnection);
}

// The hub cannot drop a listener, so the feed listens from its first
// registration to the end of the process.
void ListenOnce()
{
    static std::once_flag once;
    // Both Add functions come through here from any thread; a second listener would handle each
    // report twice.
    std::call_once(once, [] { LogHub::AddProgressListener(&OnHubProgress); });
}

} // namespace

int PercentOf(float fraction)
{
    // Written as a negation so that NaN also gives 0 and never reaches the conversion to int.
    if (!(fraction > 0.0f))
        return 0;
    if (fraction >= 1.0f)
        return 100;
    // Truncation keeps 0.999 at 99, so 100 appears only for a finished fraction.
    return static_cast<int>(std::trunc(fraction * 100.0f));
}

QString LabelText(const QString& text, int percent)
{
    QString translated = TranslatorStatus::Tr(text);
    // The dots are cut because the pattern below adds its own: a translated "Loading..." at 40
    // becomes "Loading... 40%" and the two blanks.
    if (translated.endsWith(QLatin1String("...")))
        translated.chop(3);
    QString label;
    if (!translated.isEmpty())
        label = QStringLiteral("%1... %2%").arg(translated).arg(percent);
    return label + QStringLiteral("  ");
}

void AddProgressObserver(const std::shared_ptr<Observer>& observer)
{
    ListenOnce();
    TheFeed().observers.Add(observer);
}

void RemoveProgressObserver(const std::shared_ptr<Observer>& observer)
{
    TheFeed().observers.Remove(observer);
}

void AddProgressWidgets(QProgressBar* bar, QLabel* label)
{
    ListenOnce();
    Feed& feed = TheFeed();
    std::lock_guard<std::mutex> lock(feed.widgetMutex);
    if (bar)
        feed.bars.append(bar);
    if (label)
        feed.labels.append(label);
}

// Removes every entry of the given widget, so one call undoes repeated registrations.
void RemoveProgressWidgets(QProgressBar* bar, QLabel* label)
{
    Feed& feed = TheFeed();
    std::lock_guard<std::mutex> lock(feed.widgetMutex);
    // Entries whose widget is gone are dropped on the way.
    feed.bars.erase(std::remove_if(feed.bars.begin(), feed.bars.end(),
                                   [bar](const QPointer<QProgressBar>& entry) { return !entry || (bar && entry == bar); }),
                    feed.bars.end());
    feed.labels.erase(std::remove_if(feed.labels.begin(), feed.labels.end(),
                                     [label](const QPointer<QLabel>& entry) {
                                         return !entry || (label && entry == label);
                                     }),
                      feed.labels.end());
}

} // namespace progressfeed
