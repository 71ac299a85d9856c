/*
 * Builds the widget tree of the tutorial screen and fills in its fixed texts. setupUi creates
 * everything from the outside in: the page area, the row holding both button columns and the
 * illustrations, then the text under them. Each widget and layout gets a Qt parent as it is made,
 * so the dialog owns the tree and the form's public members are plain pointers that die with it.
 * The two small factories keep frames and buttons alike, and setupUi ends with retranslateUi,
 * which can run again later but needs the widgets to exist.
 */
#include "screens/tutorial/VexaTutorialDialogForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Several of these rules can match one button at the same time, and for equal weight Qt lets the
// later one win. A checked button under the pointer therefore takes the checked colour, not the
// hover one, and a disabled button is grey whatever else holds. Keep the order when adding rules.
// The last rule finds its widget by object name, so it depends on the name given in setupUi.
const char* const kStyleSheet = "QToolButton{\n"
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
                                "QWidget #tutorialWidget{\n"
                                "background-color: white;\n"
                                "}";

// The parent owns the frame, so callers never delete it. The object name is what style sheets and
// findChild go by.
QFrame* MakeFrame(const QString& name, QWidget* parent, QFrame::Shape shape, QFrame::Shadow shadow)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(shape);
    frame->setFrameShadow(shadow);
    return frame;
}

// The icon's three pictures: normal, disabled ("_locked") and active or
// selected ("_selected").
QToolButton* MakeNavigationButton(const QString& name, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // With "white_next" this gives ":/Revidovuz/icons/white_next.ico" and, for the other states,
    // "white_next_locked.ico" and "white_next_selected.ico". A new button needs all three
    // resources under the same stem.
    const QString base = QStringLiteral(":/Revidovuz/icons/") + icon;
    QIcon pictures;
    pictures.addFile(base + QStringLiteral(".ico"), QSize(), QIcon::Normal, QIcon::Off);
    pictures.addFile(base + QStringLiteral("_locked.ico"), QSize(), QIcon::Disabled, QIcon::Off);
    pictures.addFile(base + QStringLiteral("_selected.ico"), QSize(), QIcon::Active, QIcon::Off);
    pictures.addFile(base + QStringLiteral("_selected.ico"), QSize(), QIcon::Selected, QIcon::Off);
    button->setIcon(pictures);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Auto-raise does more than flatten the button: Qt's styles pick the Active picture under the
    // pointer only for auto-raised tool buttons, so without it the "_selected" picture would not
    // appear on hover.
    button->setAutoRaise(true);
    return button;
}

