/*
 * Shows log lines and progress reports in the registered Qt widgets. The two listeners store each
 * report in mutex-guarded globals and emit a signal; the connected slots run on the thread the
 * instance lives in, read the stored data and repaint. Log lines pass through a queue, one per
 * signal, while progress keeps just the newest percent and label, so several signals may show the
 * same value. An error line also opens a box once it is in the views.
 */
#include "Sources/Utils/GuiLog/LogManager.h"

#include "Sources/Utils/GuiLog/ErrorLineBox.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextEdit>
#include <QThread>
#include <QTime>

#include <atomic>
#include <deque>
#include <mutex>

namespace {

struct QueuedLine
{
    QString timePrefix; // "hh:mm:ss.zzz: "
    QString text;
    bool error = false;
};

// Lock order: widget mutex, then the percent or the text mutex; the view and
// line mutexes are never held with another.
std::mutex g_viewMutex;
std::mutex g_widgetMutex;
std::mutex g_lineMutex;
std::mutex g_percentMutex;
std::mutex g_textMutex;

// Borrowed pointers: nothing here deletes the widgets, so each must be removed before it is
// destroyed.
QList<QTextEdit*> g_views;
QList<QProgressBar*> g_bars;
QList<QLabel*> g_labels;
std::deque<QueuedLine> g_lines;
int g_percent = 0;
QString g_text;

// Cleared when the instance is destroyed at exit, so that a late report does
// not reach it.
std::atomic<LogManager*> g_instance{nullptr};

} // namespace

LogManager* LogManager::Instance()
{
    static LogManager instance;
    return &instance;
}

LogManager::LogManager()
{
    // The first call to Instance may come from a worker. The slots touch widgets, so the object
    // moves to the application's thread, where signals from other threads are then queued.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        if (QThread::currentThread() != application->thread())
            moveToThread(application->thread());
    }
    connect(this, &LogManager::TextValueChanged, this, &LogManager::UpdateText);
    connect(this, &LogManager::ProgressValueChanged, this, &LogManager::UpdateProgress);
    // Set before the listeners are registered, so that the first report already finds the
    // instance.
    g_instance = this;
    LogHub::AddLogListener(&LogManager::OnLogLine);
    LogHub::AddProgressListener(&LogManager::OnProgress);
}

LogManager::~LogManager()
{
    g_instance = nullptr;
}

void LogManager::OnLogLine(const QString& text, bool error)
{
    {
        // The line is queued before the signal goes out, and the lock is released first: on the
        // instance's own thread the slot runs at once and takes the same mutex.
        std::lock_guard<std::mutex> lock(g_lineMutex);
        g_lines.push_back({QTime::currentTime().toString("hh:mm:ss.zzz") + ": ", text, error});
    }
    if (LogManager* manager = g_instance.load())
        emit manager->TextValueChanged();
}

void LogManager::OnProgress(float fraction, const char* label)
{
    {
        std::lock_guard<std::mutex> lock(g_percentMutex);
        g_percent = ProgressPercent(fraction);
    }
    {
        std::lock_guard<std::mutex> lock(g_textMutex);
        g_text = label ? QString::fromUtf8(label) : QString();
    }
    if (LogManager* manager = g_instance.load())
        emit manager->ProgressValueChanged();
}

void LogManager::UpdateText()
{
    QueuedLine line;
    {
        std::lock_guard<std::mutex> lock(g_lineMutex);
        if (g_lines.empty())
            return;
        line = std::move(g_lines.front());
        g_lines.pop_front();
    }
    {
        std::lock_guard<std::mutex> lock(g_viewMutex);
        const QString shown = line.timePrefix + line.text + "\n";
        for (QTextEdit* view : g_views)
            view->insertPlainText(shown);
        for (QTextEdit* view : g_views) {
            view->update();
            // Draws at once, so the line is visible even if the thread stays busy and does not
            // return to its event loop.
            view->repaint();
            if (QScrollBar* scroll = view->verticalScrollBar())
                scroll->setValue(scroll->maximum());
        }
    }
    // Opened after the view lock is released: the call lasts until the operator closes the box,
    // and log lines handled meanwhile need that mutex.
    if (line.error)
        ShowErrorLineBox(ErrorBoxText(line.text));
}

