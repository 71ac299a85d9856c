#include "GUI/ui/productiontracking/ProductionTrackingForm.h"

#include "widgets/controls/ComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setLineWidth(0);
    return frame;
}

template <class Layout>
Layout* MakeLayout(QWidget* owner, const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

void MakeBold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    MakeBold(label);
    return label;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    MakeBold(group);
    group->setAlignment(Qt::AlignCenter);
    group->setFlat(true);
    return group;
}

// A label over its field, 10 pixels apart.
void AddPair(QVBoxLayout* groupLayout, const char* name, QLabel* label, QWidget* field)
{
    auto* pair = new QVBoxLayout;
    pair->setObjectName(QString::fromLatin1(name));
    pair->setSpacing(10);
    pair->addWidget(label);
    pair->addWidget(field);
    groupLayout->addLayout(pair);
}

vexawidgets::ComboBox* MakeMethodCombo(QWidget* parent, const char* name)
{
    auto* combo = new vexawidgets::ComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setIconSize(QSize(30, 30));
    // The group's bold title font is not the fields' font.
    QFont font = combo->font();
    font.setBold(false);
    combo->setFont(font);
    return combo;
}

template <class Field>
Field* MakePlainField(QWidget* parent, const char* name)
{
    auto* field = new Field(parent);
    field->setObjectName(QString::fromLatin1(name));
    QFont font = field->font();
    font.setBold(false);
    field->setFont(font);
    return field;
}

// A body editor asks for a few lines rather than a text editor's tall
// default, so the form opens at its designed size; it grows with the dialog.
class JsonEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;
    QSize sizeHint() const override { return QSize(QTextEdit::sizeHint().width(), 60); }
    QSize minimumSizeHint() const override { return QSize(QTextEdit::minimumSizeHint().width(), 44); }
};

QTextEdit* MakeJsonField(QWidget* parent, const char* name)
{
    auto* field = new JsonEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    QFont font = field->font();
    font.setBold(false);
    field->setFont(font);
    field->setAcceptRichText(false);
    return field;
}

QPushButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

void ProductionTrackingForm::setupUi(QWidget* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ProductionTracking"));
    dialog->resize(827, 482);

    dialogLayout = MakeLayout<QHBoxLayout>(dialog, "dialogLayout", 0, 0, 0, 0, 0);
    frMain = MakeFrame(dialog, "frMain");
    mainLayout = MakeLayout<QVBoxLayout>(frMain, "mainLayout", 0, 0, 0, 0, 0);

    frUp = MakeFrame(frMain, "frUp");
    upLayout = MakeLayout<QVBoxLayout>(frUp, "upLayout", 30, 30, 30, 30, 40);
    checkActivateEvent = new QCheckBox(frUp);
    checkActivateEvent->setObjectName(QStringLiteral("checkActivateEvent"));
    upLayout->addWidget(checkActivateEvent);

    frEvents = MakeFrame(frUp, "frEvents");
    eventsLayout = MakeLayout<QHBoxLayout>(frEvents, "eventsLayout", 20, 0, 0, 0, 0);

    grBoxStart = MakeGroup(frEvents, "grBoxStart");
    auto* startLayout = MakeLayout<QVBoxLayout>(grBoxStart, "startLayout", 30, 0, 15, 0, 0);
    lblMethodStart = MakeLabel(grBoxStart, "lblMethodStart");
    cmbMethodStart = MakeMethodCombo(grBoxStart, "cmbMethodStart");
    AddPair(startLayout, "methodStartLayout", lblMethodStart, cmbMethodStart);
    lblURLStart = MakeLabel(grBoxStart, "lblURLStart");
    txtURLStart = MakePlainField<QLineEdit>(grBoxStart, "txtURLStart");
    AddPair(startLayout, "urlStartLayout", lblURLStart, txtURLStart);
    lblJSONStart = MakeLabel(grBoxStart, "lblJSONStart");
    textJSONStart = MakeJsonField(grBoxStart, "textJSONStart");
    AddPair(startLayout, "jsonStartLayout", lblJSONStart, textJSONStart);
    eventsLayout->addWidget(grBoxStart);

    grBoxSave = MakeGroup(frEvents, "grBoxSave");
    auto* saveLayout = MakeLayout<QVBoxLayout>(grBoxSave, "saveLayout", 30, 0, 15, 0, 0);
    lblMethodSave = MakeLabel(grBoxSave, "lblMethodSave");
    cmbMethodSave = MakeMethodCombo(grBoxSave, "cmbMethodSave");
    AddPair(saveLayout, "methodSaveLayout", lblMethodSave, cmbMethodSave);
    lblURLSave = MakeLabel(grBoxSave, "lblURLSave");
    txtURLSave = MakePlainField<QLineEdit>(grBoxSave, "txtURLSave");
    AddPair(saveLayout, "urlSaveLayout", lblURLSave, txtURLSave);
    lblJSONSave = MakeLabel(grBoxSave, "lblJSONSave");
    textJSONSave = MakeJsonField(grBoxSave, "textJSONSave");
    AddPair(saveLayout, "jsonSaveLayout", lblJSONSave, textJSONSave);
    eventsLayout->addWidget(grBoxSave);

    upLayout->addWidget(frEvents);
    mainLayout->addWidget(frUp, 1);

    frButtons = MakeFrame(frMain, "frButtons");
    buttonsLayout = MakeLayout<QHBoxLayout>(frButtons, "buttonsLayout", 20, 30, 25, 30, 25);
    buttonsLayout->addItem(new QSpacerItem(450, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnSave = MakeButton(frButtons, "btnSave");
    btnCancel = MakeButton(frButtons, "btnCancel");
    buttonsLayout->addWidget(btnSave);
    buttonsLayout->addWidget(btnCancel);
    mainLayout->addWidget(frButtons);

    dialogLayout->addWidget(frMain);
    retranslateUi(dialog);
}

void ProductionTrackingForm::retranslateUi(QWidget* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ProductionTracking", text); };
    dialog->setWindowTitle(tr("Events for shooting"));
    checkActivateEvent->setText(tr("Activate events"));
    grBoxStart->setTitle(tr("On Start Event"));
    lblMethodStart->setText(tr("Method"));
    lblURLStart->setText(tr("URL"));
    lblJSONStart->setText(tr("JSON"));
    grBoxSave->setTitle(tr("On Save Event"));
    lblMethodSave->setText(tr("Method"));
    lblURLSave->setText(tr("URL"));
    lblJSONSave->setText(tr("JSON"));
    btnSave->setText(tr("Save"));
    btnCancel->setText(tr("Cancel"));
}
