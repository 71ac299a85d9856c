#pragma once

#include <QComboBox>

namespace vexawidgets {

// The combo box of the program's forms: announces its popup before it
// opens, so a screen can refill or restyle the list just in time.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    // Emits AboutToShowPopup, then opens the popup; items the receivers
    // change appear in it.
    void showPopup() override;
    // Closes the popup; nothing is emitted.
    void hidePopup() override;

signals:
    void AboutToShowPopup();
};

} // namespace vexawidgets
