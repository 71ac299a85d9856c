/*
 * Builds the mesh result dialog: a render area beside a banner, a grid of texturing parameters and
 * a row of share buttons, stacked in one column. Small helpers create the repeated widget kinds,
 * and setupUi composes them and records them in the form's fields. Icons come from Qt resources
 * that are registered once per process, through a function the import choice form calls too. The
 * spin boxes get their ranges and starting values here, while reading them and reacting to buttons
 * is left to callers. retranslateUi runs at the end of setupUi and may be repeated later.
 */
#include "GUI/ui/showmesh/VexaShowMeshForm.h"

#include "GUI/ui/FormHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// Outside any namespace, as the resource's registration function is.
static void RegisterShowMeshFormIcons()
{
    // The macro declares the registration function at the place where it is used, so inside a
    // namespace it would refer to a function that does not exist. Its argument has to match the
    // name under which the resource was compiled.
    Q_INIT_RESOURCE(showmesh_icons);
}

void InitShowMeshFormResources()
{
    // A function-local static is initialised once, even with several threads, so the lambda runs
    // on the first call and later calls only pass the check. The shared form resources are
    // registered before this form's own icons.
    static const bool registered = [] {
        InitFormResources();
        RegisterShowMeshFormIcons();
        return true;
    }();
    (void)registered;
}

namespace {

// The colour rules for single states have equal specificity, so the later one wins. A button that
// is both hovered and checked takes the checked colour (167, 176, 255), and a disabled one takes
// the grey, whatever else applies. Moving a block changes these outcomes.
const char* const kMainStyleSheet =
    "QToolButton{\n"
    "color: rgb(22, 113, 184);\n"
    "selection-color: yellow;\n"
    "}\n"
    "QToolButton:selected, QToolButton:hover{\n"
    "color: rgb(26, 138, 223);\n"
    "}\n"
    "QToolButton:pressed, QToolButton:hover, QToolButton:checked{\n"
    "border: none;\n"
    "}\n"
    "QToolButton:checked{\n"
    "color: rgb(167, 176, 255);\n"
    "}\n"
    "QToolButton:disabled{\n"
    "color: rgb(182, 182, 182);\n"
    "}\n"
    "QWidget#fusionWidget{\n"
    "background-color: white;\n"
    "}";

// The shape is a parameter because the parameter panel wants a visible StyledPanel outline; with
// the default NoFrame the Raised shadow draws nothing.
QFrame* NewFrame(QWidget* parent, const char* name, QFrame::Shape shape = QFrame::NoFrame)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// The range has to come before the value, because a spin box clamps to its current range. A fresh
// QSpinBox ends at 99, so a starting value of 200 set first would be cut to 99 and stay there.
QSpinBox* NewSpin(QWidget* parent, const QString& name, int maximum, int value)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    spin->setValue(value);
    return spin;
}

QLabel* NewLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Takes three complete resource paths, which lets a button use the same picture for two states, as
// btnEmail and btnMore do.
QToolButton* NewShareButton(QWidget* parent, const char* name, const QString& icon, const QString& locked,
                            const QString& selected)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIcon(FormThreeStateIcon(icon, locked, selected, IconStates::OffOnly));
    return button;
}

QString IconPath(const char* file)
{
    return QStringLiteral(":/Revidovuz/icons/") + QLatin1String(file);
}

// Derives the three paths from one base name: "white_facebook" gives white_facebook.ico,
// white_facebook_locked.ico and white_facebook_selected.ico under the icon prefix. A new button
// that uses this overload needs all three files in the resources.
QToolButton* NewShareButton(QWidget* parent, const char* name, const char* base)
{
    const QString path = IconPath(base);
    return NewShareButton(parent, name, path + QStringLiteral(".ico"), path + QStringLiteral("_locked.ico"),
                          path + QStringLiteral("_selected.ico"));
}

} // namespace

