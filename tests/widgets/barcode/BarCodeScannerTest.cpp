#include "widgets/barcode/BarCodeScanner.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WaitUntil.h"
#include "tests/widgets/barcode/PacedKeyboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using velmoratest::WaitUntil;

// A line edit that notes each key event reaching it, with the time.
class RecordingLineEdit : public QLineEdit
{
public:
    struct Arrival
    {
        QEvent::Type type;
        int key;
        qint64 atMs;
    };
    std::vector<Arrival> arrivals;
    QElapsedTimer clock;

    RecordingLineEdit() { clock.start(); }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            arrivals.push_back({e->type(), static_cast<QKeyEvent*>(e)->key(), clock.elapsed()});
        return QLineEdit::event(e);
    }
};

int KeyOf(QChar c)
{
    if (c == QLatin1Char('\r'))
        return Qt::Key_Return;
    if (c == QLatin1Char('\b'))
        return Qt::Key_Backspace;
    if (c.unicode() == 29)
        return Qt::Key_unknown;
    return c.toUpper().unicode();
}

void Send(QObject* target, QEvent::Type type, QChar c, bool autoRepeat = false)
{
    QKeyEvent event(type, KeyOf(c), Qt::NoModifier, QString(c), autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}

// Every key pressed and released straight after the one before, as a
// reader types: no event loop turns in between, so no timer can end it.
void Burst(QObject* target, const QString& text)
{
    for (const QChar c : text) {
        Send(target, QEvent::KeyPress, c);
        Send(target, QEvent::KeyRelease, c);
    }
}

class Scanner : public ::testing::Test
{
protected:
    void SetUp() override { m_scanner.SetWatchedObject(&m_field); }

    RecordingLineEdit m_field;
    BarCodeScanner m_scanner{nullptr};
    QSignalSpy m_scanned{&m_scanner, &BarCodeScanner::BarCodeScanned};
    QSignalSpy m_begun{&m_scanner, &BarCodeScanner::BarCodeInputBegin};
};

TEST_F(Scanner, TypingArrivesInOrderOneIntervalLate)
{
    struct Sent
    {
        QEvent::Type type;
        int key;
        qint64 atMs;
    };
    std::vector<Sent> sent;
    for (const QChar c : QStringLiteral("abc")) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            sent.push_back({type, KeyOf(c), m_field.clock.elapsed()});
            Send(&m_field, type, c);
            QTest::qWait(30);
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return m_field.arrivals.size() == sent.size(); }));
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(m_field.arrivals[i].type, sent[i].type) << i;
        EXPECT_EQ(m_field.arrivals[i].key, sent[i].key) << i;
        EXPECT_GE(m_field.arrivals[i].atMs - sent[i].atMs, BarCodeScanner::kDefaultTimerIntervalMs) << i;
    }
    EXPECT_EQ(m_field.text(), QStringLiteral("abc"));
    EXPECT_EQ(m_scanned.count(), 0);
}

TEST_F(Scanner, AShortFastBurstIsResentInOrder)
{
    Burst(&m_field, QStringLiteral("abcdefg"));
    EXPECT_TRUE(m_field.arrivals.empty()); // held back until the input stops
    ASSERT_TRUE(WaitUntil([&] { return m_field.arrivals.size() == 14; }));
    const QString typed = QStringLiteral("ABCDEFG");
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(m_field.arrivals[i].type, i % 2 ? QEvent::KeyRelease : QEvent::KeyPress) << i;
        EXPECT_EQ(m_field.arrivals[i].key, typed.at(i / 2).unicode()) << i;
    }
    EXPECT_EQ(m_field.text(), QStringLiteral("abcdefg"));
    EXPECT_EQ(m_scanned.count(), 0);
    EXPECT_EQ(m_begun.count(), 0);
}

