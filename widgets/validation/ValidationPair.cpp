#include "widgets/validation/ValidationPair.h"

#include "widgets/style/InvalidMark.h"

#include <QLineEdit>

namespace fieldvalidation {

ValidationPair::ValidationPair(QLineEdit* first, QLineEdit* second, FieldMask type)
    : m_first(first)
    , m_second(second)
    , m_type(type)
{
}

bool ValidationPair::operator==(const ValidationPair& other) const
{
    return m_first == other.m_first && m_second == other.m_second && m_type == other.m_type;
}

bool ValidationPair::IsValid() const
{
    if (!m_first || !m_second)
        return false;
    const QString first = m_first->text();
    return !first.isEmpty() && !m_second->text().isEmpty() && first == m_second->text();
}

bool ValidationPair::Check()
{
    if (!m_connected) {
        m_connected = true;
        if (m_first)
            connect(m_first, &QLineEdit::textEdited, this, &ValidationPair::OnEdited);
        if (m_second)
            connect(m_second, &QLineEdit::textEdited, this, &ValidationPair::OnEdited);
    }
    const bool valid = IsValid();
    if (!valid)
        MarkInvalid(m_second);
    return valid;
}

void ValidationPair::OnEdited()
{
    if (IsValid())
        ClearInvalidMark(m_second);
    else
        MarkInvalid(m_second);
}

} // namespace fieldvalidation
