#pragma once

#include <QString>
#include <QWidget>
#include <QtTest/QTest>

// Typing into a field as a person or a keyboard-wedge reader does, through
// the application, so that a bar-code scanner watching the field sees
// every key: each key comes the pace after the one before, its press and
// release (with Shift down around a capital) in one go. Nothing else runs
// between the last key and the caller's next line: a click right after it
// lands in the same event pass, as it does on a loaded machine.
namespace screentest {

// One printable character, with Shift held around a capital as a keyboard
// (and a keyboard-wedge reader) sends it.
inline void TypeCharacter(QWidget* field, QChar c)
{
    const char key = c.toLatin1();
    if (c.isUpper()) {
        QTest::keyPress(field, Qt::Key_Shift);
        QTest::keyClick(field, key, Qt::ShiftModifier);
        QTest::keyRelease(field, Qt::Key_Shift);
    } else {
        QTest::keyClick(field, key);
    }
}

inline void TypeKeys(QWidget* field, const QString& text, int paceMs)
{
    for (const QChar c : text) {
        if (paceMs > 0)
            QTest::qWait(paceMs);
        TypeCharacter(field, c);
    }
}

} // namespace screentest
