/*
 * Fills a given frame with a centred row of five push buttons and stores them in the form's
 * fields. setupUi creates and names the buttons, lays them out, sets their texts and finally
 * connects slots by name, a step that depends on the names and children already being there. What
 * a click does is left to the owner of the frame.
 */
#include "GUI/ui/showmesh/ImportedMeshSettingsForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>

namespace {

QPushButton* NewButton(QFrame* frame, const char* name)
{
    auto* button = new QPushButton(frame);
    button->setObjectName(QLatin1String(name));
    button->setFlat(false);
    return button;
}

} // namespace

void ImportedMeshSettingsForm::setupUi(QFrame* frame)
{
    if (frame->objectName().isEmpty())
        frame->setObjectName(QStringLiteral("VexaImportedMeshSettings"));
    frame->resize(804, 65);
    // The QFrame selector also matches descendants derived from QFrame, such as a QLabel added
    // later. QPushButton is not one of them, so the buttons keep their own background.
    frame->setStyleSheet(QStringLiteral("QFrame{\n\tbackground-color: white;\n}"));
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setSpacing(20);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(11, 11, 11, 11);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnFlipX = NewButton(frame, "btnFlipX");
    btnFlipY = NewButton(frame, "btnFlipY");
    btnFlipZ = NewButton(frame, "btnFlipZ");
    btnVerticalX = NewButton(frame, "btnVerticalX");
    btnVerticalZ = NewButton(frame, "btnVerticalZ");
    // This list fixes the order from left to right and gives the buttons positions 1 to 5, which
    // the stretch loop below relies on.
    for (QPushButton* button : {btnFlipX, btnFlipY, btnFlipZ, btnVerticalX, btnVerticalZ})
        horizontalLayout->addWidget(button);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The stretches add up to 100: 25 for each outer spacer and 10 for each of the five buttons.
    // Another button needs a new loop bound and a new index for the last spacer.
    horizontalLayout->setStretch(0, 25);
    for (int i = 1; i <= 5; ++i)
        horizontalLayout->setStretch(i, 10);
    horizontalLayout->setStretch(6, 25);
    retranslateUi(frame);
    // Connects slots of the frame that are named on_<object name>_<signal>, such as
    // on_btnFlipX_clicked. Renaming a button therefore silently cuts such a connection.
    QMetaObject::connectSlotsByName(frame);
}

void ImportedMeshSettingsForm::retranslateUi(QFrame* frame)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("VexaImportedMeshSettings", text); };
    frame->setWindowTitle(tr("VexaImportedMeshSettings"));
    btnFlipX->setText(tr("Flip X"));
    btnFlipY->setText(tr("Flip Y"));
    btnFlipZ->setText(tr("Flip Z"));
    btnVerticalX->setText(tr("Set Vertical X"));
    btnVerticalZ->setText(tr("Set Vertical Z"));
}
