#pragma once

class QLineEdit;

// A field for a service's API key: bullets instead of the text, no copy,
// no input-method prediction or history.
void MakeApiKeyField(QLineEdit* field);
