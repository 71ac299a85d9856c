/*
 * Collects the shipping and billing data of a print order, remembers them, checks them field by
 * field and creates the cart. Run fills both columns from the remembered data, or else from the
 * signed-in user's profile, and then shows the dialog. The Next button stores the entries, passes
 * them to the facade's records, whose setters judge each value, and accepts only when CreateCart
 * returns an id. One check box lets the shipping column stand for billing too, except for the VAT
 * number.
 */
#include "screens/orderprinting/VexaMakeOrder3dPrint.h"

#include "Module/Print/Client/MaterialiseInterface.h"
#include "Module/Print/Records/MatAddress.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/RegService/CountryList.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

const char* const kErrorStyle = "border: 1px  solid rgb(255,0,0)";

// The selected item's two-letter code; empty for the empty item.
QString CodeOf(const QComboBox* box)
{
    return box->currentData().toString();
}

// An empty or unknown code ends on index 0, the empty item that FillCountries puts first: findData
// returns -1 when nothing matches, and max lifts that to 0.
void SelectCode(QComboBox* box, const QString& code)
{
    const int index = code.isEmpty() ? -1 : box->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(std::max(index, 0));
}

// Does the same by the shown text, for the profile's country, which is looked up as a name and not
// as a code. The whole name must match, including its case.
void SelectName(QComboBox* box, const QString& name)
{
    const int index = name.isEmpty() ? -1 : box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(std::max(index, 0));
}

} // namespace

VexaMakeOrder3dPrint::VexaMakeOrder3dPrint(std::shared_ptr<MaterialiseInterface> facade)
    : QDialog(nullptr)
    , m_facade(std::move(facade))
{
    m_ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    connect(m_ui.btnNext, &QPushButton::clicked, this, &VexaMakeOrder3dPrint::OnClickMakeOrder);
    connect(m_ui.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui.checkBilling, &QCheckBox::clicked, this, &VexaMakeOrder3dPrint::OnClickCheckBilling);
    // editingFinished comes on Return or when the line loses the focus, not at each key, so red
    // marks stay while the user is still typing.
    for (QLineEdit* edit : m_ui.LineEdits())
        connect(edit, &QLineEdit::editingFinished, this, &VexaMakeOrder3dPrint::OnClickLineEdit);
    connect(m_ui.cmbCountryBilling, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VexaMakeOrder3dPrint::OnClickCountryBilling);
    connect(m_ui.cmbCountryShip, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VexaMakeOrder3dPrint::OnClickCountryShip);
}

VexaMakeOrder3dPrint::~VexaMakeOrder3dPrint() = default;

// Decides both whether the state code input is enabled and whether the checks look at it, so the
// two agree. The comparison is exact: "US" is found, "us" is not.
bool VexaMakeOrder3dPrint::CountryHasStateCode(const QString& iso2)
{
    static const QStringList withStates = {QStringLiteral("AR"), QStringLiteral("BR"), QStringLiteral("CA"),
                                           QStringLiteral("IN"), QStringLiteral("JP"), QStringLiteral("MX"),
                                           QStringLiteral("US")};
    return withStates.contains(iso2, Qt::CaseSensitive);
}

bool VexaMakeOrder3dPrint::Run()
{
    Init();
    show();
    setModal(true);
    // Needs the dialog shown, because it measures the widths that the layout has given the inputs.
    ApplySizes();
    return exec() == QDialog::Accepted;
}

void VexaMakeOrder3dPrint::Init()
{
    // Clearing first keeps a second run from listing the countries twice.
    m_ui.cmbCountryShip->clear();
    m_ui.cmbCountryBilling->clear();
    // The lists must be filled before a country is selected; in an empty box the search would find
    // nothing.
    FillCountries();
    const SharedUserDeliveryInfo shipping = RegService::Instance().GetShippingInfo();
    const SharedUserDeliveryInfo billing = RegService::Instance().GetBillingInfo();
    // A first and last name in one of the two records is enough. Both columns are then filled from
    // the records, so the other one may come up empty and gets nothing from the profile.
    const bool remembered = (!shipping->firstName.isEmpty() && !shipping->lastName.isEmpty())
                            || (!billing->firstName.isEmpty() && !billing->lastName.isEmpty());
    if (remembered)
        FillFromRemembered();
    else
        FillFromProfile();
    // The check box reports only clicks by the user, so the starting state has to be applied by
    // hand.
    m_ui.frameBillingInfo->setEnabled(!m_ui.checkBilling->isChecked());
    // The index signal comes only when the index changes. A country that stays on the empty item
    // sends none, so the state code rule is applied directly for both columns.
    OnClickCountryShip();
    OnClickCountryBilling();
    // One input's style stands for all: Check and OnClickLineEdit put it on the other inputs too,
    // combo boxes included.
    m_normalStyle = m_ui.txtFirstNameShip->styleSheet();
    m_errorStyle = QLatin1String(kErrorStyle);
}

