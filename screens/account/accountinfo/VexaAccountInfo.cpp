#include "screens/account/accountinfo/VexaAccountInfo.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/RegService/CountryList.h"
#include "Sources/Utils/RegService/RegService.h"
#include "screens/account/accountinfo/PublicProfileLink.h"
#include "widgets/calendar/VexaCalendarWidget.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/inputs/PhoneLineEdit.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/StyleAppliers.h"

#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTextCursor>

namespace {

constexpr int kBioLimit = 155;
constexpr int kLongDescriptionLimit = 250;
constexpr char kDateFormat[] = "yyyy.MM.dd";

} // namespace

VexaAccountInfo::VexaAccountInfo(SharedUserInfo user, QWidget* parent)
    : IVexaDialogScrollArea(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , RegErrorProcessing(this)
    , m_user(std::move(user))
{
    setModal(true);
    m_form.Setup(this);
    SetScrollArea(m_form.main);
    FitToScreen();
    ConnectSignals();
    RegisterValidation();
}

VexaAccountInfo::~VexaAccountInfo() = default;

void VexaAccountInfo::SetDefaultTitle()
{
    if (m_textsSet)
        return;
    m_textsSet = true;
    ShowTab(Page::Account);
    m_form.txtLongDescr->setFixedHeight(QFontMetrics(m_form.txtLongDescr->font()).lineSpacing() * 6);
    m_form.lblLongDescr->setFixedHeight(m_form.lblBio->sizeHint().height());
    UpdatePublicProfile();
}

void VexaAccountInfo::ApplyStyle()
{
    ApplyLargeFontSize(m_form.lblTitle);
    ApplyButtonStyle(m_form.btnSave, ButtonStyleBlack);
    ApplyButtonStyle(m_form.btnCancel, ButtonStyleDarkGrey);
    ApplyWhitePanelStyle(m_form.frMain);
    ApplyLineEditPadding(m_form.frMain);
    ApplyLightPanelStyle(m_form.frBtns);
    ApplyComboBoxStyle(m_form.cmbCountry, true);
    ApplyTextColorBold(m_form.lblUserName, QColor(165, 165, 165), true);
    ApplyTextColorBold(m_form.lblEmail, QColor(165, 165, 165), true);
    ApplyTextColorBold(m_form.lblPeronalInfoNote, QColor(25, 25, 25), true);
    for (QLabel* label : {m_form.lblHintLongDescr, m_form.lblHintBio, m_form.lblBirthDayNote})
        ApplyTextColor(label, QColor(120, 120, 120));
}

void VexaAccountInfo::FitToScreen()
{
    IVexaDialogScrollArea::FitToScreen();
    m_form.cmbCountry->setFixedWidth(m_form.txtZipCode->width());
    KeepOnScreen();
}

void VexaAccountInfo::ConnectSignals()
{
    connect(m_form.btnPersonal, &QPushButton::clicked, this, [this] { ShowTab(Page::Personal); });
    connect(m_form.btnCompany, &QPushButton::clicked, this, [this] { ShowTab(Page::Company); });
    connect(m_form.btnAccount, &QPushButton::clicked, this, [this] { ShowTab(Page::Account); });
    connect(m_form.btnSave, &QPushButton::clicked, this, &VexaAccountInfo::Save);
    connect(m_form.btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_form.txtCompanyEmail, &QLineEdit::textEdited, this, &VexaAccountInfo::OnCompanyEmailEdited);
    connect(m_form.txtCompanyEmail, &QLineEdit::editingFinished, this,
            [this] { m_form.txtCompanyEmail->setText(m_form.txtCompanyEmail->text().trimmed()); });
    connect(m_form.txtLongDescr, &QPlainTextEdit::textChanged, this, &VexaAccountInfo::OnLongDescriptionChanged);
    connect(m_form.txtBio, &QLineEdit::textChanged, this, &VexaAccountInfo::OnBioChanged);
    connect(&m_validator, &fieldvalidation::Validator::SignalReportingFailure, this,
            &VexaAccountInfo::ShowField);
}

void VexaAccountInfo::ShowField(QWidget* field)
{
    // The message about a field is read with the field in view.
    if (!field)
        return;
    if (m_form.frPersonal->isAncestorOf(field))
        ShowTab(Page::Personal);
    else if (m_form.frCompany->isAncestorOf(field))
        ShowTab(Page::Company);
    else if (m_form.frAccount->isAncestorOf(field))
        ShowTab(Page::Account);
    field->setFocus(Qt::OtherFocusReason);
}

void VexaAccountInfo::RegisterValidation()
{
    using namespace fieldvalidation;
    m_validator.AddUnit(m_form.txtFullName, FullName, false);
    m_validator.AddUnit(m_form.txtFirstName, FirstName, false);
    m_validator.AddUnit(m_form.txtLastName, LastName, false);
    m_validator.AddUnit(m_form.calendar->DateField(), m_form.calendar, BirthDate, true);
    m_validator.AddUnit(m_form.txtCompanyName, Company, false);
    m_validator.AddUnit(m_form.txtCompanyEmail, EmailLength | EmailFormat, false);
    m_validator.AddUnit(m_form.txtBio, ShortDescription, false);
    m_validator.AddUnit(m_form.txtLongDescr, LongDescription, false);
    m_validator.AddUnit(m_form.txtWebSite, Website, false);
    m_validator.AddUnit(m_form.txtState, State, false);
    m_validator.AddUnit(m_form.txtZipCode, ZipCode, false);
    m_validator.AddUnit(m_form.txtAddressLine1, AddressLine1, false);
    m_validator.AddUnit(m_form.txtAddressLine2, AddressLine2, false);
    m_validator.AddUnit(m_form.txtCity, City, false);
    m_validator.AddUnit(m_form.txtPhone, Phone, false);
    // Plus signs first, then digits, blanks, hyphens and parentheses.
    m_form.txtPhone->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\+]*[0-9\\s\\-\\(\\)]*")), m_form.txtPhone));
}

