/*
 * Runs a table of texts through the three control character functions and checks that they agree
 * with each other. A character is either dropped or turned into a space, and the line mode decides
 * whether a line feed may stay.
 */
#include "widgets/validation/ControlCharacters.h"

#include <gtest/gtest.h>

namespace {

using fieldvalidation::CleaningRemovesCharacters;
using fieldvalidation::HoldsControlCharacters;
using fieldvalidation::TextLines;
using fieldvalidation::WithoutControlCharacters;

// What each kind of control character becomes, on one line and in a
// multi-line text; everything printable (letters of any script, GS1's
// parentheses, no-break spaces) stays as it is.
TEST(ControlCharacters, EditingKeysAndStrayBytesGoBlanksBecomeSpaces)
{
    // The removes field is true only where characters vanish. A tab that turns into a space
    // changes the text but removes nothing, so that row says false.
    const struct
    {
        QString text;
        TextLines lines;
        QString cleaned;
        bool removes;
    } cases[] = {
        {QStringLiteral("Replace A1\x01Replace B1"), TextLines::Single, QStringLiteral("Replace A1Replace B1"), true},
        {QStringLiteral("My 3D model\b\bMesh"), TextLines::Single, QStringLiteral("My 3D modelMesh"), true},
        {QStringLiteral("del\x7f esc\x1b gs\x1d c1\u0090"), TextLines::Single, QStringLiteral("del esc gs c1"), true},
        {QStringLiteral("Chair\tblack\nnew\r\u0085"), TextLines::Single, QStringLiteral("Chair black new  "), false},
        {QStringLiteral("line one\n\tline two\x01"), TextLines::Multiple, QStringLiteral("line one\n\tline two"), true},
        {QStringLiteral("line\r\n"), TextLines::Multiple, QStringLiteral("line \n"), false},
        {QStringLiteral("Стул (01)\u00a0№5"), TextLines::Single, QStringLiteral("Стул (01)\u00a0№5"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A text holds control characters exactly when cleaning would change it, so this result
        // needs no column of its own.
        EXPECT_EQ(HoldsControlCharacters(c.text, c.lines), c.cleaned != c.text);
        EXPECT_EQ(CleaningRemovesCharacters(c.text, c.lines), c.removes);
        const QString cleaned = WithoutControlCharacters(c.text, c.lines);
        EXPECT_EQ(cleaned.toStdString(), c.cleaned.toStdString());
        // Cleaning a second time must find nothing left to do.
        EXPECT_FALSE(HoldsControlCharacters(cleaned, c.lines));
    }
}

} // namespace
