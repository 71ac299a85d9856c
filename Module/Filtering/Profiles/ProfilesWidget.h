#pragma once

#include <QFrame>

class QComboBox;

// The filter-profile selector: a combo box whose first two items are "New..."
// and "Default" (context "profileswidget"); saved profiles follow them.
class ProfilesWidget : public QFrame
{
    Q_OBJECT
public:
    explicit ProfilesWidget(QWidget* parent = nullptr);

    // Sets the texts of items 0 and 1 in the current language.
    void Retranslate();
    QComboBox* Combo() const { return m_combo; }

private:
    QComboBox* m_combo;
};
