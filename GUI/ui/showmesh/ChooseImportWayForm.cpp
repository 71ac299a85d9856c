/*
 * Builds the import choice screen as a tree of Qt widgets and leaves a pointer to each named part
 * in the form's fields. The helpers in the unnamed namespace create a styled piece that is
 * parented at once, and setupUi nests these pieces from the outside in: title, two choice columns,
 * then the bottom row. Resources have to be registered before the first picture is loaded, so that
 * call comes first. The texts come last, because retranslateUi dereferences labels and buttons
 * that setupUi must have created. No signal is connected here, so the buttons stay inert until a
 * caller connects them.
 */
#include "GUI/ui/showmesh/ChooseImportWayForm.h"

#include "GUI/ui/showmesh/VexaShowMeshForm.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The object name lets style sheets (#name) and findChild reach the frame. With NoFrame nothing is
// drawn, so the Raised shadow shows only if someone later sets another shape.
QFrame* NewFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// The picture argument is a bare file name that is appended to the resource prefix. A name the
// resources do not hold gives a null pixmap and an empty label, not an error, so check the screen
// after renaming a file.
QLabel* NewIcon(QWidget* parent, const char* name, const char* picture, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(QPixmap(QStringLiteral(":/Revidovuz/icons/grey/windowIcons/") + QLatin1String(picture)));
    label->setAlignment(alignment);
    return label;
}

