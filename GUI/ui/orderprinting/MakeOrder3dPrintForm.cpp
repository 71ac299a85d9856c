#include "GUI/ui/orderprinting/MakeOrder3dPrintForm.h"

#include <QCheckBox>
#include <QComboBox>
#include "GUI/ui/orderprinting/OrderButtonRow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaMakeOrder3dPrint";

const char* const kDialogStyleSheet = "QWidget#MainWidget {\n"
                                      "\tbackground-color: white;\n"
                                      "\tborder-color: rgb(22, 113, 184);\n"
                                      "\tborder-style: solid;\n"
                                      "\tborder-width: 3px;\n"
                                      "}\n"
                                      "\n"
                                      "QLineEdit:disabled{\n"
                                      "\tbackground-color: rgb(242, 242, 242);\n"
                                      "}\n"
                                      "\n"
                                      "QComboBox:disabled{\n"
                                      "\tbackground-color: rgb(242, 242, 242);\n"
                                      "}";

const char* const kButtonsStyleSheet = "QPushButton {\n"
                                       "    background-color: rgb(22, 113, 184);\n"
                                       "\tcolor: white;\n"
                                       "\tpadding: 6px;\n"
                                       "\tborder-style: outset;\n"
                                       "}\n"
                                       "\n"
                                       " QPushButton:pressed {\n"
                                       "     background-color: rgb(26, 138, 223);\n"
                                       " }\n"
                                       "\n"
                                       " QPushButton:hover {\n"
                                       "     background-color: rgb(26, 138, 223);\n"
                                       " }\n"
                                       "\n"
                                       "QPushButton:disabled{\n"
                                       "\tbackground-color: rgb(182, 182, 182);\n"
                                       "}";

const char* const kTitleStyle = "border-style: outset;\nbackground-color: rgb(242,242,242);\nborder-radius: 12px;";
const char* const kLabelStyle =
    "border-style: outset;\nbackground-color: rgb(242,242,242);\nborder-radius: 5px;\ncolor: rgb(90,90,90);";
const char* const kLineEditStyle = "border: 1px  solid #abadb3";

const char* const kStateCodeTip = "For instance, \u201cstateCode\u201d: \u201c09\u201d for Totigi. For US according to "
                                  "ISO it should look like \u201cstateCode\u201d: \u201cMI\u201d fot state Michigan.";
const char* const kVatTip = "Should be specified in pair with company parameter";

QFrame* NewFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QLabel* NewTitle(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QLatin1String(kTitleStyle));
    return label;
}

// One "label: input" row of a column.
QFrame* NewRow(QWidget* column, QVBoxLayout* columnLayout, const char* rowName, const char* labelName,
               QLabel*& label, QWidget* input)
{
    QFrame* row = NewFrame(column, rowName);
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(row);
    label->setObjectName(QLatin1String(labelName));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    input->setParent(row);
    layout->addWidget(label);
    layout->addWidget(input);
    columnLayout->addWidget(row);
    return row;
}

QLineEdit* NewLineEdit(const char* name, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setStyleSheet(QLatin1String(kLineEditStyle));
    edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* NewCountryBox(const char* name)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    return box;
}

