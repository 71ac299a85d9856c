#include "widgets/validation/ValidationUnit.h"

#include "widgets/style/InvalidMark.h"
#include "widgets/validation/FieldRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace fieldvalidation {

ValidationUnit::ValidationUnit(QWidget* input, QWidget* mark, FieldMask mask, bool required)
    : m_input(input)
    , m_mark(mark)
    , m_mask(mask)
    , m_required(required)
{
    ConnectInput();
}

void ValidationUnit::ConnectInput()
{
    if (m_connected || !m_input)
        return;
    m_connected = true;
    QWidget* input = m_input;
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        connect(line, &QLineEdit::textChanged, this, &ValidationUnit::OnInputChanged);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(input)) {
        connect(plain, &QPlainTextEdit::textChanged, this, &ValidationUnit::OnInputChanged);
    } else if (auto* rich = qobject_cast<QTextEdit*>(input)) {
        connect(rich, &QTextEdit::textChanged, this, &ValidationUnit::OnInputChanged);
    } else if (auto* combo = qobject_cast<QComboBox*>(input)) {
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ValidationUnit::OnInputChanged);
        connect(combo, &QComboBox::currentTextChanged, this, &ValidationUnit::OnInputChanged);
    } else {
        m_connected = false;
    }
}

void ValidationUnit::OnInputChanged()
{
    CheckAndMark();
}

bool ValidationUnit::CheckAndMark()
{
    ConnectInput();
    bool valid = true;
    for (const FieldMask type : TypesInCheckOrder(m_mask)) {
        if (!CheckField(m_input, type, m_required)) {
            m_failingType = type;
            valid = false;
        }
    }
    if (valid)
        ClearInvalidMark(m_mark);
    else
        MarkInvalid(m_mark);
    return valid;
}

} // namespace fieldvalidation
