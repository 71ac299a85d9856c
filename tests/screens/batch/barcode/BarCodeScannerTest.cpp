/*
 * Checks barcode recognition on keyboard input: the check digit arithmetic first, then the scanner
 * acting as an event filter on line edits. Keys sent in quick succession are held back, and once
 * the event loop has run they come out either as one scanned code or as ordinary typing in the
 * field. The tests therefore look at the state twice, right after the keys and again after
 * waiting.
 */
#include "screens/batch/barcode/BarCodeScanner.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TEST(BarCodeScanner, ChecksTheGs1CheckDigit)
{
    // For 4006381333931 the digits before the last are weighted 3, 1, 3 and so on from the right
    // and add up to 89, so 1 is needed to reach 90 and a final 2 fails. Letters, a lone digit and
    // empty text are invalid too.
    const struct
    {
        const char* code;
        bool valid;
    } cases[] = {{"4006381333931", true},  {"4006381333932", false}, {"12345670", true},
                 {"12345678", false},      {"09501101530003", true}, {"1234567A", false},
                 {"A2345670", false},      {"0", false},             {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(BarCodeScanner::CheckDigitValid(QString::fromLatin1(c.code)), c.valid) << c.code;
    EXPECT_EQ(BarCodeScanner::DecodeCode(QStringLiteral("  4006381333931 ")), QStringLiteral("4006381333931"));
}

// Keys sent straight after one another: well within the burst gap.
void Burst(QWidget* widget, const QString& text, Qt::Key closing = Qt::Key_unknown)
{
    // Qt's key codes for letters equal the upper case characters, so 'a' is sent as Key_A; without
    // Shift, QTest still delivers it as a lower case 'a'.
    for (const QChar c : text)
        QTest::keyClick(widget, static_cast<Qt::Key>(c.toUpper().unicode()), Qt::NoModifier);
    if (closing != Qt::Key_unknown)
        QTest::keyClick(widget, closing);
}

TEST(BarCodeScanner, ALongBurstIsOneCodeAndItsClosingKey)
{
    QLineEdit field;
    BarCodeScanner scanner(&field);
    QSignalSpy begin(&scanner, &BarCodeScanner::BarCodeInputBegin);
    QSignalSpy scanned(&scanner, &BarCodeScanner::BarCodeScanned);
    int escapes = 0;
    struct EscapeCounter : QObject
    {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &escapes;
    // Installed before the scanner's filter, so it sees only what the scanner lets through. It
    // returns false and thus never swallows a key itself.
    field.installEventFilter(&counter);
    scanner.SetWatchedObject(&field); // the filter installed last runs first

    Burst(&field, QStringLiteral("4006381333931"), Qt::Key_Escape);
    EXPECT_EQ(begin.count(), 1);
    // The beginning is announced while the keys are still coming in, but the code itself only
    // after the event loop has run, hence the retrying comparison.
    EXPECT_EQ(scanned.count(), 0);
    QTRY_COMPARE(scanned.count(), 1);
    EXPECT_EQ(scanned.at(0).at(0).toString(), QStringLiteral("4006381333931"));
    EXPECT_TRUE(scanned.at(0).at(1).toBool());
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(field.text(), QString()); // the code's keys never reach the field
}

TEST(BarCodeScanner, AShortBurstReachesTheFieldInOrder)
{
    QLineEdit field;
    BarCodeScanner scanner(&field);
    scanner.SetWatchedObject(&field);
    QSignalSpy scanned(&scanner, &BarCodeScanner::BarCodeScanned);
    Burst(&field, QStringLiteral("abc12"));
    // Five keys are too few for a code, yet they are held back at first and released only later,
    // in their original order.
    EXPECT_EQ(field.text(), QString());
    QTRY_COMPARE(field.text(), QStringLiteral("abc12"));
    EXPECT_EQ(scanned.count(), 0);
}

TEST(BarCodeScanner, WatchesOneObjectAtATime)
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
    QTRY_COMPARE(second.text(), QStringLiteral("2"));
    scanner.SetWatchedObject(nullptr);
    // With nothing watched the key arrives at once, so "23" is there without waiting.
    QTest::keyClick(&second, Qt::Key_3);
    EXPECT_EQ(second.text(), QStringLiteral("23"));
}

} // namespace
