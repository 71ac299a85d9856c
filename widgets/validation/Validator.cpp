#include "widgets/validation/Validator.h"

#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/InvalidMark.h"
#include "widgets/validation/FieldRules.h"
#include "widgets/validation/ValidationPair.h"
#include "widgets/validation/ValidationUnit.h"

#include <QLineEdit>

namespace fieldvalidation {

Validator::Validator(QObject* parent)
    : QObject(parent)
{
}

Validator::~Validator() = default;

void Validator::AddUnit(QWidget* input, FieldMask mask, bool required)
{
    AddUnit(input, input, mask, required);
}

void Validator::AddUnit(QWidget* input, QWidget* mark, FieldMask mask, bool required)
{
    m_units.push_back(std::make_shared<ValidationUnit>(input, mark, mask, required));
}

void Validator::AddPair(QLineEdit* first, QLineEdit* second, FieldMask type)
{
    m_pairs.push_back(std::make_shared<ValidationPair>(first, second, type));
}

bool Validator::Validate(bool quiet)
{
    m_reported = quiet;
    bool valid = true;
    for (const std::shared_ptr<ValidationUnit>& unit : m_units) {
        if (unit->CheckAndMark())
            continue;
        valid = false;
        if (!m_reported) {
            m_reported = true;
            emit SignalReportingFailure(unit->Input());
            Report(unit->FailingType());
        }
    }
    for (const std::shared_ptr<ValidationPair>& pair : m_pairs) {
        if (pair->Check())
            continue;
        valid = false;
        if (!m_reported) {
            m_reported = true;
            emit SignalReportingFailure(pair->First());
            Report(pair->Type());
        }
    }
    return valid;
}

void Validator::ResetMarks()
{
    for (const std::shared_ptr<ValidationUnit>& unit : m_units)
        ClearInvalidMark(unit->MarkWidget());
    for (const std::shared_ptr<ValidationPair>& pair : m_pairs) {
        ClearInvalidMark(pair->First());
        ClearInvalidMark(pair->Second());
    }
}

void Validator::Clear()
{
    ResetMarks();
    m_units.clear();
    m_pairs.clear();
}

void Validator::Report(FieldMask type)
{
    VexaMessageBox box(QString(), ErrorMessage(type), nullptr);
    ExecMessageBox(&box);
}

} // namespace fieldvalidation
