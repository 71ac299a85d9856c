/*
 * Types, pastes and sends focus events to a phone number field and checks its text and cursor. The
 * field keeps a leading plus while it is edited, accepts separators for the time being and removes
 * them when editing ends by Return or by loss of focus.
 */
#include "widgets/inputs/PhoneLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The event goes straight to the widget, so no window has to be shown or active.
void SendFocus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

TEST(PhoneLineEdit, AFirstDigitGetsThePlusInFront)
{
    PhoneLineEdit field;
    QTest::keyClick(&field, Qt::Key_7);
    EXPECT_EQ(field.text(), QStringLiteral("+7"));
    // The cursor stands after the typed digit and not after the inserted plus, so the next digit
    // is appended.
    EXPECT_EQ(field.cursorPosition(), 2);
    EXPECT_EQ(field.placeholderText(), QStringLiteral("+"));
}

TEST(PhoneLineEdit, APastedNumberKeepsItsSeparatorsUntilEditingEnds)
{
    PhoneLineEdit field;
    QApplication::clipboard()->setText(QStringLiteral("+1 (555) 123-4567"));
    field.paste();
    EXPECT_EQ(field.text(), QStringLiteral("+1 (555) 123-4567"));
    // Return ends the editing: spaces, brackets and the dash go, the plus and the digits stay.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("+15551234567"));
}

TEST(PhoneLineEdit, RefusesWhatIsNotAPhoneNumber)
{
    PhoneLineEdit field;
    QTest::keyClicks(&field, QStringLiteral("12"));
    ASSERT_EQ(field.text(), QStringLiteral("+12"));

    // A second plus right after the leading one merges into it.
    field.setCursorPosition(1);
    QTest::keyClick(&field, Qt::Key_Plus);
    EXPECT_EQ(field.text(), QStringLiteral("+12"));

    // Moves the cursor to the end without selecting, so the keys below would append and not
    // replace.
    field.end(false);
    for (const char* refused : {"+", "a", "Z", "*", "."})
        QTest::keyClicks(&field, QString::fromLatin1(refused));
    EXPECT_EQ(field.text(), QStringLiteral("+12"));

    field.setText(QStringLiteral("+1234567890123456789"));
    // The plus and 19 digits make 20 characters, the longest text accepted here; one more digit is
    // refused.
    ASSERT_EQ(field.text().size(), 20);
    field.end(false);
    QTest::keyClick(&field, Qt::Key_1);
    EXPECT_EQ(field.text(), QStringLiteral("+1234567890123456789"));
}

TEST(PhoneLineEdit, TheCursorNeverStandsBeforeThePlus)
{
    PhoneLineEdit field;
    QTest::keyClicks(&field, QStringLiteral("44"));
    field.setCursorPosition(0);
    EXPECT_EQ(field.cursorPosition(), 1);
    // Deleting everything puts the plus back.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("+"));
}

TEST(PhoneLineEdit, FocusingAnEmptyFieldLeavesItEmpty)
{
    PhoneLineEdit field;
    SendFocus(&field, QEvent::FocusIn);
    // The plus shown on focus is only a help for typing: left alone, it is removed again on focus
    // loss, so an untouched field reads as empty.
    EXPECT_EQ(field.text(), QStringLiteral("+"));
    EXPECT_EQ(field.cursorPosition(), 1);
    SendFocus(&field, QEvent::FocusOut);
    EXPECT_EQ(field.text(), QString());

    field.setText(QStringLiteral("+7 900"));
    SendFocus(&field, QEvent::FocusIn);
    // setText leaves the cursor at the end, so position 1 is the work of the focus event.
    EXPECT_EQ(field.cursorPosition(), 1);
    SendFocus(&field, QEvent::FocusOut);
    EXPECT_EQ(field.text(), QStringLiteral("+7900"));
}

} // namespace
