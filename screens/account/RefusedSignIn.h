#pragma once

// When the cloud refuses the signed-in user's token, the signed-in state
// ends as a sign-out ends it (without its message), so the next action that
// needs an account asks for a sign-in instead of failing on the dead token.
// Tokens of other accounts (a client token chosen for an upload) are left
// alone. Installed once by the main window; any thread may meet the
// refusal, the sign-out runs on the GUI thread.
void WatchRefusedSignIn();
