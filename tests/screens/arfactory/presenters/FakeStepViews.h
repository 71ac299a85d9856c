/*
 * Lets presenter tests run without windows: the fake views write what the presenter sets into a
 * ViewRecord shared with the test, and answer getters from that same record. A test can therefore
 * plant user input by changing fields directly. FakeStepView handles opening, enabling and
 * closing, and the attribute and step 2 views build on it. Calls back to the presenter go through
 * a weak delegate, which must be set before CloseView can report anything.
 */
#pragma once

#include "screens/arfactory/views/ARFactoryViewInterfaces.h"

#include <QString>

#include <memory>

// Recording stand-ins for the step dialogs: what the presenter set, and a
// window that closes only while enabled, as the real dialogs do.
namespace arfactorytest {

struct ViewRecord
{
    bool enabled = true;
    int opened = 0;
    int hidden = 0;
    int closeRequests = 0;
    bool filesUploaded = false;
    QString filesText;
    int filesCalls = 0;
    bool widthRequired = false;
    bool heightRequired = false;
    double widthValue = 0.0; // as typed, in the unit
    double heightValue = 0.0;
    int unit = -1;
    int scaling = 100;
    bool floor = false;
    bool autoRotation = false;
    double autoRotationTime = -1.0;
};

// Metres per unit, by index: 150 typed under unit 0 is 150 * 0.01 = 1.5 m. An index outside 0 to
// 4, such as the record's initial -1, gives 1.0, so the setters never divide by zero.
inline double UnitFactor(int unit)
{
    static const double factors[] = {0.01, 1.0, 0.001, 0.0254, 0.3048};
    return unit >= 0 && unit < 5 ? factors[unit] : 1.0;
}

template <class Interface, class Delegate>
class FakeStepView : public Interface
{
public:
    explicit FakeStepView(std::shared_ptr<ViewRecord> record)
        : m_record(std::move(record))
    {
    }
    void SetDelegate(std::weak_ptr<Delegate> delegate) override { m_delegate = std::move(delegate); }
    std::shared_ptr<Delegate> LiveDelegate() const { return m_delegate.lock(); }

    QWidget* Widget() override { return nullptr; }
    void Open() override { ++m_record->opened; }
    void Hide() override { ++m_record->hidden; }
    void SetViewEnabled(bool enabled) override { m_record->enabled = enabled; }
    bool IsViewEnabled() const override { return m_record->enabled; }
    // The request is counted before the enabled check, so a test can see a close that was asked
    // for but refused. The delegate hears of it only if the view is enabled and the delegate still
    // exists.
    void CloseView() override
    {
        ++m_record->closeRequests;
        if (!m_record->enabled)
            return;
        if (auto delegate = m_delegate.lock())
            delegate->OnWindowClosed();
    }

protected:
    std::shared_ptr<ViewRecord> m_record;
    std::weak_ptr<Delegate> m_delegate;
};

template <class Interface, class Delegate>
class FakeAttributesView : public FakeStepView<Interface, Delegate>
{
public:
    using FakeStepView<Interface, Delegate>::FakeStepView;
    double WidthValue() const override { return R().widthValue; }
    double HeightValue() const override { return R().heightValue; }
    double WidthInMeters() const override { return R().widthValue * UnitFactor(R().unit); }
    double HeightInMeters() const override { return R().heightValue * UnitFactor(R().unit); }
    // Converts with the unit in force at the time of the call, so SetUnits has to come first: 1.5
    // m under unit 0 is stored as 150. A later SetUnits(1) leaves the 150 in place, which then
    // reads as 150 m.
    void SetWidthInMeters(double metres) override { R().widthValue = metres / UnitFactor(R().unit); }
    void SetHeightInMeters(double metres) override { R().heightValue = metres / UnitFactor(R().unit); }
    void SetUnits(int unit) override { R().unit = unit; }
    int HeightUnit() const override { return R().unit; }
    int ScalingPercent() const override { return R().scaling; }
    void SetScalingPercent(int percent) override { R().scaling = percent; }
    bool IsFloorPlacement() const override { return R().floor; }
    void SetFloorPlacement(bool floor) override { R().floor = floor; }
    bool IsAutoRotation() const override { return R().autoRotation; }
    void SetAutoRotation(bool on) override { R().autoRotation = on; }
    double AutoRotationTime() const override { return R().autoRotationTime; }
    void SetAutoRotationTime(double seconds) override { R().autoRotationTime = seconds; }
    void SetWidthRequired(bool required) override { R().widthRequired = required; }
    void SetHeightRequired(bool required) override { R().heightRequired = required; }

private:
    // The this-> is needed because m_record sits in a base that depends on the template arguments.
    // Const getters can share this with the setters, since a const shared_ptr still gives access
    // to a mutable record.
    ViewRecord& R() const { return *this->m_record; }
};

class FakeStep2View : public FakeAttributesView<ICreateHologramStep2View, ICreateHologramStep2ViewDelegate>
{
public:
    using FakeAttributesView::FakeAttributesView;
    // Counting the calls shows a repeated call even when it passes the same values as before.
    void SetFilesUploaded(bool uploaded, const QString& text) override
    {
        m_record->filesUploaded = uploaded;
        m_record->filesText = text;
        ++m_record->filesCalls;
    }
};

using FakeEditView = FakeAttributesView<IEditHologramView, IEditHologramViewDelegate>;
using FakeMainView = FakeStepView<ICreateHologramStep1MainView, ICreateHologramStep1MainViewDelegate>;
using FakeExportView = FakeStepView<ICreateHologramStep1ExportView, ICreateHologramStep1ExportViewDelegate>;

} // namespace arfactorytest
