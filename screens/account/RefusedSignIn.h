#pragma once

// When the cloud refuses the signed-in user's token, the signed-in state
// ends as a sign-out ends it (without its message), so the next action that
// needs an account asks for a sign-in instead of failing on the dead token.
// Tokens of other accounts (a client token chosen for an upload) are left
// alone. Installed once by the main window; any thread may meet the
// refusal, the sign-out runs on the GUI thread.
void WatchRefusedSignIn();

// A refusal met on another thread reaches the GUI thread as a posted call,
// which a caller that waited for that thread's answer may not have seen yet.
// Ends the signed-in state now for every refusal noted so far; a caller
// about to ask whether anyone is signed in calls it first. GUI thread.
void SettleRefusedSignIn();
