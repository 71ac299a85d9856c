#pragma once

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class PhoneLineEdit;
class VexaCalendarWidget;

namespace vexawidgets {
class ComboBox;
}

// The widgets of the account details editor, laid out on the widget handed
// to Setup: the title with the profile link, three page buttons, the
// Account, Personal information and Company information pages and the
// button row, all in the scroll area "main". Texts in the translation
// context "VexaEditAccountInfo".
struct AccountInfoForm
{
    void Setup(QWidget* host);

    QScrollArea* main = nullptr;
    QFrame* frMain = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* btnAccount = nullptr;
    QPushButton* btnPersonal = nullptr;
    QPushButton* btnCompany = nullptr;

    QFrame* frAccount = nullptr;
    QLineEdit* txtFullName = nullptr;
    QLineEdit* txtWebSite = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLabel* lblEmail = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLabel* lblBio = nullptr;
    QLineEdit* txtBio = nullptr;
    QLabel* lblHintBio = nullptr;

    QFrame* frPersonal = nullptr;
    QLineEdit* txtFirstName = nullptr;
    VexaCalendarWidget* calendar = nullptr;
    QLabel* lblBirthDayNote = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLabel* lblPeronalInfoNote = nullptr;

    QFrame* frCompany = nullptr;
    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtCompanyEmail = nullptr;
    PhoneLineEdit* txtPhone = nullptr;
    QLabel* lblLongDescr = nullptr;
    QPlainTextEdit* txtLongDescr = nullptr;
    QLabel* lblHintLongDescr = nullptr;
    vexawidgets::ComboBox* cmbCountry = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtZipCode = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtAddressLine1 = nullptr;
    QLineEdit* txtAddressLine2 = nullptr;

    QFrame* frBtns = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
};
