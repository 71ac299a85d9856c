#pragma once

// Style sheets of the main window form. They are kept byte for byte: the
// window sheet selects pages by object name, and the tool bar sheets colour
// every bar, button and label below them.

// The window's own sheet: white window, MDI areas and pages, selected by object name.
extern const char WindowStyleSheet[];
// The left tool bar: dark grey with white text; grey when disabled, pale red when pressed, hovered or checked.
extern const char ToolBarStyleSheet[];
// The right tool bar's copy of the tool bar sheet (one more line break).
extern const char RightToolBarStyleSheet[];
// The separator lines of the left tool bar.
extern const char SeparatorStyleSheet[];
// The same separator look, written without the tab (two of the profile bar's lines).
extern const char SeparatorStyleSheetNoTab[];
// The video type choice: round indicators, dark grey inside a white ring when checked.
extern const char RadioButtonStyleSheet[];
// The small grey hint under each video type.
extern const char HintLabelStyleSheet[];
// The status bar and the MDI areas.
extern const char WhiteBackgroundStyleSheet[];
// The home page's three mode panels: black texts, blue under the pointer, grey when disabled.
extern const char HomePanelStyleSheet[];
// The camera strip's Restore button: light blue when disabled, light red when pressed or hovered.
extern const char RestoreButtonStyleSheet[];
