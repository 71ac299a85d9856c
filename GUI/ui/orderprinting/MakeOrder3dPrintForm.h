#pragma once

#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The form "VexaMakeOrder3dPrint" (1068 x 711): the shipment column on the
// left, the billing column on the right, each a titled list of labelled
// inputs, and "Next" and "Cancel" below. Non-owning pointers; the Qt tree
// owns them.
class MakeOrder3dPrintForm
{
public:
    QVBoxLayout* dialogLayout = nullptr;
    QFrame* MainWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;

    QFrame* frameShimpentInfo = nullptr;
    QLabel* lblTitleShipment = nullptr;
    QFrame* frFirstNameShip = nullptr;
    QLabel* lblFirstNameShip = nullptr;
    QLineEdit* txtFirstNameShip = nullptr;
    QFrame* frLastNameShip = nullptr;
    QLabel* lblLastNameShip = nullptr;
    QLineEdit* txtLastNameShip = nullptr;
    QFrame* frEmailShip = nullptr;
    QLabel* lbEmailShip = nullptr;
    QLineEdit* txtEmailShip = nullptr;
    QFrame* frPhoneShip = nullptr;
    QLabel* lblPhoneShip = nullptr;
    QLineEdit* txtPhoneShip = nullptr;
    QFrame* frCompanyNameShip = nullptr;
    QLabel* lbCompanyNameShip = nullptr;
    QLineEdit* txtCompanyNameShip = nullptr;
    QFrame* frCountryShip = nullptr;
    QLabel* lblCountryShip = nullptr;
    QComboBox* cmbCountryShip = nullptr;
    QFrame* frStateCodeShip = nullptr;
    QLabel* lblStateCodeShip = nullptr;
    QLineEdit* txtStateCodeShip = nullptr;
    QFrame* frZipCodeShip = nullptr;
    QLabel* lblZipCodeShip = nullptr;
    QLineEdit* txtZipCodeShip = nullptr;
    QFrame* frCityShip = nullptr;
    QLabel* lblCityShip = nullptr;
    QLineEdit* txtCityShip = nullptr;
    QFrame* frAddressLine1Ship = nullptr;
    QLabel* lblAddressLine1Ship = nullptr;
    QLineEdit* txtAddressLine1Ship = nullptr;
    QFrame* frAddressLine2Ship = nullptr;
    QLabel* lblAddressLine2Ship = nullptr;
    QLineEdit* txtAddressLine2Ship = nullptr;
    QFrame* frCheckBilling = nullptr;
    QCheckBox* checkBilling = nullptr;

    QFrame* frameBillingInfo = nullptr;
    QLabel* lblTitleBilling = nullptr;
    QFrame* frFirstNameBilling = nullptr;
    QLabel* lblFirstNameBilling = nullptr;
    QLineEdit* txtFirstNameBilling = nullptr;
    QFrame* frLastNameBilling = nullptr;
    QLabel* lblLastNameBilling = nullptr;
    QLineEdit* txtLastNameBilling = nullptr;
    QFrame* frEmailBilling = nullptr;
    QLabel* lbEmailBilling = nullptr;
    QLineEdit* txtEmailBilling = nullptr;
    QFrame* frPhoneBilling = nullptr;
    QLabel* lblPhoneBilling = nullptr;
    QLineEdit* txtPhoneBilling = nullptr;
    QFrame* frCompanyNameBilling = nullptr;
    QLabel* lbCompanyNameBilling = nullptr;
    QLineEdit* txtCompanyNameBilling = nullptr;
    QFrame* frCountryBilling = nullptr;
    QLabel* lblCountryBilling = nullptr;
    QComboBox* cmbCountryBilling = nullptr;
    QFrame* frStateCodeBilling = nullptr;
    QLabel* lblStateCodeBilling = nullptr;
    QLineEdit* txtStateCodeBilling = nullptr;
    QFrame* frZipCodeBilling = nullptr;
    QLabel* lblZipCodeBilling = nullptr;
    QLineEdit* txtZipCodeBilling = nullptr;
    QFrame* frCityBilling = nullptr;
    QLabel* lblCityBilling = nullptr;
    QLineEdit* txtCityBilling = nullptr;
    QFrame* frAddressLine1Billing = nullptr;
    QLabel* lblAddressLine1Billing = nullptr;
    QLineEdit* txtAddressLine1Billing = nullptr;
    QFrame* frAddressLine2Billing = nullptr;
    QLabel* lblAddressLine2Billing = nullptr;
    QLineEdit* txtAddressLine2Billing = nullptr;
    QFrame* frVatNumberBilling = nullptr;
    QLabel* lbVatNumberBilling = nullptr;
    QLineEdit* txtVatNumberBilling = nullptr;

    QFrame* frBtns = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    // The inputs of each column in the order the form checks them: first
    // name, last name, e-mail, phone, company, country, state code, zip
    // code, city, address lines 1 and 2 (and the VAT number for billing).
    std::vector<QWidget*> ShipmentInputs() const;
    std::vector<QWidget*> BillingInputs() const;
    std::vector<QLineEdit*> LineEdits() const;
};
