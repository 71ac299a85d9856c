#pragma once

#include <atomic>

// Whether somebody is signed in: 0 while nobody is, non-zero (the user
// kind) while a user is. Start-up sets it before its sign-in dialog.
class SignInGate
{
public:
    static SignInGate& Instance();

    int State() const { return m_state.load(); }
    void SetState(int state) { m_state.store(state); }

private:
    SignInGate() = default;
    std::atomic<int> m_state{0};
};