void VexaMakeOrder3dPrint::FillCountries()
{
    const std::vector<SharedCountryInfo> countries = CountryList::Instance().GetPrintingCountries();
    // Both boxes get the same list. The code is stored as the item's data, where CodeOf and
    // SelectCode read it.
    for (QComboBox* box : {m_ui.cmbCountryShip, m_ui.cmbCountryBilling}) {
        // The selection below changes the index once the items are in.
        const QSignalBlocker quiet(box);
        // Index 0 means no country chosen, and its code is empty.
        box->addItem(QString(), QString());
        for (const SharedCountryInfo& country : countries)
            box->addItem(country->name, country->iso2);
    }
}

// Writes over the inputs, with empty texts too where a record has none. Countries are found by
// code here, by name in FillFromProfile. Only billing has a VAT number.
void VexaMakeOrder3dPrint::FillFromRemembered()
{
    const UserDeliveryInfo& ship = *RegService::Instance().GetShippingInfo();
    const UserDeliveryInfo& bill = *RegService::Instance().GetBillingInfo();
    SelectCode(m_ui.cmbCountryShip, ship.country);
    SelectCode(m_ui.cmbCountryBilling, bill.country);
    m_ui.txtFirstNameShip->setText(ship.firstName);
    m_ui.txtLastNameShip->setText(ship.lastName);
    m_ui.txtEmailShip->setText(ship.email);
    m_ui.txtPhoneShip->setText(ship.phone);
    m_ui.txtCompanyNameShip->setText(ship.companyName);
    m_ui.txtStateCodeShip->setText(ship.stateCode);
    m_ui.txtZipCodeShip->setText(ship.zipCode);
    m_ui.txtCityShip->setText(ship.city);
    m_ui.txtAddressLine1Ship->setText(ship.addressLine1);
    m_ui.txtAddressLine2Ship->setText(ship.addressLine2);
    m_ui.txtFirstNameBilling->setText(bill.firstName);
    m_ui.txtLastNameBilling->setText(bill.lastName);
    m_ui.txtEmailBilling->setText(bill.email);
    m_ui.txtPhoneBilling->setText(bill.phone);
    m_ui.txtCompanyNameBilling->setText(bill.companyName);
    m_ui.txtStateCodeBilling->setText(bill.stateCode);
    m_ui.txtZipCodeBilling->setText(bill.zipCode);
    m_ui.txtCityBilling->setText(bill.city);
    m_ui.txtAddressLine1Billing->setText(bill.addressLine1);
    m_ui.txtAddressLine2Billing->setText(bill.addressLine2);
    m_ui.txtVatNumberBilling->setText(bill.vatNumber);
}

void VexaMakeOrder3dPrint::FillFromProfile()
{
    // Nobody signed in: the inputs stay empty and the countries on the
    // empty item.
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    // An empty record stands in when nobody is signed in, so the lines below need no further test.
    const UserInfo profile = user ? *user : UserInfo();
    SelectName(m_ui.cmbCountryShip, profile.country);
    SelectName(m_ui.cmbCountryBilling, profile.country);
    // Both columns start with the same values. State code, zip code, address lines and VAT number
    // are not filled from the profile.
    for (QLineEdit* edit : {m_ui.txtFirstNameShip, m_ui.txtFirstNameBilling})
        edit->setText(profile.firstName);
    for (QLineEdit* edit : {m_ui.txtLastNameShip, m_ui.txtLastNameBilling})
        edit->setText(profile.lastName);
    // The user name serves as the email address.
    for (QLineEdit* edit : {m_ui.txtEmailShip, m_ui.txtEmailBilling})
        edit->setText(profile.username);
    for (QLineEdit* edit : {m_ui.txtPhoneShip, m_ui.txtPhoneBilling})
        edit->setText(profile.phone);
    for (QLineEdit* edit : {m_ui.txtCompanyNameShip, m_ui.txtCompanyNameBilling})
        edit->setText(profile.companyName);
    for (QLineEdit* edit : {m_ui.txtCityShip, m_ui.txtCityBilling})
        edit->setText(profile.city);
}