QVBoxLayout* NewColumnLayout(QFrame* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

void MakeOrder3dPrintForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String(kContext));
    dialog->resize(1068, 711);
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    dialog->setStyleSheet(QLatin1String(kDialogStyleSheet));
    dialogLayout = new QVBoxLayout(dialog);
    dialogLayout->setSpacing(0);
    dialogLayout->setContentsMargins(0, 0, 0, 0);

    MainWidget = NewFrame(dialog, "MainWidget");
    verticalLayout = new QVBoxLayout(MainWidget);
    verticalLayout->setSpacing(10);
    verticalLayout->setContentsMargins(10, 10, 10, 10);
    frame_3 = NewFrame(MainWidget, "frame_3");
    horizontalLayout = new QHBoxLayout(frame_3);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    frameShimpentInfo = NewFrame(frame_3, "frameShimpentInfo");
    QVBoxLayout* ship = NewColumnLayout(frameShimpentInfo);
    lblTitleShipment = NewTitle(frameShimpentInfo, "lblTitleShipment");
    ship->addWidget(lblTitleShipment);
    QWidget* s = frameShimpentInfo;
    txtFirstNameShip = NewLineEdit("txtFirstNameShip", 100);
    frFirstNameShip = NewRow(s, ship, "frFirstNameShip", "lblFirstNameShip", lblFirstNameShip, txtFirstNameShip);
    txtLastNameShip = NewLineEdit("txtLastNameShip", 100);
    frLastNameShip = NewRow(s, ship, "frLastNameShip", "lblLastNameShip", lblLastNameShip, txtLastNameShip);
    txtEmailShip = NewLineEdit("txtEmailShip", 50);
    frEmailShip = NewRow(s, ship, "frEmailShip", "lbEmailShip", lbEmailShip, txtEmailShip);
    txtPhoneShip = NewLineEdit("txtPhoneShip", 100);
    frPhoneShip = NewRow(s, ship, "frPhoneShip", "lblPhoneShip", lblPhoneShip, txtPhoneShip);
    txtCompanyNameShip = NewLineEdit("txtCompanyNameShip", 100);
    frCompanyNameShip =
        NewRow(s, ship, "frCompanyNameShip", "lbCompanyNameShip", lbCompanyNameShip, txtCompanyNameShip);
    cmbCountryShip = NewCountryBox("cmbCountryShip");
    frCountryShip = NewRow(s, ship, "frCountryShip", "lblCountryShip", lblCountryShip, cmbCountryShip);
    lblCountryShip->setMaximumSize(140, 21);
    txtStateCodeShip = NewLineEdit("txtStateCodeShip", 2);
    frStateCodeShip = NewRow(s, ship, "frStateCodeShip", "lblStateCodeShip", lblStateCodeShip, txtStateCodeShip);
    txtZipCodeShip = NewLineEdit("txtZipCodeShip", 100);
    frZipCodeShip = NewRow(s, ship, "frZipCodeShip", "lblZipCodeShip", lblZipCodeShip, txtZipCodeShip);
    txtCityShip = NewLineEdit("txtCityShip", 100);
    frCityShip = NewRow(s, ship, "frCityShip", "lblCityShip", lblCityShip, txtCityShip);
    txtAddressLine1Ship = NewLineEdit("txtAddressLine1Ship", 100);
    frAddressLine1Ship =
        NewRow(s, ship, "frAddressLine1Ship", "lblAddressLine1Ship", lblAddressLine1Ship, txtAddressLine1Ship);
    txtAddressLine2Ship = NewLineEdit("txtAddressLine2Ship", 100);
    frAddressLine2Ship =
        NewRow(s, ship, "frAddressLine2Ship", "lblAddressLine2Ship", lblAddressLine2Ship, txtAddressLine2Ship);
    frCheckBilling = NewFrame(s, "frCheckBilling");
    auto* checkLayout = new QHBoxLayout(frCheckBilling);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    checkBilling = new QCheckBox(frCheckBilling);
    checkBilling->setObjectName(QStringLiteral("checkBilling"));
    checkBilling->setChecked(false);
    checkLayout->addWidget(checkBilling);
    ship->addWidget(frCheckBilling);
    ship->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    frameBillingInfo = NewFrame(frame_3, "frameBillingInfo");
    QVBoxLayout* bill = NewColumnLayout(frameBillingInfo);
    lblTitleBilling = NewTitle(frameBillingInfo, "lblTitleBilling");
    bill->addWidget(lblTitleBilling);
    QWidget* b = frameBillingInfo;
    txtFirstNameBilling = NewLineEdit("txtFirstNameBilling", 100);
    frFirstNameBilling =
        NewRow(b, bill, "frFirstNameBilling", "lblFirstNameBilling", lblFirstNameBilling, txtFirstNameBilling);
    txtLastNameBilling = NewLineEdit("txtLastNameBilling", 100);
    frLastNameBilling =
        NewRow(b, bill, "frLastNameBilling", "lblLastNameBilling", lblLastNameBilling, txtLastNameBilling);
    txtEmailBilling = NewLineEdit("txtEmailBilling", 50);
    frEmailBilling = NewRow(b, bill, "frEmailBilling", "lbEmailBilling", lbEmailBilling, txtEmailBilling);
    txtPhoneBilling = NewLineEdit("txtPhoneBilling", 100);
    frPhoneBilling = NewRow(b, bill, "frPhoneBilling", "lblPhoneBilling", lblPhoneBilling, txtPhoneBilling);
    txtCompanyNameBilling = NewLineEdit("txtCompanyNameBilling", 100);
    frCompanyNameBilling = NewRow(b, bill, "frCompanyNameBilling", "lbCompanyNameBilling", lbCompanyNameBilling,
                                  txtCompanyNameBilling);
    cmbCountryBilling = NewCountryBox("cmbCountryBilling");
    frCountryBilling =
        NewRow(b, bill, "frCountryBilling", "lblCountryBilling", lblCountryBilling, cmbCountryBilling);
    lblCountryBilling->setMaximumSize(140, 21);
    txtStateCodeBilling = NewLineEdit("txtStateCodeBilling", 2);
    frStateCodeBilling =
        NewRow(b, bill, "frStateCodeBilling", "lblStateCodeBilling", lblStateCodeBilling, txtStateCodeBilling);
    txtZipCodeBilling = NewLineEdit("txtZipCodeBilling", 100);
    frZipCodeBilling = NewRow(b, bill, "frZipCodeBilling", "lblZipCodeBilling", lblZipCodeBilling, txtZipCodeBilling);
    txtCityBilling = NewLineEdit("txtCityBilling", 100);
    frCityBilling = NewRow(b, bill, "frCityBilling", "lblCityBilling", lblCityBilling, txtCityBilling);
    txtAddressLine1Billing = NewLineEdit("txtAddressLine1Billing", 100);
    frAddressLine1Billing = NewRow(b, bill, "frAddressLine1Billing", "lblAddressLine1Billing",
                                   lblAddressLine1Billing, txtAddressLine1Billing);
    txtAddressLine2Billing = NewLineEdit("txtAddressLine2Billing", 100);
    frAddressLine2Billing = NewRow(b, bill, "frAddressLine2Billing", "lblAddressLine2Billing",
                                   lblAddressLine2Billing, txtAddressLine2Billing);
    txtVatNumberBilling = NewLineEdit("txtVatNumberBilling", 100);
    frVatNumberBilling =
        NewRow(b, bill, "frVatNumberBilling", "lbVatNumberBilling", lbVatNumberBilling, txtVatNumberBilling);
    bill->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    horizontalLayout->addWidget(frameShimpentInfo);
    horizontalLayout->addWidget(frameBillingInfo);
    verticalLayout->addWidget(frame_3);

    const orderform::ButtonRow buttons =
        orderform::NewButtonRow(MainWidget, kButtonsStyleSheet, "btnNext", 70, 20);
    frBtns = buttons.frame;
    horizontalLayout_2 = buttons.layout;
    btnNext = buttons.action;
    btnCancel = buttons.cancel;
    verticalLayout->addWidget(frBtns);

    dialogLayout->addWidget(MainWidget);
    retranslateUi(dialog);
}

