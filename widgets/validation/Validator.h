#pragma once

#include "widgets/validation/FieldTypes.h"

#include <QObject>

#include <memory>
#include <vector>

class QLineEdit;
class QWidget;

namespace fieldvalidation {

class ValidationPair;
class ValidationUnit;

// Checks a form's fields, registered as units (a field and its types) and
// pairs (two fields that must match). A member of its form; GUI thread.
class Validator : public QObject
{
    Q_OBJECT
public:
    explicit Validator(QObject* parent = nullptr);
    ~Validator() override;

    // The input itself carries the border.
    void AddUnit(QWidget* input, FieldMask mask, bool required);
    void AddUnit(QWidget* input, QWidget* mark, FieldMask mask, bool required);
    void AddPair(QLineEdit* first, QLineEdit* second, FieldMask type);

    // Checks and marks every unit, then every pair, in registration order,
    // and answers whether all are valid. Unless quiet, the first failure
    // (units before pairs) is reported in a message box that waits for the
    // user; at most one message per call.
    bool Validate(bool quiet);
    // Clears the border of every unit's mark and of both fields of every pair.
    void ResetMarks();
    // ResetMarks, then forgets every unit and pair.
    void Clear();

    const std::vector<std::shared_ptr<ValidationUnit>>& Units() const { return m_units; }
    const std::vector<std::shared_ptr<ValidationPair>>& Pairs() const { return m_pairs; }

signals:
    // Just before the failure is reported, with the field it is about (a
    // pair's first field), so that a form can bring the field into view.
    void SignalReportingFailure(QWidget* input);

protected:
    // Shows the type's translated error message.
    virtual void Report(FieldMask type);

private:
    std::vector<std::shared_ptr<ValidationUnit>> m_units;
    std::vector<std::shared_ptr<ValidationPair>> m_pairs;
    bool m_reported = false;
};

} // namespace fieldvalidation
