#include "widgets/barcode/BarCodeScanner.h"

#include "Sources/Utils/Threads/QueuedCall.h"
#include "widgets/barcode/Gs1BarCodeParser.h"
#include "widgets/barcode/KeyClock.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <utility>

namespace {

bool IsClosingKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// GS1's group separator, which readers send between variable-length
// elements (some as Ctrl+]).
constexpr ushort kGroupSeparator = 29;

// A reader sends printable characters, the modifiers that make them and a
// closing key; anything else (BackSpace, Delete, arrows, Home, End, a
// shortcut) is a person editing, whose key is no part of a code.
bool IsEditingKey(const QKeyEvent& event)
{
    if (IsModifierKey(event.key()) || IsClosingKey(event.key()))
        return false;
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).unicode() == kGroupSeparator)
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    if (text.isEmpty())
        return true;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

std::unique_ptr<QKeyEvent> CopyOf(const QKeyEvent& event)
{
    return std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(), event.nativeScanCode(),
                                       event.nativeVirtualKey(), event.nativeModifiers(), event.text(),
                                       event.isAutoRepeat(), static_cast<ushort>(event.count()));
}

qint64 NowNs()
{
    return barcode::KeyTimeNs();
}

// Watches the whole program while the scanner holds keys: a click (on a
// button, on the field itself), a shortcut, or Return or Enter sent to
// another widget is handled only after the held keys reached the field.
class HeldKeysWatch : public QObject
{
public:
    HeldKeysWatch(BarCodeScanner* scanner, QObject* watched)
        : m_scanner(scanner)
        , m_watched(watched)
    {
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (EndsTyping(receiver, *event))
            m_scanner->FinishHeldKeys();
        return false;
    }

private:
    bool EndsTyping(QObject* receiver, const QEvent& event) const
    {
        switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Shortcut:
            return true;
        case QEvent::KeyPress: {
            // The field's own keys are the scanner's to hold.
            const int key = static_cast<const QKeyEvent&>(event).key();
            return receiver != m_watched && (key == Qt::Key_Return || key == Qt::Key_Enter);
        }
        default:
            return false;
        }
    }

    BarCodeScanner* m_scanner;
    QPointer<QObject> m_watched;
};

} // namespace

BarCodeScanner::BarCodeScanner(QObject* parent)
    : QObject(parent)
    , m_parser(std::make_unique<Gs1BarCodeParser>())
{
    qRegisterMetaType<bool>("bool");
    connect(this, &BarCodeScanner::SignalParseFinished, this, &BarCodeScanner::OnParsed, Qt::QueuedConnection);
    connect(&m_timer, &QTimer::timeout, this, &BarCodeScanner::OnEndTextInputTimeout);
    // A precise timer never fires early: typing reaches the widget no
    // sooner than one interval after its last key.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(m_timerInterval);
    m_timer.setSingleShot(true);
    ResetInput();
}

BarCodeScanner::~BarCodeScanner()
{
    m_clickWatch.reset();
    m_parser.reset();
    RemoveWatchedObject();
}

void BarCodeScanner::SetWatchedObject(QObject* object)
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    if (object)
        object->installEventFilter(this);
    m_watched = object;
    // The watch knows the field whose keys are the scanner's own.
    m_clickWatch.reset();
    UpdateClickWatch();
}

void BarCodeScanner::RemoveWatchedObject()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = nullptr;
    m_clickWatch.reset();
}

bool BarCodeScanner::HoldsKeys() const
{
    return !m_held.empty() || !m_afterScan.empty() || !m_parsing.empty();
}

void BarCodeScanner::UpdateClickWatch()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !m_watched || !HoldsKeys()) {
        m_clickWatch.reset();
        return;
    }
    if (m_clickWatch)
        return;
    m_clickWatch = std::make_unique<HeldKeysWatch>(this, m_watched.data());
    application->installEventFilter(m_clickWatch.get());
}

void BarCodeScanner::SetTimerInterval(int ms)
{
    m_timerInterval = ms;
    m_timer.setInterval(ms);
}

qint64 BarCodeScanner::ElapsedSinceLastKeyMs()
{
    const qint64 now = NowNs();
    const qint64 elapsed = (now - m_lastKeyTimeNs) / 1000000;
    m_lastKeyTimeNs = now;
    return elapsed;
}

