#include "widgets/inputs/PhoneLineEdit.h"

#include <QRegExp>
#include <QRegExpValidator>

namespace {
const QString kPlus = QStringLiteral("+");
}

PhoneLineEdit::PhoneLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setMaxLength(20);
    setPlaceholderText(kPlus);
    setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[\\+]*[0-9\\s\\-\\(\\)]*"), Qt::CaseSensitive, QRegExp::RegExp), this));
    connect(this, &QLineEdit::cursorPositionChanged, this, &PhoneLineEdit::OnCursorPositionChanged);
    connect(this, &QLineEdit::textEdited, this, &PhoneLineEdit::OnTextEdited);
    connect(this, &QLineEdit::editingFinished, this, &PhoneLineEdit::OnEditingFinished);
}

void PhoneLineEdit::OnCursorPositionChanged(int, int newPosition)
{
    // Never in front of the "+".
    if (newPosition == 0 && !hasSelectedText())
        setCursorPosition(1);
}

void PhoneLineEdit::OnTextEdited(const QString& text)
{
    if (text.isEmpty()) {
        insert(kPlus);
        return;
    }
    const int cursor = qMax(1, cursorPosition());
    const int target = text.size() == 1 ? cursor + 1 : cursor;
    QString normalised = text;
    normalised.remove(kPlus);
    normalised.prepend(kPlus);
    if (normalised != text) {
        setText(normalised);
        setCursorPosition(qMin(normalised.size() + 1, target));
    }
}

void PhoneLineEdit::OnEditingFinished()
{
    QString digits = text();
    digits.remove(QRegExp(QStringLiteral("[\\s\\-\\(\\)]")));
    if (digits == kPlus)
        digits.clear();
    setText(digits);
}

void PhoneLineEdit::focusInEvent(QFocusEvent* event)
{
    if (text().isEmpty())
        insert(kPlus);
    if (text().startsWith(kPlus))
        setCursorPosition(1);
    QLineEdit::focusInEvent(event);
}

void PhoneLineEdit::focusOutEvent(QFocusEvent* event)
{
    if (text() == kPlus)
        clear();
    QLineEdit::focusOutEvent(event);
}
