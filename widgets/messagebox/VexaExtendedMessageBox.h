#pragma once

#include "widgets/messagebox/BasicStyledMessageBox.h"

// A message with a one-line input under the text, an ok button (the given
// key or "ok") and a cancel button (the given key or "cancel").
class VexaExtendedMessageBox : public BasicStyledMessageBox
{
    Q_OBJECT
public:
    VexaExtendedMessageBox(QString title, QString textKey, QString okKey, QString cancelKey,
                           QWidget* parent = nullptr);

    void SetupButtons() override;
    // The base look, then the text area sized to its text.
    void ApplyStyle() override;

    // Shows the box as ExecMessageBox does (from any thread) and returns the
    // typed text, whichever button closed the box; empty when the box could
    // not be shown.
    QString GetText();

public slots:
    // The base run, then the input's text is kept on the box's thread.
    void Exec(int& result) override;

private:
    QString m_okKey;
    QString m_cancelKey;
    QString m_enteredText;
};
