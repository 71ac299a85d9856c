#pragma once

#include <QString>

// What the sign-in interactor asks of its presenter.
class ISignInInteractorDelegate
{
public:
    virtual ~ISignInInteractorDelegate() = default;
    // The e-mail as typed, trimmed and lower-cased.
    virtual QString GetEmail() = 0;
    virtual QString GetPassword() = 0;
};
