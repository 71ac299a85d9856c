#pragma once

#include "tests/screens/support/KeyboardTyping.h"
#include "tests/support/WaitUntil.h"
#include "widgets/barcode/BarCodeScanner.h"
#include "widgets/barcode/KeyClock.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <QtTest/QTest>

// Keys typed into a bar-code-watched field at an exact pace: the scanner's
// key clock moves by the pace before each key and by nothing else, so
// what the scanner sees does not hang on the machine's speed. No event
// loop turns between keys at a reader's pace, so its timer cannot end a
// burst early; at a person's pace (above the scanner's gap) the held keys
// are handed over before the next key comes, as they would be in that
// time. Installs its clock for its own lifetime. GUI thread.
namespace barcodetest {

class PacedKeyboard
{
public:
    explicit PacedKeyboard(int paceMs)
        : m_paceNs(qint64(paceMs) * 1000000)
        , m_nowNs(barcode::KeyTimeNs())
    {
        barcode::InstallKeyClock([this] { return m_nowNs; });
    }
    ~PacedKeyboard() { barcode::InstallKeyClock({}); }
    PacedKeyboard(const PacedKeyboard&) = delete;
    PacedKeyboard& operator=(const PacedKeyboard&) = delete;

    // Printable text, with Shift held around each capital as a keyboard
    // (and a keyboard-wedge reader) sends it.
    void Type(QWidget* field, const QString& text)
    {
        for (const QChar c : text) {
            NextKey(field);
            screentest::TypeCharacter(field, c);
        }
    }
    // An editing key or a shortcut (Ctrl held around it for a Ctrl
    // modifier), count times.
    void Press(QWidget* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            NextKey(field);
            if (modifiers & Qt::ControlModifier)
                QTest::keyPress(field, Qt::Key_Control);
            QTest::keyClick(field, key, modifiers);
            if (modifiers & Qt::ControlModifier)
                QTest::keyRelease(field, Qt::Key_Control);
        }
    }
    // Whatever the field's scanner still holds has reached the field.
    static bool Settle(QWidget* field)
    {
        const BarCodeScanner* scanner = field->findChild<BarCodeScanner*>();
        return !scanner || velmoratest::WaitUntil([scanner] { return !scanner->HoldsKeys(); });
    }

private:
    void NextKey(QWidget* field)
    {
        if (m_paceNs > qint64(BarCodeScanner::kKeyGapMs) * 1000000)
            Settle(field);
        m_nowNs += m_paceNs;
    }

    qint64 m_paceNs;
    qint64 m_nowNs;
};

// A user retitling with editing keys: a title typed and taken back with
// eleven BackSpaces, another typed, selected with Ctrl+A and typed over.
// The field then shows kRetitled.
inline const QString kRetitled = QStringLiteral("Replace B1");
inline void Retitle(PacedKeyboard& keys, QWidget* field)
{
    keys.Type(field, QStringLiteral("My 3D model"));
    keys.Press(field, Qt::Key_Backspace, Qt::NoModifier, 11);
    keys.Type(field, QStringLiteral("Replace A1"));
    keys.Press(field, Qt::Key_A, Qt::ControlModifier);
    keys.Type(field, kRetitled);
}

// The same in a form's emptied title field, made the focus of its active
// window, at the pace given: what the field then shows, or a null text
// when the scanner still held keys.
inline QString RetitleFormAt(int paceMs, QLineEdit* title)
{
    QApplication::setActiveWindow(title->window());
    title->clear();
    title->setFocus();
    PacedKeyboard keys(paceMs);
    Retitle(keys, title);
    return PacedKeyboard::Settle(title) ? title->text() : QString();
}

} // namespace barcodetest
