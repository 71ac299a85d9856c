#pragma once

#include "screens/arfactory/views/CreateHologramStep1Views.h"
#include "widgets/arattributes/ARAttributesWidget.h"

#include <memory>

namespace arfactory {

// A wizard page whose AR attributes live in one attributes panel: the
// page's own operations forward to the panel by the panel's names, and the
// presenter's interface reaches the same operations. Units are 0 cm, 1 m,
// 2 mm, 3 in, 4 ft; both dimension fields always show the same one.
template <class Interface>
class AttributesStepView : public ARFactoryPageDialog, public Interface
{
public:
    explicit AttributesStepView(QWidget* parent)
        : ARFactoryPageDialog(parent)
    {
    }

    ARAttributesWidget* Attributes() const { return m_attributes; }

    bool IsAutoRotation() const override { return m_attributes->IsAutoRotate(); }
    double GetAutoRotationTime() const { return m_attributes->GetAutoRotationTime(); }
    double GetWidth() const { return m_attributes->GetWidth(); }
    double GetWidthInMeters() const { return m_attributes->GetWidthInMeters(); }
    double GetHeight() const { return m_attributes->GetHeight(); }
    double GetHeightInMeters() const { return m_attributes->GetHeightInMeters(); }
    bool IsPlacedOnFloor() const { return m_attributes->IsPlacedOnFloor(); }
    int GetScaling() const { return m_attributes->GetScaling(); }
    int GetUnit() const { return static_cast<int>(m_attributes->GetHeightUnit()); }
    void SetAutoRotation(bool on) override { m_attributes->SetAutoRotate(on); }
    void SetAutoRotationTime(double seconds) override { m_attributes->SetAutoRotationTime(seconds); }
    void SetWidthInMeters(double metres) override { m_attributes->SetWidthInMeters(metres); }
    void SetHeightInMeters(double metres) override { m_attributes->SetHeightInMeters(metres); }
    void SetWidthRequired(bool required) override { m_attributes->SetWidthRequired(required); }
    void SetHeightRequired(bool required) override { m_attributes->SetHeightRequired(required); }
    void SetPlacedOnFloor(bool onFloor) { m_attributes->SetPlacedOnFloor(onFloor); }
    void SetScaling(int percent) { m_attributes->SetScaling(percent); }
    // The width field follows the height field's unit by itself.
    void SetUnit(int unit) { m_attributes->SetHeightUnit(unit); }

    // The presenter's names for the same operations.
    QWidget* Widget() override { return this; }
    void Open() override { open(); }
    void Hide() override { hide(); }
    void SetViewEnabled(bool enabled) override { setEnabled(enabled); }
    bool IsViewEnabled() const override { return isEnabled(); }
    void CloseView() override { close(); }
    double WidthValue() const override { return GetWidth(); }
    double HeightValue() const override { return GetHeight(); }
    double WidthInMeters() const override { return GetWidthInMeters(); }
    double HeightInMeters() const override { return GetHeightInMeters(); }
    void SetUnits(int unit) override { SetUnit(unit); }
    int HeightUnit() const override { return GetUnit(); }
    int ScalingPercent() const override { return GetScaling(); }
    void SetScalingPercent(int percent) override { SetScaling(percent); }
    bool IsFloorPlacement() const override { return IsPlacedOnFloor(); }
    void SetFloorPlacement(bool floor) override { SetPlacedOnFloor(floor); }
    double AutoRotationTime() const override { return GetAutoRotationTime(); }

protected:
    // The form builds the panel; the page keeps it.
    void AdoptAttributes(ARAttributesWidget* attributes)
    {
        m_attributes = attributes;
        m_reportedUnit = GetUnit();
    }

    // The panel's two fields each announce a unit change, and one field
    // following the other announces it again: the presenter hears of each
    // new unit once.
    bool TakeUnitChange()
    {
        const int unit = GetUnit();
        if (unit == m_reportedUnit)
            return false;
        m_reportedUnit = unit;
        return true;
    }

    // The panel's size changed (the rotation time row came or went). A
    // grown dialog moves back up rather than running off the screen.
    void RefitForAutoRotation(bool shown)
    {
        FitToScreen();
        if (shown)
            KeepOnScreen();
    }

private:
    ARAttributesWidget* m_attributes = nullptr;
    int m_reportedUnit = -1;
};

} // namespace arfactory
