#pragma once

#include "widgets/validation/FieldTypes.h"

#include <QWidget>
#include <QObject>
#include <QPointer>

namespace fieldvalidation {

// One input field with its field types. From construction on, every change
// of the input re-checks it, so its red border follows the user's typing.
class ValidationUnit : public QObject
{
    Q_OBJECT
public:
    // input: a QLineEdit, QTextEdit, QPlainTextEdit or QComboBox; mark: the
    // widget that gets the border (usually the input itself).
    ValidationUnit(QWidget* input, QWidget* mark, FieldMask mask, bool required);

    // Checks every type of the mask in check order, marks or clears the
    // border, and answers whether all passed.
    bool CheckAndMark();
    // The type that failed last in the latest check (0 when none did).
    FieldMask FailingType() const { return m_failingType; }
    FieldMask Mask() const { return m_mask; }
    bool IsRequired() const { return m_required; }
    QWidget* Input() const { return m_input; }
    QWidget* MarkWidget() const { return m_mark; }

public slots:
    void OnInputChanged();

private:
    void ConnectInput();

    QPointer<QWidget> m_input;
    QPointer<QWidget> m_mark;
    FieldMask m_failingType = 0;
    FieldMask m_mask;
    bool m_connected = false;
    bool m_required;
};

} // namespace fieldvalidation
