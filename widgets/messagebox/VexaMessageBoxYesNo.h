#pragma once

#include "widgets/messagebox/BasicStyledMessageBox.h"

// A yes/no question; ExecMessageBox answers 1 for yes, 0 for no or when
// closed otherwise.
class VexaMessageBoxYesNo : public BasicStyledMessageBox
{
    Q_OBJECT
public:
    VexaMessageBoxYesNo(QString title, QString textKey, QWidget* parent = nullptr);
    explicit VexaMessageBoxYesNo(QString textKey, QWidget* parent = nullptr);

    void SetupButtons() override;
};