void LogManager::UpdateProgress()
{
    int percent = 0;
    {
        std::lock_guard<std::mutex> widgets(g_widgetMutex);
        {
            std::lock_guard<std::mutex> lock(g_percentMutex);
            percent = g_percent;
        }
        for (QProgressBar* bar : g_bars) {
            bar->setValue(percent);
            bar->repaint();
        }
        std::lock_guard<std::mutex> lock(g_textMutex);
        const QString text = ProgressLabelText(g_text, percent);
        for (QLabel* label : g_labels) {
            label->setText(text);
            label->repaint();
        }
    }
    // Called with none of the mutexes above held, so an observer may add or remove widgets from
    // inside the call.
    m_observers.Notify(&vutil::IProgressObserver<int>::SetProgress, percent);
}

int LogManager::ProgressPercent(float fraction)
{
    // The result is rounded down: 0.999 gives 99. Both ends are settled before the cast, which is
    // undefined for NaN and for values an int cannot hold.
    const float value = fraction * 100.0f;
    if (!(value > 0.0f)) // also NaN
        return 0;
    if (value >= 100.0f)
        return 100;
    return static_cast<int>(value);
}

QString LogManager::ProgressLabelText(const QString& label, int percent)
{
    // An untranslated "Loading..." at 45 becomes "Loading... 45%" plus two spaces; the dots are
    // cut first so they do not appear twice. An empty label leaves just the two spaces.
    QString translated = TranslatorStatus::Tr(label);
    if (translated.endsWith("..."))
        translated.chop(3);
    QString text;
    if (!translated.isEmpty())
        text = QString("%1... %2%").arg(translated, QString::number(percent));
    AppendSpaces(text, 2);
    return text;
}

void LogManager::AddLogView(QTextEdit* view)
{
    if (!view)
        return;
    std::lock_guard<std::mutex> lock(g_viewMutex);
    g_views.append(view);
}

void LogManager::RemoveLogView(QTextEdit* view)
{
    if (!view)
        return;
    std::lock_guard<std::mutex> lock(g_viewMutex);
    g_views.removeAll(view);
}

void LogManager::AddProgressWidgets(QProgressBar* bar, QLabel* label)
{
    std::lock_guard<std::mutex> lock(g_widgetMutex);
    if (bar)
        g_bars.append(bar);
    if (label)
        g_labels.append(label);
}

void LogManager::RemoveProgressWidgets(QProgressBar* bar, QLabel* label)
{
    std::lock_guard<std::mutex> lock(g_widgetMutex);
    if (bar)
        g_bars.removeAll(bar);
    if (label)
        g_labels.removeAll(label);
}

void LogManager::AddProgressObserver(const std::shared_ptr<vutil::IProgressObserver<int>>& observer)
{
    m_observers.Add(observer);
}

void LogManager::RemoveProgressObserver(const std::shared_ptr<vutil::IProgressObserver<int>>& observer)
{
    m_observers.Remove(observer);
}

QString LogManager::ErrorBoxText(const QString& line)
{
    // The box's title says it is an error: it shows the message alone,
    // translated, without the level word that LogTranslatedError puts in
    // front (in the language of its first call, or still in English). The
    // time is the log's.
    QString text = TranslatorError::Tr(line);
    // "ERROR: Disk full" becomes "Disk full". The break removes one prefix at most, so a message
    // that itself begins with the level word keeps it.
    for (const QString& level : {TranslatorError::Tr(QStringLiteral("ERROR")), QStringLiteral("ERROR")}) {
        const QString prefix = level + QStringLiteral(": ");
        if (text.startsWith(prefix)) {
            text.remove(0, prefix.size());
            break;
        }
    }
    return text;
}

void AppendSpaces(QString& text, int count)
{
    // A zero or negative count leaves the text as it is.
    if (count > 0)
        text += QString(count, QLatin1Char(' '));
}