void VexaMakeOrder3dPrint::ApplySizes()
{
    const SizesParams& sizes = Settings::Sizes();
    // A column's style sheet reaches the widgets inside it, so the rule names the types it is
    // meant for. It is appended, which keeps the rules already there.
    const QString columnFont = QStringLiteral("QLabel, QLineEdit, QCheckBox{font-size: %1px;}").arg(sizes.NormalTextPx);
    for (QWidget* column : {static_cast<QWidget*>(m_ui.frameBillingInfo), static_cast<QWidget*>(m_ui.frameShimpentInfo)})
        column->setStyleSheet(column->styleSheet() + columnFont);
    // A widget's own style sheet wins over that of its parents, so the titles keep the large size
    // even inside a column.
    const QString titleFont = QStringLiteral("font-size: %1px;").arg(sizes.LargeTextPx);
    for (QLabel* title : {m_ui.lblTitleShipment, m_ui.lblTitleBilling})
        title->setStyleSheet(title->styleSheet() + titleFont);
    repaint();

    // -1 means that no input has been measured yet.
    int narrowest = -1;
    for (QWidget* input : m_ui.BillingInputs()) {
        // The country box is left out of the measuring but gets the common width below.
        if (input != m_ui.cmbCountryBilling && (narrowest < 0 || input->width() < narrowest))
            narrowest = input->width();
    }
    // The 10 pixels come off only if at least 50 remain: 60 becomes 50, 59 stays 59.
    const int width = narrowest - 10 < 50 ? narrowest : narrowest - 10;
    for (QWidget* input : m_ui.BillingInputs())
        input->setFixedWidth(width);
    // The width measured in the billing column is used here too, so the inputs of both columns are
    // equally wide.
    for (QWidget* input : m_ui.ShipmentInputs())
        input->setFixedWidth(width);
    repaint();
}

// Switches the whole main widget with everything in it, not only the buttons.
void VexaMakeOrder3dPrint::SetEnabledButtons(bool enabled)
{
    m_ui.MainWidget->setEnabled(enabled);
}

// Texts already typed for billing stay in the disabled column and count again once the box is
// unchecked.
void VexaMakeOrder3dPrint::OnClickCheckBilling()
{
    m_ui.frameBillingInfo->setEnabled(!m_ui.checkBilling->isChecked());
}

void VexaMakeOrder3dPrint::OnClickLineEdit()
{
    // Without marks there is nothing to restore, so ordinary editing does not restyle every input.
    if (!m_errorMarks)
        return;
    for (QWidget* input : m_ui.ShipmentInputs())
        input->setStyleSheet(m_normalStyle);
    for (QWidget* input : m_ui.BillingInputs())
        input->setStyleSheet(m_normalStyle);
    // One finished edit clears the marks of both columns, whichever input was wrong; the next
    // press of the button checks everything again.
    m_errorMarks = false;
}

// Only enables or disables: a text typed earlier stays in the input, and Remember still stores it.
void VexaMakeOrder3dPrint::ApplyCountryRule(const QComboBox* country, QWidget* stateCode)
{
    stateCode->setEnabled(CountryHasStateCode(CodeOf(country)));
}

void VexaMakeOrder3dPrint::OnClickCountryShip()
{
    ApplyCountryRule(m_ui.cmbCountryShip, m_ui.txtStateCodeShip);
}

void VexaMakeOrder3dPrint::OnClickCountryBilling()
{
    ApplyCountryRule(m_ui.cmbCountryBilling, m_ui.txtStateCodeBilling);
}

