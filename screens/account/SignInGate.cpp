#include "screens/account/SignInGate.h"

#include "screens/account/SignInPresenter.h"
#include "screens/account/logout/VexaLogout.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

SignInGate& SignInGate::Instance()
{
    static SignInGate gate;
    return gate;
}

int SignInGate::EnsureSignedIn(QWidget* /*parent*/, bool firstOption, bool secondOption)
{
    if (State() == 0) {
        VexaMessageBox question(QStringLiteral("Sign In"), QStringLiteral("#LoginToAccount"), nullptr);
        if (ExecMessageBoxAccepted(&question)) {
            SignInPresenter presenter;
            presenter.SetOptions(firstOption, secondOption);
            presenter.Exec();
            VexaLogout().Logout();
        }
    }
    VexaLogout().Logout();
    return State();
}

void SignInGate::ShowSignIn(QWidget* /*parent*/, bool firstOption, bool secondOption)
{
    {
        SignInPresenter presenter;
        presenter.SetOptions(firstOption, secondOption);
        presenter.Exec();
    }
    VexaLogout().Logout();
}
