#pragma once

#include "widgets/messagebox/BasicStyledMessageBox.h"

// A message with a check box left of the buttons ("#DoNotShowItAgain"
// unless the caller names another text key), an ok button (the given key or
// "ok") and, when a cancel key is given, a cancel button. Shown with its own
// Exec on the box's thread only.
class VexaCheckableMessageBox : public BasicStyledMessageBox
{
    Q_OBJECT
public:
    VexaCheckableMessageBox(QString title, QString textKey, QString okKey, QString cancelKey, QString checkKey,
                            QWidget* parent = nullptr);
    VexaCheckableMessageBox(QString textKey, QString checkKey, QWidget* parent = nullptr);

    void SetupButtons() override;

    using BasicStyledMessageBox::Exec;
    // Shows the box and runs its modal loop; true when it was accepted.
    // Called from another thread than the box's, it shows nothing and
    // answers false.
    bool Exec();
    // The check box's state, read after the box has closed.
    bool IsChecked() const;

private:
    QString m_okKey;
    QString m_cancelKey;
    QString m_checkKey;
};