void BarCodeScanner::ResetInput()
{
    m_lastKeyTimeNs = NowNs();
    m_text.clear();
    m_lastPressText.clear();
    m_inputBegun = false;
    m_extraInterval = false;
    m_scanClosed = false;
}

void BarCodeScanner::PassEditingKeyThrough()
{
    if (m_scanning && !m_scanClosed) {
        // A burst an editing key comes into was typed: its keys reach the
        // widget as typed, the held-down ones among them last.
        m_timer.stop();
        m_scanning = false;
        for (auto& repeated : m_afterScan)
            m_held.push_back(std::move(repeated));
        m_afterScan.clear();
    }
    // Whatever came before the key reaches the widget ahead of it: scans
    // announced, typing replayed.
    if (HoldsKeys())
        FinishHeldKeys();
    ResetInput();
}

void BarCodeScanner::PassTypingThrough()
{
    // A key held down repeats at the keyboard's rate, as fast as a reader
    // types: what came before it reaches the widget first.
    if (m_scanning && m_inputBegun)
        return;
    m_timer.stop();
    m_scanning = false;
    ReplayHeldEvents();
    ResetInput();
}

bool BarCodeScanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_watched || m_replaying)
        return false;
    if (event->type() == QEvent::FocusOut) {
        // The keys typed into the field are its own: they arrive while it
        // still has its selection and cursor (a click elsewhere moves the
        // focus before the click itself is seen).
        if (HoldsKeys())
            FinishHeldKeys();
        return false;
    }
    if (!m_scanning && event->type() == QEvent::ShortcutOverride) {
        ResetInput();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;

    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!key->isAutoRepeat() && IsEditingKey(*key)) {
        PassEditingKeyThrough();
        return false;
    }
    if (key->isAutoRepeat()) {
        // Behind a scan: after its closing key, so the scan keeps its place.
        if (m_scanning && m_inputBegun) {
            m_afterScan.push_back(CopyOf(*key));
            UpdateClickWatch();
            return true;
        }
        if (!m_scanning && !m_parsing.empty()) {
            m_parsing.back().after.push_back(CopyOf(*key));
            UpdateClickWatch();
            return true;
        }
        PassTypingThrough();
        return false;
    }
    const bool press = key->type() == QEvent::KeyPress;
    if (!m_scanning && ElapsedSinceLastKeyMs() <= m_keyGapMs) {
        // The held press just before (this release's own, mostly) starts
        // the code.
        const QString seed = m_lastPressText;
        m_scanning = true;
        ResetInput();
        m_text = seed;
    }
    if (m_scanning) {
        if (press) {
            m_text += key->text();
            // A reader's code is whole once its closing key came.
            if (IsClosingKey(key->key()) && m_text.size() >= m_minimumCodeLength)
                m_scanClosed = true;
        }
        if (!m_inputBegun && m_text.size() >= m_minimumCodeLength) {
            m_extraInterval = true;
            m_timer.stop();
            emit BarCodeInputBegin();
            m_inputBegun = true;
        }
    }
    m_held.push_back(CopyOf(*key));
    if (press)
        m_lastPressText = key->text();
    ElapsedSinceLastKeyMs();
    m_timer.start();
    UpdateClickWatch();
    return true;
}

void BarCodeScanner::OnEndTextInputTimeout()
{
    if (!m_scanning) {
        ReplayHeldEvents();
        ResetInput();
        UpdateClickWatch();
        return;
    }
    if (m_extraInterval) {
        m_extraInterval = false;
        m_timer.start();
        return;
    }
    m_scanning = false;
    if (m_text.size() < m_minimumCodeLength) {
        ReplayHeldEvents();
        ResetInput();
        UpdateClickWatch();
        return;
    }
    ParsingScan scan{m_text.trimmed(), std::move(m_held), std::move(m_afterScan)};
    m_held.clear();
    m_afterScan.clear();
    ResetInput();
    const QString text = scan.text;
    m_parsing.push_back(std::move(scan));
    Gs1BarCodeParser* parser = m_parser.get();
    m_parser->StartParse(text, [this, parser, text](bool ok) {
        // Still on the worker: the element list is the one just made. The
        // answer goes to this object's thread with what the worker made,
        // moved into the call, so the worker keeps no copy of its text.
        ParseOutcome outcome = OutcomeOf(*parser, ok, text);
        vexathread::PostCall(this, [this, outcome = std::move(outcome)] {
            emit SignalParseFinished(outcome.ok, outcome.gtin, outcome.gtinIsCorrect);
        });
    });
}

