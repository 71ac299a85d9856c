/*
 * Builds the widgets of the debug dialog as one column: five group boxes, a stretch, then the
 * progress bar and the status line. Small file-local helpers create a widget under its parent,
 * name it and translate its text, and SetupUi keeps the pointers in the form's fields. Nothing is
 * connected and no session is read here; the owner of the form does that after SetupUi. The start
 * state is that of an empty session, so buttons that need existing attributes, masks or imports
 * begin disabled and the label beside them says why.
 */
#include "screens/arfactory/debug/ARFactoryDebugForm.h"

#include "screens/arfactory/debug/DebugFormParts.h"
#include "widgets/hologram/ApiKeyField.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Translations are looked up by this string together with the English text. If either changes
// without the translation files, translate hands back the English text.
const char* const kContext = "ARFactoryDebug";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

using debugform::Named;

// Binds the form's context, so that the calls in SetupUi give just the parent, object name and
// text.
QLabel* Label(QWidget* parent, const char* name, const char* text)
{
    return debugform::Label(kContext, parent, name, text);
}

// Pass false for a button that has nothing to act on yet; code outside this form has to enable it
// later.
QPushButton* Button(QWidget* parent, const char* name, const char* text, bool enabled = true)
{
    return debugform::Button(kContext, parent, name, text, enabled);
}

// The order of the setters matters. QDoubleSpinBox rounds range and value to the current decimals
// and clamps the value to the current range, which by default ends at 99.99. Were the value set
// first, the scaling's 100.0 would become 99.99.
QDoubleSpinBox* Spin(QWidget* parent, const char* name, int decimals, double maximum, double value)
{
    auto* spin = Named<QDoubleSpinBox>(parent, name);
    spin->setDecimals(decimals);
    spin->setRange(0.0, maximum);
    // The arrows move by 0.01 whatever the decimals: a width goes from 0.250 to 0.260, while 0.255
    // has to be typed.
    spin->setSingleStep(0.01);
    spin->setValue(value);
    return spin;
}

// Returns the box and hands its layout back through the reference. The layout is built on the
// group, which installs and owns it, so the caller deletes neither.
QGroupBox* Group(QWidget* parent, const char* name, const char* title, QVBoxLayout*& layout)
{
    auto* group = Named<QGroupBox>(parent, name);
    group->setTitle(Tr(title));
    layout = new QVBoxLayout(group);
    return group;
}

} // namespace

