#pragma once

// The answer of a yes/no/cancel save question as the session screens use
// it: 0 for yes (0x4000), 1 for no (0x10000), 2 for anything else (cancel,
// or a box closed without an answer).
int MapQuestionAnswer(int messageBoxResult);