TEST_F(Scanner, ScansAreAnnouncedOnceAndOnlyTheirClosingKeyPasses)
{
    const struct
    {
        QString burst;
        QString barcode;
        bool gtinIsCorrect;
    } cases[] = {
        {QStringLiteral("0109506000134352\r"), QStringLiteral("9506000134352"), true},
        // No AI: the parse fails although the check digit is right.
        {QStringLiteral("5901234123457\r"), QStringLiteral("5901234123457"), false},
        {QStringLiteral("        \r"), QString(), false},
        // Without a closing key nothing is re-sent.
        {QStringLiteral("10ABC123"), QStringLiteral("10ABC123"), false},
    };
    for (const auto& c : cases) {
        m_scanned.clear();
        m_begun.clear();
        m_field.arrivals.clear();
        Burst(&m_field, c.burst);
        EXPECT_EQ(m_begun.count(), 1);
        ASSERT_TRUE(WaitUntil([&] { return m_scanned.count() == 1; })) << c.burst.toStdString();
        EXPECT_EQ(m_scanned.at(0).at(0).toString(), c.barcode);
        EXPECT_EQ(m_scanned.at(0).at(1).toBool(), c.gtinIsCorrect);
        EXPECT_FALSE(m_scanner.IsParsing());
        QTest::qWait(3 * BarCodeScanner::kDefaultTimerIntervalMs);
        EXPECT_EQ(m_scanned.count(), 1);
        if (c.burst.endsWith(QLatin1Char('\r'))) {
            ASSERT_EQ(m_field.arrivals.size(), 2u);
            EXPECT_EQ(m_field.arrivals[0].type, QEvent::KeyPress);
            EXPECT_EQ(m_field.arrivals[0].key, int(Qt::Key_Return));
            EXPECT_EQ(m_field.arrivals[1].type, QEvent::KeyRelease);
            EXPECT_EQ(m_field.arrivals[1].key, int(Qt::Key_Return));
        } else {
            EXPECT_TRUE(m_field.arrivals.empty());
        }
        EXPECT_EQ(m_field.text(), QString()); // the code reaches the field only through the signal
    }
}

// A held Backspace repeats as fast as a reader types, with "\b" as text.
TEST_F(Scanner, AnAutoRepeatedBackspaceDeletes)
{
    m_field.setText(QStringLiteral("abcdefghijkl"));
    const QChar backspace(QLatin1Char('\b'));
    Send(&m_field, QEvent::KeyPress, backspace);
    for (int i = 0; i < 9; ++i) {
        Send(&m_field, QEvent::KeyRelease, backspace, true);
        Send(&m_field, QEvent::KeyPress, backspace, true);
    }
    Send(&m_field, QEvent::KeyRelease, backspace);
    EXPECT_EQ(m_field.text(), QStringLiteral("ab")); // the first press went ahead of its repeats
    ASSERT_TRUE(WaitUntil([&] { return m_field.arrivals.size() == 20; }));
    QTest::qWait(3 * BarCodeScanner::kDefaultTimerIntervalMs);
    EXPECT_EQ(m_scanned.count(), 0);
    EXPECT_EQ(m_field.text(), QStringLiteral("ab"));
}

// A key held down while a reader types its code repeats into the field
// after the scan's closing key, never before it.
TEST_F(Scanner, AnAutoRepeatedKeyDuringAScanFollowsTheScansReturn)
{
    m_field.setText(QStringLiteral("abc"));
    Burst(&m_field, QStringLiteral("0109506000134352"));
    const QChar backspace(QLatin1Char('\b'));
    Send(&m_field, QEvent::KeyPress, backspace, true);
    Send(&m_field, QEvent::KeyRelease, backspace, true);
    Burst(&m_field, QStringLiteral("\r"));
    ASSERT_TRUE(WaitUntil([&] { return m_field.arrivals.size() == 4; }));
    QTest::qWait(3 * BarCodeScanner::kDefaultTimerIntervalMs);
    ASSERT_EQ(m_field.arrivals.size(), 4u);
    EXPECT_EQ(m_field.arrivals[0].key, int(Qt::Key_Return));
    EXPECT_EQ(m_field.arrivals[1].key, int(Qt::Key_Return));
    EXPECT_EQ(m_field.arrivals[2].key, int(Qt::Key_Backspace));
    EXPECT_EQ(m_field.arrivals[3].key, int(Qt::Key_Backspace));
    EXPECT_EQ(m_scanned.count(), 1);
}