// Writes into the records that RegService hands out before anything is checked, so entries that
// are then refused, or an order that is given up, are still remembered.
void VexaMakeOrder3dPrint::Remember()
{
    UserDeliveryInfo& ship = *RegService::Instance().GetShippingInfo();
    ship.firstName = m_ui.txtFirstNameShip->text();
    ship.lastName = m_ui.txtLastNameShip->text();
    ship.email = m_ui.txtEmailShip->text();
    ship.phone = m_ui.txtPhoneShip->text();
    ship.companyName = m_ui.txtCompanyNameShip->text();
    ship.country = CodeOf(m_ui.cmbCountryShip);
    ship.stateCode = m_ui.txtStateCodeShip->text();
    ship.zipCode = m_ui.txtZipCodeShip->text();
    ship.city = m_ui.txtCityShip->text();
    ship.addressLine1 = m_ui.txtAddressLine1Ship->text();
    ship.addressLine2 = m_ui.txtAddressLine2Ship->text();

    UserDeliveryInfo& bill = *RegService::Instance().GetBillingInfo();
    // While shipping stands for both, the billing record becomes a full copy, and what the
    // disabled column shows is not stored, apart from the VAT number.
    if (m_ui.checkBilling->isChecked()) {
        bill = ship;
    } else {
        bill.firstName = m_ui.txtFirstNameBilling->text();
        bill.lastName = m_ui.txtLastNameBilling->text();
        bill.email = m_ui.txtEmailBilling->text();
        bill.phone = m_ui.txtPhoneBilling->text();
        bill.companyName = m_ui.txtCompanyNameBilling->text();
        bill.country = CodeOf(m_ui.cmbCountryBilling);
        bill.stateCode = m_ui.txtStateCodeBilling->text();
        bill.zipCode = m_ui.txtZipCodeBilling->text();
        bill.city = m_ui.txtCityBilling->text();
        bill.addressLine1 = m_ui.txtAddressLine1Billing->text();
        bill.addressLine2 = m_ui.txtAddressLine2Billing->text();
    }
    // Must follow the copy above, which would otherwise replace the typed VAT number with the
    // shipping record's.
    bill.vatNumber = m_ui.txtVatNumberBilling->text();
}

// The caller's setter has already run when this is entered; only its verdict arrives as valid. The
// style is reset first, so a corrected input loses its red border even while a later one fails.
bool VexaMakeOrder3dPrint::Check(QWidget* input, bool valid, const char* message)
{
    input->setStyleSheet(m_normalStyle);
    if (valid)
        return true;
    m_errorMarks = true;
    input->setStyleSheet(m_errorStyle);
    LogTranslatedError(QString::fromLatin1(message));
    return false;
}

// The chain stops at the first refused value: one input is marked, one message is logged, and the
// fields after it are not written to the record. A bad email, for example, leaves the phone
// untouched. The facade must not be null, which OnClickMakeOrder makes sure of. For a country
// without state codes, such as "DE", the state code is neither checked nor written.
bool VexaMakeOrder3dPrint::CheckShipment()
{
    const SharedShipmentInfo info = m_facade->GetShipmentInfo();
    MatPersonalInfo<MatShipmentInfo>& record = *info;
    const MakeOrder3dPrintForm& f = m_ui;
    return Check(f.txtFirstNameShip, record.SetFirstName(f.txtFirstNameShip->text()), "Incorrect first name")
           && Check(f.txtLastNameShip, record.SetLastName(f.txtLastNameShip->text()), "Incorrect last name")
           && Check(f.txtEmailShip, record.SetEmail(f.txtEmailShip->text()), "Incorrect email")
           && Check(f.txtPhoneShip, record.SetPhone(f.txtPhoneShip->text()), "Incorrect phone")
           && Check(f.cmbCountryShip, record.SetCountryCode(CodeOf(f.cmbCountryShip)), "Incorrect country")
           && (!CountryHasStateCode(CodeOf(f.cmbCountryShip))
               || Check(f.txtStateCodeShip, record.SetStateCode(f.txtStateCodeShip->text()), "Incorrect state code"))
           && Check(f.txtZipCodeShip, record.SetZipCode(f.txtZipCodeShip->text()), "Incorrect zip code")
           && Check(f.txtCityShip, record.SetCity(f.txtCityShip->text()), "Incorrect city")
           && Check(f.txtAddressLine1Ship, record.SetAddressLine1(f.txtAddressLine1Ship->text()), "Incorrect address")
           && Check(f.txtAddressLine2Ship, record.SetAddressLine2(f.txtAddressLine2Ship->text()), "Incorrect address")
           && Check(f.txtCompanyNameShip, record.SetCompany(f.txtCompanyNameShip->text()), "Incorrect company");
}

