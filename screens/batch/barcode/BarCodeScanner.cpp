/*
 * Tells scanner input from typing by the gaps between keys. The event filter swallows key events
 * of the watched object and holds copies of them; when no key has followed for kBurstGapMs,
 * OnBurstEnded decides. A long enough burst is emitted as a code, anything else is sent on to the
 * object in its original order. Typed keys thus arrive late by at least that gap.
 */
#include "screens/batch/barcode/BarCodeScanner.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

bool IsClosingKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Qt lends a delivered event for the length of the call, so what is held must be a copy.
std::unique_ptr<QKeyEvent> CopyOf(const QKeyEvent& event)
{
    return std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(), event.nativeScanCode(),
                                       event.nativeVirtualKey(), event.nativeModifiers(), event.text(),
                                       event.isAutoRepeat(), static_cast<ushort>(event.count()));
}

} // namespace

BarCodeScanner::BarCodeScanner(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kBurstGapMs);
    connect(&m_timer, &QTimer::timeout, this, &BarCodeScanner::OnBurstEnded);
}

BarCodeScanner::~BarCodeScanner()
{
    SetWatchedObject(nullptr);
}

void BarCodeScanner::SetWatchedObject(QObject* watched)
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = watched;
    if (m_watched)
        m_watched->installEventFilter(this);
}

QString BarCodeScanner::DecodeCode(const QString& scannedText)
{
    return scannedText.trimmed();
}

// Example: in 1236 the digits left of the 6 give 3*3 + 2*1 + 1*3 = 14, and 10 - 4 = 6 matches. The
// outer % 10 turns a 10 into 0 when the sum ends in 0.
bool BarCodeScanner::CheckDigitValid(const QString& code)
{
    if (code.size() < 2)
        return false;
    int sum = 0;
    // Weights 3, 1, 3, ... from the digit left of the check digit.
    for (int i = code.size() - 2, weight = 3; i >= 0; --i, weight = 4 - weight) {
        const QChar c = code.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        sum += (c.unicode() - '0') * weight;
    }
    const QChar check = code.back();
    if (check < QLatin1Char('0') || check > QLatin1Char('9'))
        return false;
    return (10 - sum % 10) % 10 == check.unicode() - '0';
}

bool BarCodeScanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_watched || m_resending)
        return QObject::eventFilter(watched, event);

    if (event->type() == QEvent::ShortcutOverride) {
        if (!m_scanning)
            m_collected.clear();
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);

    const auto* key = static_cast<QKeyEvent*>(event);
    // Must be read before the clock restarts and the event joins m_held, or every key would seem
    // to follow another at once.
    const bool withinBurst = m_sinceLastKey.isValid() && m_sinceLastKey.elapsed() < kBurstGapMs && !m_held.empty();
    m_sinceLastKey.start();
    if (withinBurst && !m_scanning) {
        // The burst started with the held keys: their texts belong to the code.
        m_scanning = true;
        m_collected.clear();
        for (const auto& held : m_held)
            if (held->type() == QEvent::KeyPress && !IsClosingKey(held->key()))
                m_collected += held->text();
    }
    m_held.push_back(CopyOf(*key));
    if (m_scanning && key->type() == QEvent::KeyPress && !IsClosingKey(key->key())) {
        m_collected += key->text();
        if (!m_beginSent && m_collected.size() >= kMinCodeLength) {
            m_beginSent = true;
            emit BarCodeInputBegin();
        }
    }
    m_timer.start();
    return true;
}

void BarCodeScanner::Resend(const QKeyEvent& event)
{
    if (!m_watched)
        return;
    auto copy = CopyOf(event);
    // sendEvent runs this filter again before it returns; without the flag the key would be held
    // once more.
    m_resending = true;
    QCoreApplication::sendEvent(m_watched, copy.get());
    m_resending = false;
}

void BarCodeScanner::OnBurstEnded()
{
    // A scan that has begun gets one more gap: slow scanners pause mid-code.
    if (m_scanning && m_beginSent && !m_graceUsed) {
        // Granted once per burst. Since m_scanning stays set, a key arriving in this time still
        // adds to the code despite the longer gap.
        m_graceUsed = true;
        m_timer.start();
        return;
    }
    // Taken out before Reset clears it, and before signals or resent keys can run code that brings
    // in new events.
    std::vector<std::unique_ptr<QKeyEvent>> held = std::move(m_held);
    const bool scanned = m_scanning && m_collected.trimmed().size() >= kMinCodeLength;
    const QString text = m_collected;
    Reset();

    if (!scanned) {
        for (const auto& event : held)
            Resend(*event);
        return;
    }

    const QString code = DecodeCode(text);
    // A failed check digit doesn't hold the code back; the flag leaves the decision to the
    // receiver.
    emit BarCodeScanned(code, CheckDigitValid(code));

    // The key that closed the scan, with its release, confirms the field.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        if ((*it)->type() != QEvent::KeyPress || !IsClosingKey((*it)->key()))
            continue;
        const int closingKey = (*it)->key();
        Resend(**it);
        // base() is the position just after the key press found, so the search covers later events
        // alone.
        for (auto after = it.base(); after != held.end(); ++after)
            if ((*after)->type() == QEvent::KeyRelease && (*after)->key() == closingKey) {
                Resend(**after);
                break;
            }
        break;
    }
}

void BarCodeScanner::Reset()
{
    m_scanning = false;
    m_beginSent = false;
    m_graceUsed = false;
    m_collected.clear();
    m_held.clear();
}
