#pragma once

class BasicStyledMessageBox;

// Show a box modally and wait for the answer, from any thread. On the box's
// own thread the box runs at once; from another thread the caller is blocked,
// without a time limit, until the box's thread (whose event loop must be
// running) has the answer. A null box, or one built off the GUI thread, is
// not shown and answers as a closed box: 0, false, MessageBoxCancel.

// The modal loop's result: 1 accepted, 0 rejected.
int ExecMessageBox(BasicStyledMessageBox* box);
// The result is not 0.
bool ExecMessageBoxAccepted(BasicStyledMessageBox* box);
// The box's button code (yes/no/cancel and custom-button boxes).
int ExecMessageBoxButton(BasicStyledMessageBox* box);