void MakeOrder3dPrintForm::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate(kContext, text); };
    dialog->setWindowTitle(tr("Order Printing"));
    lblTitleShipment->setText(tr("#Shipment Info"));
    lblTitleBilling->setText(tr("#Billing Info"));
    for (QLabel* label : {lblFirstNameShip, lblFirstNameBilling})
        label->setText(tr("#First name*"));
    for (QLabel* label : {lblLastNameShip, lblLastNameBilling})
        label->setText(tr("#Last name*"));
    for (QLabel* label : {lbEmailShip, lbEmailBilling})
        label->setText(tr("#E-mail*"));
    for (QLabel* label : {lblPhoneShip, lblPhoneBilling})
        label->setText(tr("#Phone*"));
    for (QLabel* label : {lbCompanyNameShip, lbCompanyNameBilling})
        label->setText(tr("#Company name"));
    for (QLabel* label : {lblCountryShip, lblCountryBilling})
        label->setText(tr("#Country*"));
    for (QLabel* label : {lblStateCodeShip, lblStateCodeBilling}) {
        label->setText(tr("#State code*"));
        label->setToolTip(tr(kStateCodeTip));
    }
    for (QLabel* label : {lblZipCodeShip, lblZipCodeBilling})
        label->setText(tr("\t#Zip code*"));
    for (QLabel* label : {lblCityShip, lblCityBilling})
        label->setText(tr("#City*"));
    for (QLabel* label : {lblAddressLine1Ship, lblAddressLine1Billing})
        label->setText(tr("\t#Address Line 1*"));
    for (QLabel* label : {lblAddressLine2Ship, lblAddressLine2Billing})
        label->setText(tr("\t#Address Line 2"));
    lbVatNumberBilling->setText(tr("#VAT number"));
    lbVatNumberBilling->setToolTip(tr(kVatTip));
    checkBilling->setText(tr("#BillingInfo is the same"));
    btnNext->setText(tr("Next"));
    btnCancel->setText(tr("Cancel"));
}

std::vector<QWidget*> MakeOrder3dPrintForm::ShipmentInputs() const
{
    return {txtFirstNameShip, txtLastNameShip,  txtEmailShip,        txtPhoneShip,
            txtCompanyNameShip, cmbCountryShip, txtStateCodeShip,    txtZipCodeShip,
            txtCityShip,      txtAddressLine1Ship, txtAddressLine2Ship};
}

std::vector<QWidget*> MakeOrder3dPrintForm::BillingInputs() const
{
    return {txtFirstNameBilling, txtLastNameBilling,  txtEmailBilling,        txtPhoneBilling,
            txtCompanyNameBilling, cmbCountryBilling, txtStateCodeBilling,    txtZipCodeBilling,
            txtCityBilling,      txtAddressLine1Billing, txtAddressLine2Billing, txtVatNumberBilling};
}

std::vector<QLineEdit*> MakeOrder3dPrintForm::LineEdits() const
{
    return {txtFirstNameShip,    txtLastNameShip,       txtEmailShip,           txtPhoneShip,
            txtCompanyNameShip,  txtStateCodeShip,      txtZipCodeShip,         txtCityShip,
            txtAddressLine1Ship, txtAddressLine2Ship,   txtFirstNameBilling,    txtLastNameBilling,
            txtEmailBilling,     txtPhoneBilling,       txtCompanyNameBilling,  txtStateCodeBilling,
            txtZipCodeBilling,   txtCityBilling,        txtAddressLine1Billing, txtAddressLine2Billing,
            txtVatNumberBilling};
}
