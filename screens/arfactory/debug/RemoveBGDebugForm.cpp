/*
 * Lays out the form from top to bottom: key row, image row, transparency box, three labelled combo
 * boxes and the action button. The combos are more than display, because the dialog's
 * RequestParams reads the resolution by index and the format and type by text. Their item order
 * and wording are therefore part of the request and must change together with that code. The first
 * item of a combo is its initial choice, so a fresh form asks for preview, zip and auto. Signals
 * are connected by the dialog after SetupUi.
 */
#include "screens/arfactory/debug/RemoveBGDebugForm.h"

#include "screens/arfactory/debug/DebugFormParts.h"
#include "widgets/hologram/ApiKeyField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// A context apart from the other debug form's, so the same English text can be translated
// differently in each.
const char* const kContext = "RemoveBGDebugDialog";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

using debugform::Named;

QLabel* Label(QWidget* parent, const char* name, const char* text)
{
    return debugform::Label(kContext, parent, name, text);
}

// Takes no enabled flag: the buttons here start enabled, and the dialog's handlers check the input
// on click.
QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    return debugform::Button(kContext, parent, name, text);
}

// The row has no parent until the caller passes it to addLayout, which also hands over ownership;
// a row never added would leak.
QHBoxLayout* Row(const char* name)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(QLatin1String(name));
    row->setSpacing(6);
    return row;
}

// A label over a combo box of the given items.
QComboBox* Choice(QDialog* dialog, QVBoxLayout* column, const char* layoutName, QLabel*& label,
                  const char* labelName, const char* labelText, const char* comboName,
                  std::initializer_list<const char*> items)
{
    auto* box = new QVBoxLayout();
    box->setObjectName(QLatin1String(layoutName));
    box->setSpacing(6);
    // Goes back through the reference, as the return value is taken by the combo.
    label = Label(dialog, labelName, labelText);
    auto* combo = Named<QComboBox>(dialog, comboName);
    for (const char* item : items)
        combo->addItem(Tr(item));
    box->addWidget(label);
    box->addWidget(combo);
    // Gives the parentless box to the column, which places it below what was added before.
    column->addLayout(box);
    return combo;
}

} // namespace

// Expects a dialog without a layout and runs once; the dialog owns what is built, and the form
// merely points to it.
void RemoveBGDebugForm::SetupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("RemoveBGDebugDialog"));
    dialog->resize(617, 339);
    dialog->setWindowTitle(Tr("RemoveBGDebugDialog"));
    auto* column = new QVBoxLayout(dialog);
    column->setObjectName(QStringLiteral("verticalLayout_4"));
    column->setSpacing(10);
    column->setContentsMargins(11, 11, 11, 11);

    lblApiKey = Label(dialog, "lblApiKey", "API Key");
    column->addWidget(lblApiKey);
    auto* keyRow = Row("horizontalLayout");
    txtApiKey = Named<QLineEdit>(dialog, "txtApiKey");
    // The key is a secret: bullets, no copy, no prediction.
    MakeApiKeyField(txtApiKey);
    btnAccountInfo = Button(dialog, "btnAccountInfo", "Account info");
    keyRow->addWidget(txtApiKey);
    keyRow->addWidget(btnAccountInfo);
    column->addLayout(keyRow);

    lblImageFile = Label(dialog, "lblImageFile", "Choose file to remove background:");
    column->addWidget(lblImageFile);
    auto* fileRow = Row("horizontalLayout_2");
    // Left editable, so a path can be typed as well as browsed for, and its text is unchecked
    // until the removal starts.
    txtFile = Named<QLineEdit>(dialog, "txtFile");
    btnBrowse = Button(dialog, "btnBrowse", "Browse...");
    fileRow->addWidget(txtFile);
    fileRow->addWidget(btnBrowse);
    column->addLayout(fileRow);

    chbTransparency = Named<QCheckBox>(dialog, "chbTransparency");
    chbTransparency->setText(Tr("Make car windows semitransparent"));
    column->addWidget(chbTransparency);

    // The order is fixed by RequestParams: 0 preview, 1 full, 2 auto. With preview first, the
    // default choice is the one without a charge.
    cmbResolution = Choice(dialog, column, "verticalLayout", lblResolution, "lblResolution", "Output resolution:",
                           "cmbResolution",
                           {"preview (up to 0.25 megapixels, no credits charged)",
                            "full (up to 10 or 25 megapixels, 1 credit per image )",
                            "auto (full if the balance is sufficient, possible charges)"});
    // The format and type items are also the request's words: untranslated.
    cmbFormat = new QComboBox(dialog);
    // Both are filled by hand below instead of through Choice, which would translate their items.
    cmbType = new QComboBox(dialog);
    {
        auto* box = new QVBoxLayout();
        box->setObjectName(QStringLiteral("verticalLayout_2"));
        box->setSpacing(6);
        lblFormat = Label(dialog, "lblFormat", "Output format:");
        cmbFormat->setObjectName(QStringLiteral("cmbFormat"));
        // FormatOf compares these words exactly. Their order is free except that the first, zip,
        // is the default.
        cmbFormat->addItems({QStringLiteral("zip"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("auto")});
        box->addWidget(lblFormat);
        box->addWidget(cmbFormat);
        column->addLayout(box);
    }
    {
        auto* box = new QVBoxLayout();
        box->setObjectName(QStringLiteral("verticalLayout_3"));
        box->setSpacing(6);
        lblType = Label(dialog, "lblType", "Foreground type:");
        cmbType->setObjectName(QStringLiteral("cmbType"));
        // TypeOf matches these words in the same way; auto comes first, so no type is imposed
        // unless one is picked.
        cmbType->addItems(
            {QStringLiteral("auto"), QStringLiteral("person"), QStringLiteral("product"), QStringLiteral("car")});
        box->addWidget(lblType);
        box->addWidget(cmbType);
        column->addLayout(box);
    }

    auto* actionRow = Row("horizontalLayout_3");
    // Expands sideways and so keeps the button at the right edge however wide the dialog gets.
    actionRow->addItem(new QSpacerItem(418, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnRemoveBG = Button(dialog, "btnRemoveBG", "Remove Background");
    actionRow->addWidget(btnRemoveBG);
    column->addLayout(actionRow);
}
