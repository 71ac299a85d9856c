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

#include <cctype>
#include <string>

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

// One event's group: method, address and JSON body, each under its label;
// the event's name ends the object names ("lblMethodStart", "urlStartLayout").
void BuildEventGroup(QWidget* parent, const std::string& event, QGroupBox*& group, QLabel*& lblMethod,
                     vexawidgets::ComboBox*& cmbMethod, QLabel*& lblURL, QLineEdit*& txtURL, QLabel*& lblJSON,
                     QTextEdit*& textJSON)
{
    const auto name = [&event](const char* stem, const char* rest = "") {
        return std::string(stem) + event + rest;
    };
    std::string own = event + "Layout";
    own[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(own[0])));
    group = MakeGroup(parent, name("grBox").c_str());
    auto* layout = MakeLayout<QVBoxLayout>(group, own.c_str(), 30, 0, 15, 0, 0);
    lblMethod = MakeLabel(group, name("lblMethod").c_str());
    cmbMethod = MakeMethodCombo(group, name("cmbMethod").c_str());
    AddPair(layout, name("method", "Layout").c_str(), lblMethod, cmbMethod);
    lblURL = MakeLabel(group, name("lblURL").c_str());
    txtURL = MakePlainField<QLineEdit>(group, name("txtURL").c_str());
    AddPair(layout, name("url", "Layout").c_str(), lblURL, txtURL);
    lblJSON = MakeLabel(group, name("lblJSON").c_str());
    textJSON = MakeJsonField(group, name("textJSON").c_str());
    AddPair(layout, name("json", "Layout").c_str(), lblJSON, textJSON);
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

    BuildEventGroup(frEvents, "Start", grBoxStart, lblMethodStart, cmbMethodStart, lblURLStart, txtURLStart,
                    lblJSONStart, textJSONStart);
    eventsLayout->addWidget(grBoxStart);
    BuildEventGroup(frEvents, "Save", grBoxSave, lblMethodSave, cmbMethodSave, lblURLSave, txtURLSave, lblJSONSave,
                    textJSONSave);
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
