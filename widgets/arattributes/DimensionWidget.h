#pragma once

#include "widgets/arattributes/DimensionUnit.h"

#include <QDoubleValidator>
#include <QFrame>
#include <QMargins>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class CheckedComboBox;

// A framed icon, number and unit editor for one dimension. Numbers are
// read, checked and written with "." in every locale, so a stored value
// round-trips whatever the operator's language.
class DimensionWidget : public QFrame
{
    Q_OBJECT
public:
    explicit DimensionWidget(QWidget* parent = nullptr);

    // The number as typed; 0 when it is not a number.
    double GetValue() const;
    double GetValueInMeters() const;
    // Fixed notation with two decimals.
    void SetValue(double value);
    void SetValueInMeters(double metres);
    double ConvertFromMeters(double metres) const;

    DimensionUnit GetUnit() const;
    // Indexes 0-4 select a unit; others leave the choice unchanged.
    void SetUnit(int unit);
    void SetUnitSelectable(bool selectable);
    bool IsUnitSelectable() const { return m_unitSelectable; }

    void SetIcon(const QString& path);
    void SetMargins(int left, int top, int right, int bottom);
    void SetPlaceholderText(const QString& text);
    QString GetPlaceholderText() const;

    QLineEdit* ValueField() const { return m_txtValue; }
    CheckedComboBox* UnitChoice() const { return m_cmbUnit; }
    QLabel* UnitLabel() const { return m_lblUnit; }
    QLabel* IconLabel() const { return m_lblIcon; }

signals:
    void SignalUnitChanged(int unit);
    void SignalValueChanged();

public slots:
    void OnUnitChanged(int unit);

private:
    void BuildForm();
    void FillUnits();
    void AlignContent();

    QHBoxLayout* m_outerLayout = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLineEdit* m_txtValue = nullptr;
    CheckedComboBox* m_cmbUnit = nullptr;
    QLabel* m_lblUnit = nullptr;
    QDoubleValidator m_validator;
    bool m_unitSelectable = true;
    QSize m_iconSize;
    QMargins m_defaultMargins = QMargins(10, 4, 10, 4);
};