// A click handled before the end of the input (a loaded machine) first
// gets every held key into the field: typing in order, a scan being typed
// announced with its closing key after it, a scan whose parse is under way
// announced once, though its worker answers later.
TEST_F(Scanner, FinishingHandsOverTypingAndAnnouncesScansAtOnce)
{
    Burst(&m_field, QStringLiteral("abc"));
    ASSERT_TRUE(m_scanner.HoldsKeys());
    m_scanner.FinishHeldKeys();
    EXPECT_EQ(m_field.text(), QStringLiteral("abc"));
    EXPECT_FALSE(m_scanner.HoldsKeys());

    m_field.arrivals.clear();
    Burst(&m_field, QStringLiteral("0109506000134352\r"));
    m_scanner.FinishHeldKeys();
    ASSERT_EQ(m_scanned.count(), 1);
    EXPECT_EQ(m_scanned.at(0).at(0).toString(), QStringLiteral("9506000134352"));
    EXPECT_TRUE(m_scanned.at(0).at(1).toBool());
    ASSERT_EQ(m_field.arrivals.size(), 2u);
    EXPECT_EQ(m_field.arrivals[0].key, int(Qt::Key_Return));
    EXPECT_FALSE(m_scanner.HoldsKeys());

    // Many elements, so that the parse is still running.
    QString code;
    for (int i = 0; i < 1500; ++i)
        code += QStringLiteral("10LOT%1").arg(i) + QChar(29);
    Burst(&m_field, code);
    QElapsedTimer ceiling;
    ceiling.start();
    while (!m_scanner.IsParsing() && ceiling.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(m_scanner.IsParsing());
    m_scanner.FinishHeldKeys();
    ASSERT_EQ(m_scanned.count(), 2);
    EXPECT_EQ(m_scanned.at(1).at(0).toString(), code.trimmed());
    EXPECT_FALSE(m_scanner.IsParsing());
    QTest::qWait(3 * BarCodeScanner::kDefaultTimerIntervalMs);
    EXPECT_EQ(m_scanned.count(), 2) << "the worker's answer is not a second scan";

    // What comes after is scanned as before.
    Burst(&m_field, QStringLiteral("0109506000134352\r"));
    ASSERT_TRUE(WaitUntil([&] { return m_scanned.count() == 3; }));
    EXPECT_FALSE(m_scanner.HoldsKeys());
}

// What finishes the held keys, in the real event flow: a click on a
// button (on anything), the field losing its focus, Return sent to another
// widget; other events there leave the keys held.
TEST(BarCodeScannerFinish, AClickTheFocusLeavingAndReturnElsewhereFinishTheHeldKeys)
{
    enum class Cause { Click, FocusOut, ReturnElsewhere, KeyElsewhere };
    for (const Cause cause : {Cause::Click, Cause::FocusOut, Cause::ReturnElsewhere, Cause::KeyElsewhere}) {
        SCOPED_TRACE(static_cast<int>(cause));
        QWidget window;
        auto* field = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("Save"), &window);
        BarCodeScanner scanner(field);
        scanner.SetWatchedObject(field);
        window.show();
        QString seenAtClick;
        QObject::connect(button, &QPushButton::clicked, [&] { seenAtClick = field->text(); });
        field->setFocus();
        Burst(field, QStringLiteral("abc"));
        ASSERT_EQ(field->text(), QString());
        switch (cause) {
        case Cause::Click:
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(seenAtClick, QStringLiteral("abc"));
            break;
        case Cause::FocusOut: {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(field, &out);
            break;
        }
        case Cause::ReturnElsewhere:
            QTest::keyClick(button, Qt::Key_Return);
            break;
        case Cause::KeyElsewhere:
            QTest::keyClick(button, Qt::Key_X);
            break;
        }
        if (cause == Cause::KeyElsewhere) {
            EXPECT_EQ(field->text(), QString());
            EXPECT_TRUE(scanner.HoldsKeys());
        } else {
            EXPECT_EQ(field->text(), QStringLiteral("abc")) << "before anything else is handled";
        }
        ASSERT_TRUE(WaitUntil([&] { return field->text() == QStringLiteral("abc"); }));
        EXPECT_FALSE(scanner.HoldsKeys());
        if (cause != Cause::KeyElsewhere) {
            // Nothing was left to replay later.
            QTest::qWait(3 * BarCodeScanner::kDefaultTimerIntervalMs);
            EXPECT_EQ(field->text(), QStringLiteral("abc"));
        }
    }
}

TEST(BarCodeScannerWatch, WatchesOneObjectAtATime)
{
    QLineEdit first;
    QLineEdit second;
    BarCodeScanner scanner(nullptr);
    scanner.SetWatchedObject(&first);
    scanner.SetWatchedObject(&second);
    QTest::keyClick(&first, Qt::Key_1);
    EXPECT_EQ(first.text(), QStringLiteral("1")); // no longer held back
    QTest::keyClick(&second, Qt::Key_2);
    EXPECT_EQ(second.text(), QString());
    ASSERT_TRUE(WaitUntil([&] { return second.text() == QStringLiteral("2"); }));
    scanner.RemoveWatchedObject();
    QTest::keyClick(&second, Qt::Key_3);
    EXPECT_EQ(second.text(), QStringLiteral("23"));
}

