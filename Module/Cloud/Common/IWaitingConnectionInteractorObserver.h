#pragma once

// Told, on the GUI thread, that the user cancelled the waiting-for-connection
// dialog; a network service's observer stops its service there. It may add
// or remove waiting-dialog observers, itself included, while it is told.
// The cloud layer owns the interface; the widget library's dialog calls it.
class IWaitingConnectionInteractorObserver
{
public:
    virtual ~IWaitingConnectionInteractorObserver() = default;
    virtual void OnCanceled() = 0;
};