// Leaves the text empty; retranslateUi fills it in. On Qt 5's weight scale 75 is QFont::Bold, so
// setBold and setWeight agree, and changing one means changing the other.
QLabel* NewChoiceText(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font;
    font.setBold(true);
    font.setWeight(75);
    label->setFont(font);
    label->setLineWidth(0);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A browse button centred in its own row.
QFrame* NewButtonRow(QWidget* parent, const char* frameName, const char* layoutName, const char* buttonName,
                     QHBoxLayout*& layout, QPushButton*& button)
{
    // The row is the return value, while the layout and the button go out through the two
    // reference parameters. A call therefore fills three fields of the form at once.
    QFrame* row = NewFrame(parent, frameName);
    layout = new QHBoxLayout(row);
    layout->setSpacing(6);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setContentsMargins(11, 0, 11, 0);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    button = new QPushButton(row);
    button->setObjectName(QLatin1String(buttonName));
    // Fixed in both directions holds the button at its size hint, so all spare width goes to the
    // two equal spacers and the button stays in the middle.
    button->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    layout->addWidget(button);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

// Installs the column as the frame's own layout, so it can be used once per frame: a widget holds
// one layout, and a second one built on it is not installed.
QVBoxLayout* NewColumn(QFrame* frame, const char* name)
{
    auto* column = new QVBoxLayout(frame);
    column->setSpacing(10);
    column->setObjectName(QLatin1String(name));
    column->setContentsMargins(0, 30, 0, 30);
    return column;
}

} // namespace

// Call it once per widget, since the outer layout is installed on the widget itself. A second call
// would overwrite the fields with new objects while the first set still sits in the tree.
void ChooseImportWayForm::setupUi(QWidget* widget)
{
    // Must run before the first NewIcon call: QPixmap reads its resource path immediately, and
    // registering later would not fill a label that already holds a null pixmap.
    InitShowMeshFormResources();
    // A name the caller has already given is kept, so style sheets or lookups that use it go on
    // working.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("ChooseImportWay"));
    widget->resize(651, 428);
    vlMain_2 = new QVBoxLayout(widget);
    vlMain_2->setSpacing(0);
    vlMain_2->setObjectName(QStringLiteral("vlMain_2"));
    vlMain_2->setContentsMargins(0, 0, 0, 0);
    frMain = NewFrame(widget, "frMain");
    vlMain = new QVBoxLayout(frMain);
    vlMain->setSpacing(0);
    vlMain->setObjectName(QStringLiteral("vlMain"));
    vlMain->setContentsMargins(0, 0, 0, 0);

    frUp = NewFrame(frMain, "frUp");
    verticalLayout = new QVBoxLayout(frUp);
    verticalLayout->setSpacing(20);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(30, 30, 30, 50);
    lblTitle = new QLabel(frUp);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    verticalLayout->addWidget(lblTitle);
    frUpButtons = NewFrame(frUp, "frUpButtons");
    horizontalLayout = new QHBoxLayout(frUpButtons);
    horizontalLayout->setSpacing(20);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    frUpLeft = NewFrame(frUpButtons, "frUpLeft");
    verticalLayout_3 = NewColumn(frUpLeft, "verticalLayout_3");
    label_4 = NewIcon(frUpLeft, "label_4", "picture.svg", Qt::AlignCenter);
    verticalLayout_3->addWidget(label_4);
    label_6 = NewChoiceText(frUpLeft, "label_6");
    verticalLayout_3->addWidget(label_6);
    // Besides the row it returns, this call sets horizontalLayout_3 and btnBrowseLeft;
    // retranslateUi needs the button.
    frame = NewButtonRow(frUpLeft, "frame", "horizontalLayout_3", "btnBrowseLeft", horizontalLayout_3, btnBrowseLeft);
    verticalLayout_3->addWidget(frame);
    horizontalLayout->addWidget(frUpLeft);

    frUpRight = NewFrame(frUpButtons, "frUpRight");
    verticalLayout_2 = NewColumn(frUpRight, "verticalLayout_2");
    label_5 = NewIcon(frUpRight, "label_5", "3d_export.svg", Qt::AlignCenter);
    verticalLayout_2->addWidget(label_5);
    label_7 = NewChoiceText(frUpRight, "label_7");
    verticalLayout_2->addWidget(label_7);
    frame_2 = NewButtonRow(frUpRight, "frame_2", "horizontalLayout_4", "btnBrowseRight", horizontalLayout_4,
                           btnBrowseRight);
    verticalLayout_2->addWidget(frame_2);
    horizontalLayout->addWidget(frUpRight);
    verticalLayout->addWidget(frUpButtons);
    // Stretch indices are item positions: 0 is the title, 1 the frame with the two choices. At the
    // start size the upper part is about 343 high; less margins of 30 and 50 and a gap of 20, 243
    // remain, split 75:345 into roughly 43 and 200 if the minimum sizes allow it.
    verticalLayout->setStretch(0, 75);
    verticalLayout->setStretch(1, 345);
    vlMain->addWidget(frUp);

    frButtons = NewFrame(frMain, "frButtons");
    horizontalLayout_2 = new QHBoxLayout(frButtons);
    horizontalLayout_2->setSpacing(20);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(30, 25, 30, 25);
    lblBtnIcon = NewIcon(frButtons, "lblBtnIcon", "texture_quality.svg", Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout_2->addWidget(lblBtnIcon);
    lblDescription = new QLabel(frButtons);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    // Without wrapping, the whole description would sit on one line and its length would force a
    // minimum width on the dialog.
    lblDescription->setWordWrap(true);
    horizontalLayout_2->addWidget(lblDescription);
    btnCancel = new QPushButton(frButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // An explicit normal weight (50 on Qt 5's scale) also stops the button from inheriting a bold
    // font from its parents.
    QFont normal;
    normal.setBold(false);
    normal.setWeight(50);
    btnCancel->setFont(normal);
    horizontalLayout_2->addWidget(btnCancel);
    // Icon, description and Cancel share the width 30:345:115. At 651 wide, margins of 60 and two
    // gaps of 20 leave 551, which gives about 34, 388 and 129 unless a size limit intervenes.
    // Inserting a widget before one of them shifts these indices.
    horizontalLayout_2->setStretch(0, 30);
    horizontalLayout_2->setStretch(1, 345);
    horizontalLayout_2->setStretch(2, 115);
    vlMain->addWidget(frButtons);
    // The ratio 345:85 gives about 343 and 85 of the starting height of 428, again subject to the
    // minimum sizes of both parts.
    vlMain->setStretch(0, 345);
    vlMain->setStretch(1, 85);
    vlMain_2->addWidget(frMain);
    retranslateUi(widget);
}

// Changes texts only, so it can be run again after a language change, but not before setupUi,
// while the fields are still null.
void ChooseImportWayForm::retranslateUi(QWidget* widget)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ChooseImportWay", text); };
    widget->setWindowTitle(tr("Import Files"));
    lblTitle->setText(tr("Import Files"));
    // The three picture labels keep their empty text: setting one would
    // drop the picture.
    label_6->setText(tr("Create a 3D view\n from images"));
    btnBrowseLeft->setText(tr("Browse files"));
    label_7->setText(tr("Create a 3D view\n from OBJ or STL"));
    btnBrowseRight->setText(tr("Browse files"));
    // The source text is a key, not a sentence. translate returns its input when no translation is
    // found, so the label then shows the key itself, and even the English text has to come from a
    // translation.
    lblDescription->setText(tr("#ImportFilesDescription"));
    btnCancel->setText(tr("Cancel"));
}
