/*
 * Abstract callback sets, one for each dialog, that carry operator actions to a presenter. The
 * operations take no arguments and return nothing, so a presenter that needs a value, such as the
 * width after a size change, reads it back from its view. The virtual destructors let a presenter
 * be destroyed through the interface.
 */
#pragma once

// What the AR factory's step views report to their presenters. The views
// hold the presenter weakly and call it only while it lives.

class ICreateHologramStep1MainViewDelegate
{
public:
    virtual ~ICreateHologramStep1MainViewDelegate() = default;
    virtual void OnExportPNGClicked() = 0;
    virtual void OnUseRemoveBGClicked() = 0;
    virtual void OnCreateHologramClicked() = 0;
    virtual void OnHowToEditPNGClicked() = 0;
    // Reports a wish to leave, not a finished close: Escape and Cancel send it with the page still
    // showing.
    virtual void OnWindowClosed() = 0;
};

class ICreateHologramStep1ExportViewDelegate
{
public:
    virtual ~ICreateHologramStep1ExportViewDelegate() = default;
    virtual void OnExportClicked() = 0;
    virtual void OnCreateHologramClicked() = 0;
    virtual void OnBackClicked() = 0;
    virtual void OnWindowClosed() = 0;
};

class ICreateHologramStep2ViewDelegate
{
public:
    virtual ~ICreateHologramStep2ViewDelegate() = default;
    virtual void OnImportPNGClicked() = 0;
    virtual void OnCreateHologramClicked() = 0;
    virtual void OnDimensionChanged() = 0;
    virtual void OnUnitChanged() = 0;
    virtual void OnWindowClosed() = 0;
    virtual void OnBackClicked() = 0;
};

class IEditHologramViewDelegate
{
public:
    virtual ~IEditHologramViewDelegate() = default;
    virtual void OnImportPNGClicked() = 0;
    virtual void OnExportPNGClicked() = 0;
    virtual void OnUseRemoveBGClicked() = 0;
    virtual void OnApplyChangesClicked() = 0;
    virtual void OnResetClicked() = 0;
    virtual void OnDimensionChanged() = 0;
    virtual void OnUnitChanged() = 0;
    virtual void OnWindowClosed() = 0;
    virtual void OnHowToEditPNGClicked() = 0;
};
