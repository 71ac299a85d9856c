/*
 * Builds a settings window in two parts: a scroll area holding the title row with the language box
 * and an empty view frame, and below it a fixed row with version, link and buttons. setupUi fills
 * the scrolled widget completely before handing it to the scroll area, stacks both parts in
 * verticalLayout_2 and ends with retranslateUi. The view rows, the languages and the texts of
 * lblVersion and lblOrbqUrl are left for the form's user to supply.
 */
#include "GUI/ui/settings/SettingsForm.h"

#include "widgets/controls/ComboBox.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Layout cannot be deduced from the arguments, so each call names it. The owner must not have a
// layout yet, because the constructor installs the new one on it.
template <class Layout>
Layout* MakeLayout(QWidget* owner, const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

} // namespace

void SettingsForm::setupUi(QWidget* dialog)
{
    // A name the caller has already given the window is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaSettings"));
    dialog->resize(565, 208);
    dialog->setStyleSheet(QString());
    verticalLayout_2 = MakeLayout<QVBoxLayout>(dialog, "verticalLayout_2", 0, 0, 0, 0, 0);
    scrollArea = new QScrollArea(dialog);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setLineWidth(0);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the scroll area's size hint follow its contents, so the window's preferred size can
    // grow with the rows.
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The content widget follows the viewport's width, which matters here because the horizontal
    // scroll bar is switched off.
    scrollArea->setWidgetResizable(true);
    // Has no parent yet; scrollArea->setWidget below takes ownership of it.
    scrollMainWidget = new QWidget();
    scrollMainWidget->setObjectName(QStringLiteral("scrollMainWidget"));
    verticalLayout_4 = MakeLayout<QVBoxLayout>(scrollMainWidget, "verticalLayout_4", 0, 0, 0, 0, 0);
    frMain = MakeFrame(scrollMainWidget, "frMain");
    verticalLayout_3 = MakeLayout<QVBoxLayout>(frMain, "verticalLayout_3", 0, 0, 0, 0, 0);

    frTitle = new QFrame(frMain);
    frTitle->setObjectName(QStringLiteral("frTitle"));
    horizontalLayout_15 = MakeLayout<QHBoxLayout>(frTitle, "horizontalLayout_15", 6, 30, 20, 30, 15);
    lblTitle = new QLabel(frTitle);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    horizontalLayout_15->addWidget(lblTitle);
    horizontalLayout_15->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lblLanguage = new QLabel(frTitle);
    lblLanguage->setObjectName(QStringLiteral("lblLanguage"));
    // Starts from a copy of the label's font, so family and size stay and just the weight changes.
    QFont bold = lblLanguage->font();
    bold.setWeight(75);
    lblLanguage->setFont(bold);
    horizontalLayout_15->addWidget(lblLanguage);
    cmbLanguages = new vexawidgets::ComboBox(frTitle);
    cmbLanguages->setObjectName(QStringLiteral("cmbLanguages"));
    horizontalLayout_15->addWidget(cmbLanguages);
    // Spare width is shared 20:40:0:10 among title, spacer, language label and combo box. The
    // label's 0 keeps it at its hinted width, right beside the box.
    horizontalLayout_15->setStretch(0, 20);
    horizontalLayout_15->setStretch(1, 40);
    horizontalLayout_15->setStretch(2, 0);
    horizontalLayout_15->setStretch(3, 10);
    verticalLayout_3->addWidget(frTitle);

    frView = new QFrame(frMain);
    frView->setObjectName(QStringLiteral("frView"));
    // Left empty; whatever is added to it scrolls together with the title row.
    vViewLayout = MakeLayout<QVBoxLayout>(frView, "vViewLayout", 0, 0, 0, 0, 0);
    verticalLayout_3->addWidget(frView);

    // The buttons' row stays under the scrolled rows, in sight however tall
    // the rows are.
    frBtns = new QFrame(dialog);
    frBtns->setObjectName(QStringLiteral("frBtns"));
    btnHLayout = MakeLayout<QHBoxLayout>(frBtns, "btnHLayout", 20, 30, 15, 30, 15);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    lblVersion = new QLabel(frBtns);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    verticalLayout->addWidget(lblVersion);
    lblOrbqUrl = new QLabel(frBtns);
    lblOrbqUrl->setObjectName(QStringLiteral("lblOrbqUrl"));
    lblOrbqUrl->setOpenExternalLinks(true);
    // 13 is 1 + 4 + 8 in Qt's flags: text selectable by mouse, and links usable by mouse and by
    // keyboard.
    lblOrbqUrl->setTextInteractionFlags(Qt::TextInteractionFlags(13));
    verticalLayout->addWidget(lblOrbqUrl);
    btnHLayout->addLayout(verticalLayout);
    btnHLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnCheckUpdates = new QPushButton(frBtns);
    btnCheckUpdates->setObjectName(QStringLiteral("btnCheckUpdates"));
    // In a QDialog, Enter can trigger an auto-default button. Turning this off here and on for
    // btnClose keeps Enter from starting an update check by default.
    btnCheckUpdates->setAutoDefault(false);
    btnHLayout->addWidget(btnCheckUpdates);
    btnClose = new QPushButton(frBtns);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(true);
    btnHLayout->addWidget(btnClose);
    btnHLayout->setStretch(0, 30);
    btnHLayout->setStretch(1, 10);
    btnHLayout->setStretch(2, 30);
    btnHLayout->setStretch(3, 25);

    verticalLayout_4->addWidget(frMain);
    // Must follow the installation of verticalLayout_4: a layout added to the widget after
    // setWidget would leave the contents invisible.
    scrollArea->setWidget(scrollMainWidget);
    verticalLayout_2->addWidget(scrollArea);
    verticalLayout_2->addWidget(frBtns);
    retranslateUi(dialog);
}

// Needs the widgets from setupUi and can be repeated on a language change. The version and link
// labels are not touched, so their texts survive it.
void SettingsForm::retranslateUi(QWidget* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("VexaSettings", text); };
    dialog->setWindowTitle(tr("Help & Options"));
    // QLabel reads an ampersand as a shortcut mark only when it has a buddy; none is set here, so
    // it is shown as written.
    lblTitle->setText(tr("Help & Options"));
    lblLanguage->setText(tr("Language:"));
    btnCheckUpdates->setText(tr("Check updates"));
    btnClose->setText(tr("Close"));
}