// Meant for a fresh dialog, and called once: it installs the dialog's only layout and overwrites
// every field it fills.
void VexaShowMeshForm::setupUi(QDialog* dialog)
{
    // Comes before any icon is built from a resource path further down.
    InitShowMeshFormResources();
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaShowMesh"));
    // Both this and setModal below make the dialog block the application's other windows. Modality
    // is applied when the window is shown, so it is set while building.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(1031, 642);
    dialog->setFocusPolicy(Qt::NoFocus);
    dialog->setWindowIcon(FormIcon(IconPath("mainIco.ico")));
    dialog->setSizeGripEnabled(false);
    dialog->setModal(true);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    // Small enough for the room a 1024x768 screen leaves beside the left
    // bar: at 800 px the screen's right part lay past the window.
    mainWidget->setMinimumSize(640, 480);
    // Set on mainWidget, the sheet reaches each QToolButton below it, the banner and share buttons
    // included, but not the dialog itself.
    mainWidget->setStyleSheet(QString::fromLatin1(kMainStyleSheet));
    gridLayout_2 = new QGridLayout(mainWidget);
    gridLayout_2->setSpacing(0);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    frame_main = NewFrame(mainWidget, "frame_main");
    verticalLayout_2 = new QVBoxLayout(frame_main);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    frameTop = NewFrame(frame_main, "frameTop");
    horizontalLayout_3 = new QHBoxLayout(frameTop);
    horizontalLayout_3->setSpacing(5);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    outputFrame = NewFrame(frameTop, "outputFrame");
    // The expanding policy makes this frame take the spare width, while the banner frame stays
    // near its size hint.
    outputFrame->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    // Stays empty here; a widget added to this layout fills the whole frame, as margins and
    // spacing are zero.
    mainLayout = new QGridLayout(outputFrame);
    mainLayout->setSpacing(0);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_3->addWidget(outputFrame);
    frameBanner = NewFrame(frameTop, "frameBanner");
    verticalLayout = new QVBoxLayout(frameBanner);
    verticalLayout->setSpacing(10);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 5, 0);
    // Together with its twin below the button, this spacer keeps the banner vertically centred.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    btn3DPrint = new QToolButton(frameBanner);
    btn3DPrint->setObjectName(QStringLiteral("btn3DPrint"));
    btn3DPrint->setIcon(FormIcon(IconPath("banner.png")));
    // Without an explicit size the button would shrink the banner to the style's small tool button
    // icon size.
    btn3DPrint->setIconSize(QSize(101, 234));
    btn3DPrint->setAutoRaise(true);
    verticalLayout->addWidget(btn3DPrint);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_3->addWidget(frameBanner);
    verticalLayout_2->addWidget(frameTop);

    frame_TextureTune = NewFrame(frame_main, "frame_TextureTune", QFrame::StyledPanel);
    frame_TextureTune->setMinimumSize(QSize(100, 100));
    gridLayout_3 = new QGridLayout(frame_TextureTune);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    spinBox_DataCost = NewSpin(frame_TextureTune, QStringLiteral("spinBox_DataCost"), 100000, 60);
    spinBox_SmoothCost = NewSpin(frame_TextureTune, QStringLiteral("spinBox_SmoothCost"), 100000, 10);
    spinBox_SmoothSteps = NewSpin(frame_TextureTune, QStringLiteral("spinBox_SmoothSteps"), 50, 10);
    spinBox_OptimizationSteps = NewSpin(frame_TextureTune, QStringLiteral("spinBox_OptimizationSteps"), 50, 10);
    spinBox_iter = NewSpin(frame_TextureTune, QStringLiteral("spinBox_iter"), 6, 3);
    // NewSpin starts its range at 0, so the lower bound is raised afterwards. The field then
    // accepts 1 to 6 and its starting value of 3 is untouched.
    spinBox_iter->setMinimum(1);
    label_DataCost = NewLabel(frame_TextureTune, QStringLiteral("label_DataCost"));
    label_SmoothSteps = NewLabel(frame_TextureTune, QStringLiteral("label_SmoothSteps"));
    label_OptimizationSteps = NewLabel(frame_TextureTune, QStringLiteral("label_OptimizationSteps"));
    label_SmoothCost = NewLabel(frame_TextureTune, QStringLiteral("label_SmoothCost"));
    label_iter = NewLabel(frame_TextureTune, QStringLiteral("label_iter"));
    // labels and values are matched by index, so both arrays must list the parameters in the same
    // order. This order, not the order of creation, decides what appears where.
    QLabel* const labels[] = {label_DataCost, label_SmoothSteps, label_OptimizationSteps, label_SmoothCost,
                              label_iter};
    QWidget* const values[] = {spinBox_DataCost, spinBox_SmoothSteps, spinBox_OptimizationSteps, spinBox_SmoothCost,
                               spinBox_iter};
    // Pair i takes columns 2i and 2i + 1 of row 0. For i = 3 the label "Smooth Cost" lands in
    // column 6 and its spin box in column 7.
    for (int i = 0; i < 5; ++i) {
        gridLayout_3->addWidget(labels[i], 0, 2 * i);
        gridLayout_3->addWidget(values[i], 0, 2 * i + 1);
    }
    // Starting values by index: the first pair is res 2 with shift 4.0, the second 1 with 2.0, the
    // third 0 with 1.0, and the last three are all zero. Each has to fit the ranges set in the
    // loop, 0 to 3 and 0 to 16, or it is clamped.
    const int resValues[6] = {2, 1, 0, 0, 0, 0};
    const double shiftValues[6] = {4.0, 2.0, 1.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 6; ++i) {
        // Object names count from 1 but the arrays from 0, so spinBox_res[0] is named
        // "spinBox_res1". Keep this in mind when searching by name.
        const QString n = QString::number(i + 1);
        label_res[i] = NewLabel(frame_TextureTune, QStringLiteral("label_res") + n);
        spinBox_res[i] = NewSpin(frame_TextureTune, QStringLiteral("spinBox_res") + n, 3, resValues[i]);
        label_shift[i] = NewLabel(frame_TextureTune, QStringLiteral("label_shift") + n);
        spinBox_shift[i] = new QDoubleSpinBox(frame_TextureTune);
        spinBox_shift[i]->setObjectName(QStringLiteral("spinBox_shift") + n);
        spinBox_shift[i]->setRange(0.0, 16.0);
        spinBox_shift[i]->setSingleStep(0.25);
        spinBox_shift[i]->setValue(shiftValues[i]);
        // Uses the column scheme of row 0, with res in row 1 and shift in row 2. The sixth pair
        // reaches columns 10 and 11, two beyond the last parameter above.
        gridLayout_3->addWidget(label_res[i], 1, 2 * i);
        gridLayout_3->addWidget(spinBox_res[i], 1, 2 * i + 1);
        gridLayout_3->addWidget(label_shift[i], 2, 2 * i);
        gridLayout_3->addWidget(spinBox_shift[i], 2, 2 * i + 1);
    }
    verticalLayout_2->addWidget(frame_TextureTune);

    frameShare = NewFrame(frame_main, "frameShare");
    horizontalLayout = new QHBoxLayout(frameShare);
    horizontalLayout->setSpacing(10);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(20, 0, 20, 0);
    // The only expanding item in this row, so it takes the spare width and pushes the share
    // buttons and the logo label to the right.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    frameShareInner = NewFrame(frameShare, "frameShareInner");
    horizontalLayout_2 = new QHBoxLayout(frameShareInner);
    horizontalLayout_2->setSpacing(50);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(10, 10, 10, 10);
    btnFacebook = NewShareButton(frameShareInner, "btnFacebook", "white_facebook");
    btnTwitter = NewShareButton(frameShareInner, "btnTwitter", "white_twitter");
    btnSketchfab = NewShareButton(frameShareInner, "btnSketchfab", "white_sketchfab");
    // E-mail and More share one picture, without a selected state.
    const QString mail = IconPath("white_sent_emailu.ico");
    const QString mailLocked = IconPath("white_sent_emailu_locked.ico");
    btnEmail = NewShareButton(frameShareInner, "btnEmail", mail, mailLocked, mail);
    btnMore = NewShareButton(frameShareInner, "btnMore", mail, mailLocked, mail);
    btnBack = NewShareButton(frameShareInner, "btnBack", "white_back_new");
    // Decides the order on screen; the buttons already have their parent, and the layout only
    // positions them.
    for (QToolButton* button : {btnFacebook, btnTwitter, btnSketchfab, btnEmail, btnMore, btnBack})
        horizontalLayout_2->addWidget(button);
    horizontalLayout->addWidget(frameShareInner);
    labelIcon = NewLabel(frameShare, QStringLiteral("labelIcon"));
    horizontalLayout->addWidget(labelIcon);
    verticalLayout_2->addWidget(frameShare);

    gridLayout_2->addWidget(frame_main, 0, 0);
    gridLayout->addWidget(mainWidget, 0, 0);
    retranslateUi(dialog);
}

// Needs all labels and buttons in place, so it must not run before setupUi. It leaves spin box
// values alone, so user input survives a language change.
void VexaShowMeshForm::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("VexaShowMesh", text); };
    dialog->setWindowTitle(tr("Ombrantix"));
    btn3DPrint->setText(QString());
    label_DataCost->setText(tr("Data Cost"));
    label_SmoothSteps->setText(tr("Smooth Steps"));
    label_OptimizationSteps->setText(tr("Optimization Steps"));
    label_SmoothCost->setText(tr("Smooth Cost"));
    label_iter->setText(tr("Iterations"));
    for (int i = 0; i < 6; ++i) {
        label_res[i]->setText(tr("res"));
        label_shift[i]->setText(tr("shift"));
    }
    btnFacebook->setText(tr("Facebook"));
    btnTwitter->setText(tr("Twitter"));
    btnSketchfab->setText(tr("Sketchfab"));
    btnEmail->setText(tr("E-mail"));
    btnMore->setText(tr("More..."));
    btnBack->setText(tr("Back..."));
    // setText replaces whatever a QLabel shows, a pixmap included. A caller that puts a logo here
    // has to do so after this call, and again after each later one.
    labelIcon->setText(tr("ICON"));
}