bool VexaMakeOrder3dPrint::CheckBilling()
{
    const SharedBillingInfo info = m_facade->GetBillingInfo();
    MatPersonalInfo<MatBillingInfo>& record = *info;
    const MakeOrder3dPrintForm& f = m_ui;
    // The texts come from the shipment column while it stands for both;
    // the marks always go on the billing inputs. The state code counts by
    // the country rule, not by the input's state, which a disabled column
    // would hide.
    const bool same = f.checkBilling->isChecked();
    // Picks the source of one text; what is typed in the billing column is ignored while the
    // shipping column stands for both.
    const auto text = [same](QLineEdit* ship, QLineEdit* bill) { return (same ? ship : bill)->text(); };
    // Country and state code are chosen together, so the rule is applied to the same column that
    // the state code comes from.
    const QComboBox* country = same ? f.cmbCountryShip : f.cmbCountryBilling;
    const QLineEdit* stateCode = same ? f.txtStateCodeShip : f.txtStateCodeBilling;
    return Check(f.txtFirstNameBilling, record.SetFirstName(text(f.txtFirstNameShip, f.txtFirstNameBilling)),
                 "Incorrect first name")
           && Check(f.txtLastNameBilling, record.SetLastName(text(f.txtLastNameShip, f.txtLastNameBilling)),
                    "Incorrect last name")
           && Check(f.txtEmailBilling, record.SetEmail(text(f.txtEmailShip, f.txtEmailBilling)), "Incorrect email")
           && Check(f.txtPhoneBilling, record.SetPhone(text(f.txtPhoneShip, f.txtPhoneBilling)), "Incorrect phone")
           && Check(f.cmbCountryBilling, record.SetCountryCode(CodeOf(country)), "Incorrect country")
           && (!CountryHasStateCode(CodeOf(country))
               || Check(f.txtStateCodeBilling, record.SetStateCode(stateCode->text()), "Incorrect state code"))
           && Check(f.txtZipCodeBilling, record.SetZipCode(text(f.txtZipCodeShip, f.txtZipCodeBilling)),
                    "Incorrect zip code")
           && Check(f.txtCityBilling, record.SetCity(text(f.txtCityShip, f.txtCityBilling)), "Incorrect city")
           && Check(f.txtAddressLine1Billing,
                    record.SetAddressLine1(text(f.txtAddressLine1Ship, f.txtAddressLine1Billing)), "Incorrect address")
           && Check(f.txtAddressLine2Billing,
                    record.SetAddressLine2(text(f.txtAddressLine2Ship, f.txtAddressLine2Billing)), "Incorrect address")
           && Check(f.txtCompanyNameBilling,
                    record.SetCompany(text(f.txtCompanyNameShip, f.txtCompanyNameBilling)), "Incorrect company")
           && Check(f.txtVatNumberBilling, record.SetVatNumber(f.txtVatNumberBilling->text()),
                    "Incorrect VAT number");
}

// Remembers first, then checks, then creates the cart; the checks fill the facade's records on the
// way.
void VexaMakeOrder3dPrint::OnClickMakeOrder()
{
    Remember();
    // Without a facade no order is possible, so the dialog ends as cancelled, with the entries
    // already remembered.
    if (!m_facade) {
        reject();
        return;
    }
    // Billing is looked at only once shipping has passed, so a press marks at most one input. The
    // dialog then stays open for the correction.
    if (!CheckShipment() || !CheckBilling())
        return;
    m_cartId = m_facade->CreateCart(MatCurrency::USD);
    // An empty id means that no cart was made; the dialog stays open and the button can be pressed
    // again.
    if (!m_cartId.isEmpty())
        accept();
}
