#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

class Gs1BarCodeParser;
class QKeyEvent;

// Tells a keyboard-wedge bar-code reader's input from typing on one watched
// widget. Every key press and release of the widget is held back: a burst
// of keys following each other within the key gap whose text reaches the
// minimum code length is a scan, parsed as a GS1 element string on the
// parser's worker and announced once with BarCodeScanned; of its keys only
// the closing Escape, Tab, Return or Enter reaches the widget. Everything
// else reaches the widget unchanged and in order, one timer interval after
// the last held key. A code holds printable characters only: an editing
// key (one without text that is no modifier, one with a control
// character, a shortcut) ends the burst at once; the burst reaches the
// widget as typed (announced, once its closing key came) and the key right
// after it. Auto-repeated keys are always typing; one that comes
// while a scan is under way or parsing reaches the widget after that scan's
// closing key. The widget losing the focus, a click anywhere in the
// program, a shortcut, or Return or Enter sent elsewhere while keys are
// held first finishes them (FinishHeldKeys), so that the widget holds what
// was typed before the click is handled. Gaps are measured on the key
// clock (KeyClock.h). GUI thread only.
class BarCodeScanner : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimerIntervalMs = 25;
    static constexpr int kKeyGapMs = 25;
    static constexpr int kMinimumCodeLength = 8;

    explicit BarCodeScanner(QObject* parent);
    // The parser goes first: it stops and joins a running parse.
    ~BarCodeScanner() override;

    // Moves the filter from the watched object to this one (none for null).
    void SetWatchedObject(QObject* object);
    void RemoveWatchedObject();
    void SetTimerInterval(int ms);
    int TimerInterval() const { return m_timerInterval; }

    // Scans whose parse has not been announced yet.
    bool IsParsing() const { return !m_parsing.empty(); }
    // Keys not yet handed to the widget, or scans not yet announced.
    bool HoldsKeys() const;
    // Hands every held key to the widget now, as the end of the input would:
    // typing in order; a scan (also one still parsing) parsed on this
    // thread, announced, then its closing key. Nothing happens while the
    // scanner is itself sending keys.
    void FinishHeldKeys();

signals:
    void BarCodeScanned(const QString& barcode, bool gtinIsCorrect);
    // The burst has reached the minimum code length.
    void BarCodeInputBegin();
    // On the parser's worker: the result of the oldest scan still parsing,
    // with the GTIN it carries (empty for none) and its check-digit test.
    void SignalParseFinished(bool ok, const QString& gtin, bool gtinIsCorrect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnEndTextInputTimeout();
    void OnParsed(bool ok, const QString& gtin, bool gtinIsCorrect);

private:
    using HeldEvents = std::vector<std::unique_ptr<QKeyEvent>>;
    // A finished burst waiting for its parse; new keys meanwhile start a
    // burst of their own.
    struct ParsingScan
    {
        QString text;
        HeldEvents held;
        // Typing that came after the scan's keys, sent after its closing key.
        HeldEvents after;
    };

    struct ParseOutcome
    {
        bool ok = false;
        QString gtin;
        bool gtinIsCorrect = false;
    };
    static ParseOutcome OutcomeOf(const Gs1BarCodeParser& parser, bool ok, const QString& text);
    void Announce(const ParsingScan& scan, const ParseOutcome& outcome);
    // The application-wide watch for clicks is on only while keys are held.
    void UpdateClickWatch();

    void ResetInput();
    qint64 ElapsedSinceLastKeyMs();
    void ReplayHeldEvents();
    void ReplayTerminatorKey(const HeldEvents& held);
    void ReplayAll(const HeldEvents& events);
    void Send(const QKeyEvent& event);
    void PassTypingThrough();
    void PassEditingKeyThrough();

    std::unique_ptr<Gs1BarCodeParser> m_parser;
    // Not owned; a watched object destroyed first is no longer sent to.
    QPointer<QObject> m_watched;
    QTimer m_timer;
    int m_timerInterval = kDefaultTimerIntervalMs;
    int m_keyGapMs = kKeyGapMs;
    int m_minimumCodeLength = kMinimumCodeLength;
    bool m_scanning = false;
    bool m_inputBegun = false;
    bool m_extraInterval = false;
    // The burst's closing key came after a code's length of text.
    bool m_scanClosed = false;
    bool m_replaying = false;
    QString m_text;
    QString m_lastPressText;
    qint64 m_lastKeyTimeNs = 0;
    HeldEvents m_held;
    // Auto-repeated keys during the burst now being scanned.
    HeldEvents m_afterScan;
    std::deque<ParsingScan> m_parsing;
    // Worker results still to come for scans FinishHeldKeys announced.
    int m_resultsToDrop = 0;
    std::unique_ptr<QObject> m_clickWatch;
};
