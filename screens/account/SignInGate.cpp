#include "screens/account/SignInGate.h"

#include "screens/account/SignInPresenter.h"
#include "screens/account/logout/VexaLogout.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCoreApplication>

SignInGate& SignInGate::Instance()
{
    static SignInGate gate;
    return gate;
}

int SignInGate::EnsureSignedIn(QWidget* /*parent*/, bool firstOption, bool secondOption)
{
    if (State() == 0) {
        // Titled as the sign-in window it leads to, in that window's words.
        VexaMessageBox question(QCoreApplication::translate("VexaSignIn", "Sign In"), QStringLiteral("#LoginToAccount"),
                                nullptr);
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
