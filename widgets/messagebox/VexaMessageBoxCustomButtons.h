#pragma once

#include "widgets/messagebox/BasicStyledMessageBox.h"

// Up to three buttons with the caller's text keys (translated in the button
// context); a button whose key is empty is hidden. ExecMessageBoxButton
// answers the clicked button's index 0, 1 or 2 (MessageBoxFirstButton...),
// or MessageBoxCancel when the box is closed with Escape or from outside.
// A click on any button ends the box accepted.
class VexaMessageBoxCustomButtons : public BasicStyledMessageBox
{
    Q_OBJECT
public:
    VexaMessageBoxCustomButtons(QString title, QString textKey, QString firstKey, QString secondKey,
                                QString thirdKey, QWidget* parent = nullptr);

    void ConnectButtons() override;

public slots:
    void OnFirstButtonClicked();
    void OnSecondButtonClicked();
    void OnThirdButtonClicked();
};
