#pragma once

#include <QString>

// The style texts start-up puts into the application's style sheet, under
// the names the application core calls them by. Each is one of the
// library's builders; sizes are read from the Sizes group at each call.

// "QWidget {font-size: <NormalTextPx>px;}"
QString ApplyFontSizeStyle();
// The black push-button look with top and bottom paddings and, when the
// flag is on, left and right paddings of BtnSidePadding.
QString ApplyPushButtonPaddings(bool withLeftPadding);
// Combo-box pop-up lists: transparent background, dark grey selection.
QString ComboBoxPopupStyle();
