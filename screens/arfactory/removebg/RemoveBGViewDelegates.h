/*
 * Declares the callback interfaces for the four pages, one for each pairing of the create or edit
 * flow with the main or registration page. All of them report going back and closing the window;
 * the create variants add the step to the hologram. RemoveBGViewBase::Forward can call such an
 * operation through a weak pointer, which works because they take no arguments and return nothing.
 */
#pragma once

// What the background-removal pages report to their presenters. No
// operation takes arguments: the presenter reads what it needs (the typed
// key) back from the view.

class ICreateHologramRemoveBGMainViewDelegate
{
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~ICreateHologramRemoveBGMainViewDelegate() = default;
    virtual void OnUpdateApiKeyClicked() = 0;
    virtual void OnUseRemoveBGClicked() = 0;
    virtual void OnCreateHologramClicked() = 0;
    virtual void OnBackClicked() = 0;
    virtual void OnResetAccountClicked() = 0;
    virtual void OnAboutRemoveBGClicked() = 0;
    virtual void OnWindowClosed() = 0;
};

class IEditHologramRemoveBGMainViewDelegate
{
public:
    virtual ~IEditHologramRemoveBGMainViewDelegate() = default;
    virtual void OnUpdateApiKeyClicked() = 0;
    virtual void OnUseRemoveBGClicked() = 0;
    virtual void OnBackClicked() = 0;
    virtual void OnResetAccountClicked() = 0;
    virtual void OnAboutRemoveBGClicked() = 0;
    virtual void OnWindowClosed() = 0;
};

class ICreateHologramRemoveBGRegViewDelegate
{
public:
    virtual ~ICreateHologramRemoveBGRegViewDelegate() = default;
    virtual void OnCreateHologramClicked() = 0;
    virtual void OnBackClicked() = 0;
    virtual void OnCreateAccountClicked() = 0;
    virtual void OnAPIKeySubmitClicked() = 0;
    virtual void OnWindowClosed() = 0;
};

class IEditHologramRemoveBGRegViewDelegate
{
public:
    virtual ~IEditHologramRemoveBGRegViewDelegate() = default;
    virtual void OnBackClicked() = 0;
    virtual void OnCreateAccountClicked() = 0;
    virtual void OnAPIKeySubmitClicked() = 0;
    virtual void OnWindowClosed() = 0;
};