void VexaAccountInfo::ShowTab(Page page)
{
    const std::pair<Page, std::pair<QFrame*, QPushButton*>> pages[] = {
        {Page::Personal, {m_form.frPersonal, m_form.btnPersonal}},
        {Page::Company, {m_form.frCompany, m_form.btnCompany}},
        {Page::Account, {m_form.frAccount, m_form.btnAccount}}};
    for (const auto& entry : pages) {
        const bool shown = entry.first == page;
        entry.second.first->setVisible(shown);
        ApplyButtonStyle(entry.second.second, shown ? ButtonStyleDarkGrey : ButtonStyleGrey);
    }
    switch (page) {
    case Page::Personal:
        SetPreferredSize(QSize(740, 542));
        break;
    case Page::Company:
        SetPreferredSize(QSize(740, 918));
        break;
    case Page::Account:
        SetPreferredSize(QSize(740, 595));
        break;
    }
    FitToScreen();
}

void VexaAccountInfo::UpdatePublicProfile()
{
    const SharedUserInfo current = RegService::Instance().GetCurrentUser();
    m_form.lblDescription->setTextFormat(Qt::RichText);
    m_form.lblDescription->setText(PublicProfileMarkup(current ? PublicProfileAddress(*current) : QString()));
}

void VexaAccountInfo::FillCountries()
{
    m_form.cmbCountry->clear();
    m_form.cmbCountry->addItem(QString(), QString());
    for (const SharedCountryInfo& country : CountryList::Instance().GetCountries())
        m_form.cmbCountry->addItem(country->name, country->iso3);
    const SharedUserInfo current = RegService::Instance().GetCurrentUser();
    if (current && !current->country.isEmpty()) {
        const SharedCountryInfo found = CountryList::Instance().Find(current->country);
        if (found && !found->name.isEmpty())
            m_form.cmbCountry->setCurrentIndex(std::max(0, m_form.cmbCountry->findText(found->name)));
    }
}

