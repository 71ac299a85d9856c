#pragma once

#include <QIcon>

class QDialog;
class QString;
class QWidget;

// Which states a three-state icon covers: most carry their Disabled, Active
// and Selected files for both states; a few buttons that are never checkable
// carry them for Off only.
enum class IconStates
{
    OffAndOn,
    OffOnly,
};

// One picture for every mode; the disabled one is the studio's dimmed picture
// (see LoadDimmedIcon), the others Qt derives.
QIcon FormIcon(const QString& normal);

// Normal (Off) from `normal`, Disabled from `locked`, Active and Selected from
// `selected`. No picture is given for Normal, On.
QIcon FormThreeStateIcon(const QString& normal, const QString& locked, const QString& selected,
                         IconStates states);

// Size policy Preferred/Preferred with no stretch, keeping the widget's own
// height-for-width flag.
void SetPreferredSizePolicy(QWidget* widget);

// Registers the form's compiled-in pictures (also those of the widget library);
// safe to call any number of times.
void InitFormResources();

// The modal, unresizable home-screen dialog: its name, size, icon and the
// tool buttons' colours shared by the home screens.
void SetUpHomeDialog(QDialog* dialog, const char* objectName);
