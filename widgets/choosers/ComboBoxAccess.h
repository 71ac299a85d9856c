#pragma once

#include "widgets/choosers/AccessType.h"
#include "widgets/controls/ComboBox.h"

// Picks the access level of a 3D View: "Public", "Unlisted", "Private",
// each row carrying its AccessType as Qt::UserRole data.
class ComboBoxAccess : public vexawidgets::ComboBox
{
    Q_OBJECT
public:
    explicit ComboBoxAccess(QWidget* parent = nullptr);

    AccessType CurrentAccess() const;
    void FitItemsToBox();
    // Re-applied on every show; the rules of the previous application are
    // replaced, not piled up.
    void ApplyStyle();
    void SetPublicIcon(int row);
    void SetUnlistedIcon(int row);
    void SetPrivateIcon(int row);

signals:
    void OnComboBoxShown();

public slots:
    void UpdateAccessComboFontColor();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillItems();
    void ConnectSignals();
    void SetRowIcon(int row, const char* path);

    QString m_sheetBeforeStyle;
    QString m_styledSheet;
};
