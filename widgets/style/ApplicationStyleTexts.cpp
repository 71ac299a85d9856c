/*
 * Forwards the names used by the application core to the style sheet builders, which produce the
 * texts.
 */
#include "widgets/style/ApplicationStyleTexts.h"

#include "widgets/style/StyleSheets.h"

QString ApplyFontSizeStyle()
{
    return NormalFontSizeStyleSheet();
}

QString ApplyPushButtonPaddings(bool withLeftPadding)
{
    return PushButtonStyleSheet(withLeftPadding);
}

QString ComboBoxPopupStyle()
{
    return ComboBoxViewStyleSheet();
}
