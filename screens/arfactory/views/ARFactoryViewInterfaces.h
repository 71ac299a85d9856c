#pragma once

#include "screens/arfactory/views/ARFactoryViewDelegates.h"

#include <QString>

#include <memory>

class QWidget;

// One step dialog of the AR factory as its presenter sees it. The dialog
// refuses a close request while disabled, so a running export or import
// cannot be abandoned.
class IARFactoryStepView
{
public:
    virtual ~IARFactoryStepView() = default;
    // The parent of the dialogs and boxes the step opens.
    virtual QWidget* Widget() = 0;
    // Window-modal; returns at once.
    virtual void Open() = 0;
    virtual void Hide() = 0;
    virtual void SetViewEnabled(bool enabled) = 0;
    virtual bool IsViewEnabled() const = 0;
    // A close request, handled as if the operator closed the window.
    virtual void CloseView() = 0;
};

// The AR attributes of the step-2 and edit dialogs. Units are 0 cm, 1 m,
// 2 mm, 3 in, 4 ft.
class IHologramAttributesView : public IARFactoryStepView
{
public:
    // The numbers as typed, 0 when not a number.
    virtual double WidthValue() const = 0;
    virtual double HeightValue() const = 0;
    virtual double WidthInMeters() const = 0;
    virtual double HeightInMeters() const = 0;
    virtual void SetWidthInMeters(double metres) = 0;
    virtual void SetHeightInMeters(double metres) = 0;
    virtual void SetUnits(int unit) = 0;
    virtual int HeightUnit() const = 0;
    virtual int ScalingPercent() const = 0;
    virtual void SetScalingPercent(int percent) = 0;
    virtual bool IsFloorPlacement() const = 0;
    virtual void SetFloorPlacement(bool floor) = 0;
    virtual bool IsAutoRotation() const = 0;
    virtual void SetAutoRotation(bool on) = 0;
    virtual double AutoRotationTime() const = 0;
    virtual void SetAutoRotationTime(double seconds) = 0;
    virtual void SetWidthRequired(bool required) = 0;
    virtual void SetHeightRequired(bool required) = 0;
};

class ICreateHologramStep1MainView : public IARFactoryStepView
{
public:
    virtual void SetDelegate(std::weak_ptr<ICreateHologramStep1MainViewDelegate> delegate) = 0;
};

class ICreateHologramStep1ExportView : public IARFactoryStepView
{
public:
    virtual void SetDelegate(std::weak_ptr<ICreateHologramStep1ExportViewDelegate> delegate) = 0;
};

class ICreateHologramStep2View : public IHologramAttributesView
{
public:
    virtual void SetDelegate(std::weak_ptr<ICreateHologramStep2ViewDelegate> delegate) = 0;
    // The files line: coloured by the state, hidden when the text is empty;
    // the import button reads "import new" once files are in.
    virtual void SetFilesUploaded(bool uploaded, const QString& text) = 0;
};

class IEditHologramView : public IHologramAttributesView
{
public:
    virtual void SetDelegate(std::weak_ptr<IEditHologramViewDelegate> delegate) = 0;
};

std::unique_ptr<ICreateHologramStep1MainView> CreateHologramStep1MainView(QWidget* parent);
std::unique_ptr<ICreateHologramStep1ExportView> CreateHologramStep1ExportView(QWidget* parent);
std::unique_ptr<ICreateHologramStep2View> CreateHologramStep2View(QWidget* parent);
std::unique_ptr<IEditHologramView> EditHologramView(QWidget* parent);
