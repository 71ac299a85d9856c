/*
 * Masks a caller's line edit and marks its text as sensitive for input methods.
 */
#include "widgets/hologram/ApiKeyField.h"

#include <QLineEdit>

void MakeApiKeyField(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                               | Qt::ImhNoAutoUppercase);
}
