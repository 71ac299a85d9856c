#pragma once

#include "screens/arfactory/views/ARFactoryStepDialog.h"
#include "widgets/arattributes/ARAttributesWidget.h"

#include <QWidget>

// A step dialog whose attributes come from the AR attributes panel; the
// interface adds what the step itself shows.
template <class Interface>
class AttributesStepView : public ARFactoryStepDialog, public Interface
{
public:
    explicit AttributesStepView(QWidget* parent)
        : ARFactoryStepDialog(parent)
        , m_attributes(new ARAttributesWidget())
    {
        m_attributes->setObjectName(QStringLiteral("wgtARAttributes"));
    }

    ARAttributesWidget* Attributes() const { return m_attributes; }

    QWidget* Widget() override { return this; }
    void Open() override { open(); }
    void Hide() override { hide(); }
    void SetViewEnabled(bool enabled) override { setEnabled(enabled); }
    bool IsViewEnabled() const override { return isEnabled(); }
    void CloseView() override { close(); }

    double WidthValue() const override { return m_attributes->GetWidth(); }
    double HeightValue() const override { return m_attributes->GetHeight(); }
    double WidthInMeters() const override { return m_attributes->GetWidthInMeters(); }
    double HeightInMeters() const override { return m_attributes->GetHeightInMeters(); }
    void SetWidthInMeters(double metres) override { m_attributes->SetWidthInMeters(metres); }
    void SetHeightInMeters(double metres) override { m_attributes->SetHeightInMeters(metres); }
    void SetUnits(int unit) override
    {
        m_attributes->SetWidthUnit(unit);
        m_attributes->SetHeightUnit(unit);
    }
    int HeightUnit() const override { return static_cast<int>(m_attributes->GetHeightUnit()); }
    int ScalingPercent() const override { return m_attributes->GetScaling(); }
    void SetScalingPercent(int percent) override { m_attributes->SetScaling(percent); }
    bool IsFloorPlacement() const override { return m_attributes->IsPlacedOnFloor(); }
    void SetFloorPlacement(bool floor) override { m_attributes->SetPlacedOnFloor(floor); }
    bool IsAutoRotation() const override { return m_attributes->IsAutoRotate(); }
    void SetAutoRotation(bool on) override { m_attributes->SetAutoRotate(on); }
    double AutoRotationTime() const override { return m_attributes->GetAutoRotationTime(); }
    void SetAutoRotationTime(double seconds) override { m_attributes->SetAutoRotationTime(seconds); }
    void SetWidthRequired(bool required) override { m_attributes->SetWidthRequired(required); }
    void SetHeightRequired(bool required) override { m_attributes->SetHeightRequired(required); }

private:
    ARAttributesWidget* m_attributes;
};