// Call it once, on a dialog that has no layout yet: a widget keeps its first layout and refuses a
// second. The form's pointers are null until this has run.
void ARFactoryDebugForm::SetupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("ARFactoryDebug"));
    dialog->resize(290, 884);
    dialog->setWindowTitle(Tr("AR Factory Debug Dialog"));
    auto* column = new QVBoxLayout(dialog);

    // Shared by the five groups. Each Group call points it at a new layout, so a group's widgets
    // must be added before the next Group call.
    QVBoxLayout* box = nullptr;
    grpARAttributes = Group(dialog, "grpARAttributes", "AR Attributes", box);
    lblWidth = Label(grpARAttributes, "lblWidth", "Width (in meters)");
    spinWidth = Spin(grpARAttributes, "spinWidth", 3, 100.0, 0.25);
    lblHeight = Label(grpARAttributes, "lblHeight", "Height (in meters)");
    spinHeight = Spin(grpARAttributes, "spinHeight", 3, 100.0, 0.25);
    lblDepth = Label(grpARAttributes, "lblDepth", "Depth (in meters)");
    spinDepth = Spin(grpARAttributes, "spinDepth", 3, 100.0, 0.25);
    lblScaling = Label(grpARAttributes, "lblScaling", "Scaling (in percent)");
    spinScaling = Spin(grpARAttributes, "spinScaling", 2, 10000.0, 100.0);
    chkPlaceable = Named<QCheckBox>(grpARAttributes, "chkPlaceable");
    chkPlaceable->setText(Tr("Placeable"));
    chkUseMasksInAR = Named<QCheckBox>(grpARAttributes, "chkUseMasksInAR");
    chkUseMasksInAR->setText(Tr("Use Session Masks in AR"));
    // Nothing in this form enables it again; that is left to the code that knows the session's
    // masks.
    chkUseMasksInAR->setEnabled(false);
    lblBoundary = Label(grpARAttributes, "lblBoundary", "Boundary: empty");
    // Assigning works without existing attributes, so this button starts enabled. Restore and
    // remove need attributes in the session and start disabled, matching the label's first text.
    btnAssignARAttributes = Button(grpARAttributes, "btnAssignARAttributes", "Assign AR Attributes To Session");
    btnRestoreARAttributes =
        Button(grpARAttributes, "btnRestoreARAttributes", "Restore AR Attributes From Session", false);
    btnRemoveARAttributes = Button(grpARAttributes, "btnRemoveARAttributes", "Remove AR Attributes From Session", false);
    lblARAttributes = Label(grpARAttributes, "lblARAttributes", "No AR attributes found in session");
    // The order of the list is the order on screen. The casts give the braced list a single
    // element type, without which the loop could not deduce it. A widget left out would still be a
    // child of the group, but unplaced and drawn over its top left corner.
    for (QWidget* widget : {static_cast<QWidget*>(lblWidth), static_cast<QWidget*>(spinWidth),
                            static_cast<QWidget*>(lblHeight), static_cast<QWidget*>(spinHeight),
                            static_cast<QWidget*>(lblDepth), static_cast<QWidget*>(spinDepth),
                            static_cast<QWidget*>(lblScaling), static_cast<QWidget*>(spinScaling),
                            static_cast<QWidget*>(chkPlaceable), static_cast<QWidget*>(chkUseMasksInAR),
                            static_cast<QWidget*>(lblBoundary), static_cast<QWidget*>(btnAssignARAttributes),
                            static_cast<QWidget*>(btnRestoreARAttributes), static_cast<QWidget*>(btnRemoveARAttributes),
                            static_cast<QWidget*>(lblARAttributes)})
        box->addWidget(widget);
    column->addWidget(grpARAttributes);

    grpSessionMasks = Group(dialog, "grpSessionMasks", "Session Masks", box);
    btnRemoveMasks = Button(grpSessionMasks, "btnRemoveMasks", "Remove Masks From Session", false);
    lblSessionMasks = Label(grpSessionMasks, "lblSessionMasks", "No masks found in session");
    box->addWidget(btnRemoveMasks);
    box->addWidget(lblSessionMasks);
    column->addWidget(grpSessionMasks);

    grpImportMasks = Group(dialog, "grpImportMasks", "Import Masks", box);
    btnImportPNG = Button(grpImportMasks, "btnImportPNG", "Import PNG files with transparency (alpha channel)");
    btnImportZip = Button(grpImportMasks, "btnImportZip", "Import From Zip");
    // Disabled because there is no import to assign yet, as the label below it says.
    btnAssignMasksToSession = Button(grpImportMasks, "btnAssignMasksToSession", "Assign Masks To Session", false);
    lblImportMasks = Label(grpImportMasks, "lblImportMasks", "No masks imported yet");
    box->addWidget(btnImportPNG);
    box->addWidget(btnImportZip);
    box->addWidget(btnAssignMasksToSession);
    box->addWidget(lblImportMasks);
    column->addWidget(grpImportMasks);

    grbExport = Group(dialog, "grbExport", "Export Masks", box);
    btnExportPNG = Button(grbExport, "btnExportPNG", "Export PNG 4-channel files");
    box->addWidget(btnExportPNG);
    column->addWidget(grbExport);

    grbRemovBG = Group(dialog, "grbRemovBG", "Remove BG", box);
    lblApiKey = Label(grbRemovBG, "lblApiKey", "API key");
    txtApiKey = Named<QLineEdit>(grbRemovBG, "txtApiKey");
    // The key is a secret: shown as bullets and never copied out.
    MakeApiKeyField(txtApiKey);
    btnFetchInfo = Button(grbRemovBG, "btnFetchInfo", "Fetch Account Info");
    btnRemoveBG = Button(grbRemovBG, "btnRemoveBG", "Try Removal API");
    box->addWidget(lblApiKey);
    box->addWidget(txtApiKey);
    box->addWidget(btnFetchInfo);
    box->addWidget(btnRemoveBG);
    column->addWidget(grbRemovBG);

    // Takes up spare height, so the groups stay together at the top and the progress bar and
    // status line at the bottom. The 40 is a preferred height, not a fixed one.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    progressBar = Named<QProgressBar>(dialog, "progressBar");
    // A new QProgressBar has no value and shows no text; setting 0 makes it read 0% from the
    // start.
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    column->addWidget(progressBar);
    // A child of the dialog itself, not of a group, since the status concerns imports and exports
    // alike.
    lblStatus = Label(dialog, "lblStatus", "Ready");
    column->addWidget(lblStatus);
}
