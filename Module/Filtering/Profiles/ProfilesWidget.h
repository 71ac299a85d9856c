#pragma once

#include "Module/Filtering/Profiles/PresetEditState.h"

#include <QFrame>

class QComboBox;

// The filter-profile selector: a combo box whose first two items are "New..."
// and "Default" (context "profileswidget"); saved profiles follow them.
class ProfilesWidget : public QFrame, public IPresetBar
{
    Q_OBJECT
public:
    explicit ProfilesWidget(QWidget* parent = nullptr);

    // Sets the texts of items 0 and 1 in the current language.
    void Retranslate();
    QComboBox* Combo() const { return m_combo; }
    // Shows the preset by name ("Default" is the default item); a name the
    // list does not hold changes nothing.
    void SelectProfile(const QString& name) override;

private:
    QComboBox* m_combo;
};
