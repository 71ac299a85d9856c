#pragma once

// What the Internet Options dialog tells its presenter.
class IInternetOptionsViewDelegate
{
public:
    virtual ~IInternetOptionsViewDelegate() = default;
    // Closed (window button, Escape) while enabled, without Ok or Cancel.
    virtual void OnClose() = 0;
    virtual void OnCancelClicked() = 0;
    virtual void OnOkClicked() = 0;
};