TEST(BarCodeScannerLifetime, DestroyedMidParseJoinsItsWorker)
{
    RecordingLineEdit field;
    auto scanner = std::make_unique<BarCodeScanner>(nullptr);
    scanner->SetWatchedObject(&field);
    QSignalSpy scanned(scanner.get(), &BarCodeScanner::BarCodeScanned);
    // Many elements, so that the parse is likely still running.
    QString code;
    for (int i = 0; i < 1500; ++i)
        code += QStringLiteral("10LOT%1").arg(i) + QChar(29);
    Burst(&field, code);
    QElapsedTimer ceiling;
    ceiling.start();
    while (!scanner->IsParsing() && ceiling.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(scanner->IsParsing());
    scanner.reset();
    // The finished parse's queued answer went with the scanner.
    QTest::qWait(3 * BarCodeScanner::kDefaultTimerIntervalMs);
    EXPECT_EQ(scanned.count(), 0);
    EXPECT_TRUE(field.arrivals.empty());
}

} // namespace

namespace {

using barcodetest::PacedKeyboard;

bool HoldsControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// What a person does with editing keys in a watched field, at a reader's
// pace and at a person's: the keys edit the text as they do in any field,
// and a code a reader sends is still one scan.
TEST(BarCodeScannerEditingKeys, EditingKeysEditTheTextAtEveryPaceAndAScanStaysOne)
{
    enum class Script { SelectAllAndRetype, BackspaceAndRetype, MoveAndDelete, ScanWithReturn, ScanThenBackspace };
    struct Case
    {
        Script script;
        int paceMs;
        QString shown;
        int scans;
    };
    const QString gtin = QStringLiteral("9506000134352");
    const QString code = QStringLiteral("0109506000134352");
    std::vector<Case> cases;
    for (const int pace : {0, 8, 24, 150}) {
        const bool reader = pace <= BarCodeScanner::kKeyGapMs;
        cases.push_back({Script::SelectAllAndRetype, pace, QStringLiteral("Replace B1"), -1});
        cases.push_back({Script::BackspaceAndRetype, pace, QStringLiteral("Mesh A1"), -1});
        cases.push_back({Script::MoveAndDelete, pace, QStringLiteral("bcdefghiZj"), -1});
        cases.push_back({Script::ScanWithReturn, pace, reader ? gtin : code, reader ? 1 : 0});
        cases.push_back({Script::ScanThenBackspace, pace, (reader ? gtin : code).chopped(1), reader ? 1 : 0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "script " << static_cast<int>(c.script) << " at " << c.paceMs << " ms");
        QLineEdit field;
        auto* scanner = new BarCodeScanner(&field);
        scanner->SetWatchedObject(&field);
        QObject::connect(scanner, &BarCodeScanner::BarCodeScanned, &field,
                         [&field](const QString& barcode) { field.insert(barcode); });
        QSignalSpy scanned(scanner, &BarCodeScanner::BarCodeScanned);
        PacedKeyboard keys(c.paceMs);
        switch (c.script) {
        case Script::SelectAllAndRetype:
            keys.Type(&field, QStringLiteral("Replace A1"));
            keys.Press(&field, Qt::Key_A, Qt::ControlModifier);
            keys.Type(&field, QStringLiteral("Replace B1"));
            break;
        case Script::BackspaceAndRetype:
            keys.Type(&field, QStringLiteral("My 3D model"));
            keys.Press(&field, Qt::Key_Backspace, Qt::NoModifier, 11);
            keys.Type(&field, QStringLiteral("Mesh A1"));
            break;
        case Script::MoveAndDelete:
            keys.Type(&field, QStringLiteral("abcdefghij"));
            keys.Press(&field, Qt::Key_Home);
            keys.Press(&field, Qt::Key_Delete);
            keys.Press(&field, Qt::Key_End);
            keys.Press(&field, Qt::Key_Left);
            keys.Type(&field, QStringLiteral("Z"));
            break;
        case Script::ScanWithReturn:
            keys.Type(&field, code);
            keys.Press(&field, Qt::Key_Return);
            break;
        case Script::ScanThenBackspace:
            keys.Type(&field, code);
            keys.Press(&field, Qt::Key_Return);
            keys.Press(&field, Qt::Key_Backspace);
            break;
        }
        ASSERT_TRUE(PacedKeyboard::Settle(&field));
        EXPECT_EQ(field.text().toStdString(), c.shown.toStdString());
        EXPECT_FALSE(HoldsControlCharacter(field.text()));
        if (c.scans >= 0) {
            EXPECT_EQ(scanned.count(), c.scans);
        }
        for (const auto& arguments : scanned)
            EXPECT_FALSE(HoldsControlCharacter(arguments.at(0).toString()));
    }
}

} // namespace