BarCodeScanner::ParseOutcome BarCodeScanner::OutcomeOf(const Gs1BarCodeParser& parser, bool ok, const QString& text)
{
    ParseOutcome outcome;
    outcome.ok = ok;
    outcome.gtin = ok ? parser.ScannedGtin() : QString();
    outcome.gtinIsCorrect =
        ok && Gs1BarCodeParser::HasValidGtinCheckDigit(outcome.gtin.isEmpty() ? text : outcome.gtin);
    return outcome;
}

void BarCodeScanner::OnParsed(bool ok, const QString& gtin, bool gtinIsCorrect)
{
    if (m_resultsToDrop > 0) {
        // Its scan was announced when a click came.
        --m_resultsToDrop;
        return;
    }
    if (m_parsing.empty())
        return;
    const ParsingScan scan = std::move(m_parsing.front());
    m_parsing.pop_front();
    Announce(scan, ParseOutcome{ok, gtin, gtinIsCorrect});
    UpdateClickWatch();
}

void BarCodeScanner::Announce(const ParsingScan& scan, const ParseOutcome& outcome)
{
    if (outcome.ok)
        emit BarCodeScanned(outcome.gtin.isEmpty() ? scan.text : outcome.gtin, outcome.gtinIsCorrect);
    else
        emit BarCodeScanned(scan.text, false);
    ReplayTerminatorKey(scan.held);
    ReplayAll(scan.after);
}

void BarCodeScanner::FinishHeldKeys()
{
    if (m_replaying)
        return;
    // The scans still parsing came first; each is parsed here, as the
    // worker would, and the worker's later result is dropped.
    while (!m_parsing.empty()) {
        const ParsingScan scan = std::move(m_parsing.front());
        m_parsing.pop_front();
        ++m_resultsToDrop;
        Gs1BarCodeParser parser;
        Announce(scan, OutcomeOf(parser, parser.Parse(scan.text), scan.text));
    }
    m_timer.stop();
    if (m_scanning && m_text.size() >= m_minimumCodeLength) {
        const ParsingScan scan{m_text.trimmed(), std::move(m_held), std::move(m_afterScan)};
        m_held.clear();
        m_afterScan.clear();
        m_scanning = false;
        ResetInput();
        Gs1BarCodeParser parser;
        Announce(scan, OutcomeOf(parser, parser.Parse(scan.text), scan.text));
    } else {
        m_scanning = false;
        ReplayHeldEvents();
        ResetInput();
    }
    UpdateClickWatch();
}

void BarCodeScanner::ReplayAll(const HeldEvents& events)
{
    m_replaying = true;
    for (const auto& event : events)
        Send(*event);
    m_replaying = false;
}

void BarCodeScanner::Send(const QKeyEvent& event)
{
    if (!m_watched)
        return;
    auto copy = CopyOf(event);
    QCoreApplication::sendEvent(m_watched, copy.get());
}

void BarCodeScanner::ReplayHeldEvents()
{
    m_replaying = true;
    // The widget may answer a key by opening a dialog that runs its own
    // event loop: the list is taken first.
    const HeldEvents held = std::move(m_held);
    m_held.clear();
    for (const auto& event : held)
        Send(*event);
    m_replaying = false;
}

void BarCodeScanner::ReplayTerminatorKey(const HeldEvents& held)
{
    auto press = held.rend();
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        if ((*it)->type() == QEvent::KeyPress && IsClosingKey((*it)->key())) {
            press = it;
            break;
        }
    if (press == held.rend())
        return;
    const QKeyEvent* release = nullptr;
    for (auto it = held.rbegin(); it != press; ++it)
        if ((*it)->type() == QEvent::KeyRelease && (*it)->key() == (*press)->key()) {
            release = it->get();
            break;
        }
    m_replaying = true;
    Send(**press);
    if (release)
        Send(*release);
    m_replaying = false;
}