void VexaAccountInfo::FillFields()
{
    const UserInfo& user = *m_user;
    m_form.lblTitle->setText(user.GetDisplayName());
    m_form.txtEmail->setText(user.username);
    m_form.txtUserName->setText(user.alias);
    m_form.txtFirstName->setText(user.firstName);
    m_form.txtLastName->setText(user.lastName);
    m_form.txtFullName->setText(user.name);
    m_form.txtPhone->setText(user.phone);
    m_form.txtCity->setText(user.city);
    m_form.txtCompanyName->setText(user.companyName);
    m_form.txtCompanyEmail->setText(user.companyEmail);
    m_form.txtBio->setText(user.shortDescription);
    m_form.txtLongDescr->setPlainText(user.longDescription);
    m_form.txtWebSite->setText(user.website);
    m_form.txtState->setText(user.state);
    m_form.txtZipCode->setText(user.zipCode);
    m_form.txtAddressLine1->setText(user.addressLine1);
    m_form.txtAddressLine2->setText(user.addressLine2);
    m_form.calendar->SetDate(QDate::fromString(user.birthday, QLatin1String(kDateFormat)));
}

int VexaAccountInfo::Exec()
{
    if (!m_user)
        return 0;
    FillCountries();
    FillFields();
    return exec();
}

void VexaAccountInfo::OnLongDescriptionChanged()
{
    QPlainTextEdit* edit = m_form.txtLongDescr;
    const QString text = edit->toPlainText();
    if (text.length() > kLongDescriptionLimit) {
        edit->setPlainText(text.left(kLongDescriptionLimit));
        edit->moveCursor(QTextCursor::End);
        return; // setPlainText ran this again with the cut text
    }
    m_form.lblHintLongDescr->setText(QStringLiteral("%1/%2").arg(text.length()).arg(kLongDescriptionLimit));
}

void VexaAccountInfo::OnBioChanged()
{
    m_form.lblHintBio->setText(QStringLiteral("%1/%2").arg(m_form.txtBio->text().length()).arg(kBioLimit));
}

void VexaAccountInfo::OnCompanyEmailEdited(const QString& text)
{
    const int cursor = m_form.txtCompanyEmail->cursorPosition();
    m_form.txtCompanyEmail->setText(text.toLower());
    m_form.txtCompanyEmail->setCursorPosition(cursor);
}

void VexaAccountInfo::Save()
{
    if (!m_user || !m_validator.Validate(false))
        return;
    auto edited = std::make_shared<UserInfo>();
    edited->MergeFrom(m_user);
    edited->firstName = m_form.txtFirstName->text();
    edited->lastName = m_form.txtLastName->text();
    edited->name = m_form.txtFullName->text();
    const QDate birthday = m_form.calendar->GetDate();
    edited->birthday = birthday.isValid() ? birthday.toString(QLatin1String(kDateFormat)) : QString();
    edited->companyName = m_form.txtCompanyName->text();
    edited->companyEmail = m_form.txtCompanyEmail->text().trimmed();
    edited->shortDescription = m_form.txtBio->text();
    edited->longDescription = m_form.txtLongDescr->toPlainText();
    edited->website = m_form.txtWebSite->text();
    edited->country = m_form.cmbCountry->currentData().toString();
    edited->state = m_form.txtState->text();
    edited->zipCode = m_form.txtZipCode->text();
    edited->addressLine1 = m_form.txtAddressLine1->text();
    edited->addressLine2 = m_form.txtAddressLine2->text();
    edited->city = m_form.txtCity->text();
    edited->phone = m_form.txtPhone->text();

    setEnabled(false);
    const bool saved = RegService::Instance().UpdateProfile(edited);
    setEnabled(true);
    if (saved) {
        m_user->MergeFrom(edited);
        VexaMessageBox box(QString(), QStringLiteral("reg_info_updated"), nullptr);
        ExecMessageBox(&box);
        m_form.lblTitle->setText(m_user->GetDisplayName());
        accept();
    } else {
        ProcessErrorKind(6, RegService::Instance().GetLastError());
        reject();
    }
}
