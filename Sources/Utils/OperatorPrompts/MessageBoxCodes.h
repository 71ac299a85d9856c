#pragma once

// Answers of the message boxes that report a button code. The yes/no/cancel
// values are those of QMessageBox::Yes, No and Cancel, which callers compare
// against.
inline constexpr int MessageBoxYes = 0x4000;
inline constexpr int MessageBoxNo = 0x10000;
inline constexpr int MessageBoxCancel = 0x400000;

// The custom-button box reports the index of the clicked button.
inline constexpr int MessageBoxFirstButton = 0;
inline constexpr int MessageBoxSecondButton = 1;
inline constexpr int MessageBoxThirdButton = 2;
