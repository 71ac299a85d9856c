#pragma once

// Installs the hook that shows the operator prompts of the code below the
// widget library (operatorprompt::Ask) as styled message boxes, built and
// run on the GUI thread; a worker waits for the answer. Start-up calls it,
// and so do the tests of those libraries that answer the boxes.
void InstallMessageBoxPromptHook();
