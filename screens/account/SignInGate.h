#pragma once

#include <atomic>

class QWidget;

// Whether somebody is signed in: 0 while nobody is, non-zero (the user
// kind) while a user is. Start-up sets it before its sign-in dialog.
class SignInGate
{
public:
    static SignInGate& Instance();

    int State() const { return m_state.load(); }
    void SetState(int state) { m_state.store(state); }

    // Before a cloud feature, on the GUI thread: while nobody is signed in,
    // asks "#LoginToAccount" (titled "Sign In") and, when that is accepted,
    // runs the sign-in dialog with the two options. Answers the state
    // afterwards: 0 when still nobody is signed in. The sign-in dialog is
    // always a top-level window: the parent is the caller's, unused.
    int EnsureSignedIn(QWidget* parent, bool firstOption, bool secondOption);
    // Runs the sign-in dialog with the two options, then
    // hides the main window's sign-in controls again.
    void ShowSignIn(QWidget* parent, bool firstOption, bool secondOption);

private:
    SignInGate() = default;
    std::atomic<int> m_state{0};
};