QLabel* MakeImageLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Call it once for a dialog: the outer layout installs itself on the dialog, and a widget can have
// only one layout.
void VexaTutorialDialogForm::setupUi(QDialog* dialog)
{
    // A name the caller has already given is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaTutorialDialog"));
    dialog->resize(818, 580);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    tutorialWidget = new QWidget(dialog);
    tutorialWidget->setObjectName(QStringLiteral("tutorialWidget"));
    // Set on the page area and not on the dialog, so the rules reach this widget and its
    // descendants, the three tool buttons among them, and no widget outside it.
    tutorialWidget->setStyleSheet(QString::fromLatin1(kStyleSheet));
    verticalLayout_6 = new QVBoxLayout(tutorialWidget);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setSpacing(10);
    verticalLayout_6->setContentsMargins(0, 0, 0, 0);

    frame_2 = MakeFrame(QStringLiteral("frame_2"), tutorialWidget, QFrame::StyledPanel, QFrame::Raised);
    horizontalLayout = new QHBoxLayout(frame_2);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    leftNavigation = MakeFrame(QStringLiteral("leftNavigation"), frame_2, QFrame::StyledPanel, QFrame::Raised);
    verticalLayout_3 = new QVBoxLayout(leftNavigation);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(10);
    verticalLayout_3->setContentsMargins(10, 10, 10, 10);
    btnPrev = MakeNavigationButton(QStringLiteral("btnPrev"), QStringLiteral("white_previous"), leftNavigation);
    verticalLayout_3->addWidget(btnPrev, 0, Qt::AlignHCenter);
    // The expanding spacer takes up the spare height under the button and so holds Prev at the top
    // of its column.
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addWidget(leftNavigation);

    frameImage = MakeFrame(QStringLiteral("frameImage"), frame_2, QFrame::NoFrame, QFrame::Sunken);
    frameImage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    horizontalLayout_2 = new QHBoxLayout(frameImage);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(10);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    labelImage2 = MakeImageLabel(QStringLiteral("labelImage2"), frameImage);
    labelImage1 = MakeImageLabel(QStringLiteral("labelImage1"), frameImage);
    // The second label is added first, so in a left-to-right layout labelImage2 stands to the left
    // of labelImage1. Swapping these two calls would swap the illustrations.
    horizontalLayout_2->addWidget(labelImage2, 0, Qt::AlignHCenter);
    horizontalLayout_2->addWidget(labelImage1, 0, Qt::AlignHCenter);
    // Only the image frame has a stretch factor in this row. When the window widens, the extra
    // width goes to the illustrations and the button columns keep their own width.
    horizontalLayout->addWidget(frameImage, 1);

    rightNavigation = MakeFrame(QStringLiteral("rightNavigation"), frame_2, QFrame::StyledPanel, QFrame::Raised);
    verticalLayout_5 = new QVBoxLayout(rightNavigation);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    verticalLayout_5->setSpacing(10);
    verticalLayout_5->setContentsMargins(10, 10, 10, 20);
    btnNext = MakeNavigationButton(QStringLiteral("btnNext"), QStringLiteral("white_next"), rightNavigation);
    verticalLayout_5->addWidget(btnNext, 0, Qt::AlignHCenter);
    // Here the spacer sits between two buttons: Next stays at the top, level with Prev, and Skip
    // is pushed to the bottom.
    verticalLayout_5->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    btnSkip = MakeNavigationButton(QStringLiteral("btnSkip"), QStringLiteral("white_skip"), rightNavigation);
    verticalLayout_5->addWidget(btnSkip, 0, Qt::AlignHCenter);
    horizontalLayout->addWidget(rightNavigation);

    // The same idea vertically: the picture row takes the spare height, and the text frame below
    // gets what its label asks for.
    verticalLayout_6->addWidget(frame_2, 1);

    frameTitle = MakeFrame(QStringLiteral("frameTitle"), tutorialWidget, QFrame::NoFrame, QFrame::Sunken);
    verticalLayout_2 = new QVBoxLayout(frameTitle);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    title = new QLabel(frameTitle);
    title->setObjectName(QStringLiteral("title"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setWeight(75);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    // Page texts can be longer than the window is wide. Wrapping lets the label grow in height
    // instead of forcing the dialog wider.
    title->setWordWrap(true);
    verticalLayout_2->addWidget(title);
    verticalLayout_6->addWidget(frameTitle);

    verticalLayout->addWidget(tutorialWidget);
    retranslateUi(dialog);
}

void VexaTutorialDialogForm::retranslateUi(QDialog* dialog)
{
    // The form is not a QObject and has no tr() of its own, so the context is passed by hand. It
    // has to match the context in the translation files; where no translation is found,
    // translate() returns the English text given here.
    const char* context = "VexaTutorialDialog";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Turntable Tutorial"));
    btnPrev->setText(QCoreApplication::translate(context, "Prev"));
    btnNext->setText(QCoreApplication::translate(context, "Next"));
    btnSkip->setText(QCoreApplication::translate(context, "Skip"));
    // This puts the placeholder into the label that shows the page text. After a call made while a
    // page is open, for instance on a language change, the page's text has to be set again.
    title->setText(QCoreApplication::translate(context, "Title"));
}
