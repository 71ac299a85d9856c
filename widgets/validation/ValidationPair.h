#pragma once

#include "widgets/validation/FieldTypes.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>

namespace fieldvalidation {

// Two line edits that must hold the same text (an e-mail or a password
// typed twice); type is RepeatEmail or RepeatPassword. The second field
// carries the border. After its first check the pair re-checks on the
// user's edits only, not on text the program sets.
class ValidationPair : public QObject
{
    Q_OBJECT
public:
    ValidationPair(QLineEdit* first, QLineEdit* second, FieldMask type);

    // Valid when both texts are non-empty and equal (case counts); an
    // invalid pair marks the second field, a valid one leaves its border.
    bool Check();
    FieldMask Type() const { return m_type; }
    QLineEdit* First() const { return m_first; }
    QLineEdit* Second() const { return m_second; }

    bool operator==(const ValidationPair& other) const;

public slots:
    // After a user's edit: clears or sets the second field's border.
    void OnEdited();

private:
    bool IsValid() const;

    QPointer<QLineEdit> m_first;
    QPointer<QLineEdit> m_second;
    FieldMask m_type;
    bool m_connected = false;
};

} // namespace fieldvalidation
