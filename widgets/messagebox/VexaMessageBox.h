#pragma once

#include "widgets/messagebox/BasicStyledMessageBox.h"

// A message with one "ok" button; ExecMessageBox answers 1 for ok, 0 when
// closed otherwise.
class VexaMessageBox : public BasicStyledMessageBox
{
    Q_OBJECT
public:
    VexaMessageBox(QString title, QString textKey, QWidget* parent = nullptr);
    explicit VexaMessageBox(QString textKey, QWidget* parent = nullptr);
};
