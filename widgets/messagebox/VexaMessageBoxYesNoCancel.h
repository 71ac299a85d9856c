#pragma once

#include "widgets/messagebox/BasicStyledMessageBox.h"

// A yes/no/cancel question. ExecMessageBoxButton answers MessageBoxYes,
// MessageBoxNo or MessageBoxCancel (also when the box is closed with Escape
// or from outside); ExecMessageBox answers 1 for yes, 0 otherwise.
class VexaMessageBoxYesNoCancel : public BasicStyledMessageBox
{
    Q_OBJECT
public:
    VexaMessageBoxYesNoCancel(QString title, QString textKey, QWidget* parent = nullptr);
    explicit VexaMessageBoxYesNoCancel(QString textKey, QWidget* parent = nullptr);

    void SetupButtons() override;
    void ConnectButtons() override;

public slots:
    void YesClicked();
    void NoClicked();
    void CancelClicked();
};
