/*
 * Drives the address form of a print order: filling it in, validating it on "Next", creating the
 * cart and remembering the entries. Scripts act on the form while Run is open and copy what they
 * need into local variables, which are checked after it ends. Three places hold the data: the
 * inputs, the facade's shipment and billing records, and the entries kept by RegService for the
 * next form. The tests compare them separately, because a value may reach one and not another.
 * ErrorLines collects the reported messages and is emptied with Take before the click under test.
 */
#include "screens/orderprinting/VexaMakeOrder3dPrint.h"

#include "tests/screens/orderprinting/OrderFormsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orderformstest {
namespace {

using Form = MakeOrder3dPrintForm;

// The combo box keeps the two-letter code as item data. Index 0 is the blank entry and findData
// gives -1 for an unknown code, so both fail the check. ASSERT leaves this helper alone; the
// caller carries on.
void SelectCountry(QComboBox* box, const char* iso2)
{
    const int index = box->findData(QString::fromLatin1(iso2));
    ASSERT_GT(index, 0) << iso2;
    box->setCurrentIndex(index);
}

// A complete entry in both columns: a US shipment address, a German payer.
void FillValid(const Form& f)
{
    f.txtFirstNameShip->setText(QStringLiteral("Anna"));
    f.txtLastNameShip->setText(QStringLiteral("Berg"));
    f.txtEmailShip->setText(QStringLiteral("anna@example.com"));
    f.txtPhoneShip->setText(QStringLiteral("+1 313 555 0100"));
    f.txtCompanyNameShip->setText(QString());
    SelectCountry(f.cmbCountryShip, "US");
    // The United States is one of the countries that need a state code, so the shipment side has
    // to have one to be valid.
    f.txtStateCodeShip->setText(QStringLiteral("MI"));
    f.txtZipCodeShip->setText(QStringLiteral("48201"));
    f.txtCityShip->setText(QStringLiteral("Detroit"));
    f.txtAddressLine1Ship->setText(QStringLiteral("1 Woodward Ave"));
    f.txtAddressLine2Ship->setText(QString());
    f.txtFirstNameBilling->setText(QStringLiteral("Bernd"));
    f.txtLastNameBilling->setText(QStringLiteral("Kraus"));
    f.txtEmailBilling->setText(QStringLiteral("bernd@example.com"));
    f.txtPhoneBilling->setText(QStringLiteral("+49 30 1234"));
    f.txtCompanyNameBilling->setText(QStringLiteral("Kraus GmbH"));
    // Germany takes no state code, so the billing one is left as it is. Rules that test it have to
    // change the country first.
    SelectCountry(f.cmbCountryBilling, "DE");
    f.txtZipCodeBilling->setText(QStringLiteral("10115"));
    f.txtCityBilling->setText(QStringLiteral("Berlin"));
    f.txtAddressLine1Billing->setText(QStringLiteral("Hauptstr. 1"));
    f.txtAddressLine2Billing->setText(QStringLiteral("Hinterhaus"));
    // A company name without a VAT number is a valid entry, and this keeps that case inside the
    // standard data.
    f.txtVatNumberBilling->setText(QString());
}

// The inputs in the order "Next" checks them.
std::vector<QWidget*> CheckOrder(const Form& f)
{
    // The company name comes after both address lines here, and the whole shipment column comes
    // before the billing column. The rule test stops at the failing input, so a change in the
    // order of checks must be repeated in this list.
    std::vector<QWidget*> inputs = {f.txtFirstNameShip, f.txtLastNameShip, f.txtEmailShip, f.txtPhoneShip,
                                    f.cmbCountryShip, f.txtStateCodeShip, f.txtZipCodeShip, f.txtCityShip,
                                    f.txtAddressLine1Ship, f.txtAddressLine2Ship, f.txtCompanyNameShip,
                                    f.txtFirstNameBilling, f.txtLastNameBilling, f.txtEmailBilling,
                                    f.txtPhoneBilling, f.cmbCountryBilling, f.txtStateCodeBilling,
                                    f.txtZipCodeBilling, f.txtCityBilling, f.txtAddressLine1Billing,
                                    f.txtAddressLine2Billing, f.txtCompanyNameBilling, f.txtVatNumberBilling};
    return inputs;
}

// One way to spoil a valid form, with the message and the marked input that must follow.
struct Rule
{
    // Also becomes part of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(const Form&)> spoil;
    const char* message;
    // A function and not a pointer, because the rules are created before any form and its widgets
    // exist.
    std::function<QWidget*(const Form&)> marked;
};

// Lets Google Test print a rule by its name in place of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const Rule& rule)
{
    return out << rule.name;
}

// OrderFormsTest is a plain fixture without parameters, so the parameter interface is added beside
// it.
class OrderFormRules : public OrderFormsTest, public ::testing::WithParamInterface<Rule>
{
};

// One failing field: its message, its input marked, every input checked
// before it back to normal although marked before, the form still open.
TEST_P(OrderFormRules, TheFirstFailingFieldIsTheOneMarked)
{
    const Rule& rule = GetParam();
    VexaMakeOrder3dPrint dialog(PricedFacade());
    bool stillOpen = false;
    QString marked;
    std::vector<QString> before;
    const bool accepted = RunScripted(dialog, [&] { return dialog.Run(); }, [&] {
        const Form& f = dialog.Form();
        FillValid(f);
        // The form is valid up to this point, so the spoiled field is the one reason for "Next" to
        // fail.
        rule.spoil(f);
        const std::vector<QWidget*> inputs = CheckOrder(f);
        QWidget* target = rule.marked(f);
        // Every input starts out marked as wrong. A normal style afterwards thus proves that the
        // check reset it, not that it was never touched.
        for (QWidget* input : inputs)
            input->setStyleSheet(dialog.ErrorStyle());
        ErrorLines::Take();
        f.btnNext->click();
        // Visibility is noted inside the script, since the form is no longer open once the run is
        // over.
        stillOpen = dialog.isVisible();
        marked = target->styleSheet();
        for (QWidget* input : inputs) {
            if (input == target)
                break;
            // A state code outside the seven countries is not checked.
            if (input == f.txtStateCodeBilling && !f.txtStateCodeBilling->isEnabled())
                continue;
            // The object name is stored with the style, so a failure tells which input kept its
            // mark.
            before.push_back(input->objectName() + QLatin1Char('=') + input->styleSheet());
        }
    });
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(stillOpen);
    // Comparing the whole list also shows that checking stops at the first failure: a second
    // message would break the match.
    EXPECT_EQ(ErrorLines::Take(), QStringList{ErrorLines::For(QString::fromLatin1(rule.message))});
    EXPECT_EQ(marked, dialog.ErrorStyle());
    for (const QString& input : before)
        EXPECT_TRUE(input.endsWith(QLatin1Char('=') + dialog.NormalStyle())) << input.toStdString();
    // No cart may come into being from a form that failed its checks.
    EXPECT_TRUE(dialog.GetCartId().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OrderFormRules,
    ::testing::Values(
        Rule{"ShipFirstName", [](const Form& f) { f.txtFirstNameShip->clear(); }, "Incorrect first name",
             [](const Form& f) { return f.txtFirstNameShip; }},
        Rule{"ShipLastName", [](const Form& f) { f.txtLastNameShip->clear(); }, "Incorrect last name",
             [](const Form& f) { return f.txtLastNameShip; }},
        Rule{"ShipEmail", [](const Form& f) { f.txtEmailShip->clear(); }, "Incorrect email",
             [](const Form& f) { return f.txtEmailShip; }},
        Rule{"ShipPhone", [](const Form& f) { f.txtPhoneShip->clear(); }, "Incorrect phone",
             [](const Form& f) { return f.txtPhoneShip; }},
        Rule{"ShipCountry", [](const Form& f) { f.cmbCountryShip->setCurrentIndex(0); }, "Incorrect country",
             [](const Form& f) { return f.cmbCountryShip; }},
        Rule{"ShipStateCode", [](const Form& f) { f.txtStateCodeShip->setText(QStringLiteral("M")); },
             "Incorrect state code", [](const Form& f) { return f.txtStateCodeShip; }},
        Rule{"ShipZipCode", [](const Form& f) { f.txtZipCodeShip->clear(); }, "Incorrect zip code",
             [](const Form& f) { return f.txtZipCodeShip; }},
        Rule{"ShipCity", [](const Form& f) { f.txtCityShip->clear(); }, "Incorrect city",
             [](const Form& f) { return f.txtCityShip; }},
        Rule{"ShipAddress", [](const Form& f) { f.txtAddressLine1Ship->clear(); }, "Incorrect address",
             [](const Form& f) { return f.txtAddressLine1Ship; }},
        Rule{"BillingFirstName", [](const Form& f) { f.txtFirstNameBilling->clear(); }, "Incorrect first name",
             [](const Form& f) { return f.txtFirstNameBilling; }},
        Rule{"BillingEmail", [](const Form& f) { f.txtEmailBilling->clear(); }, "Incorrect email",
             [](const Form& f) { return f.txtEmailBilling; }},
        Rule{"BillingCountry", [](const Form& f) { f.cmbCountryBilling->setCurrentIndex(0); }, "Incorrect country",
             [](const Form& f) { return f.cmbCountryBilling; }},
        Rule{"BillingStateCode",
             [](const Form& f) {
                 // The payer is German in the valid data, where the state code does not count.
                 // Canada makes it count, and the single letter then falls short of a two-letter
                 // code.
                 SelectCountry(f.cmbCountryBilling, "CA");
                 f.txtStateCodeBilling->setText(QStringLiteral("Q"));
             },
             "Incorrect state code", [](const Form& f) { return f.txtStateCodeBilling; }},
        Rule{"BillingCity", [](const Form& f) { f.txtCityBilling->clear(); }, "Incorrect city",
             [](const Form& f) { return f.txtCityBilling; }},
        Rule{"BillingAddress", [](const Form& f) { f.txtAddressLine1Billing->clear(); }, "Incorrect address",
             [](const Form& f) { return f.txtAddressLine1Billing; }}),
    [](const ::testing::TestParamInfo<Rule>& info) { return std::string(info.param.name); });

// Marks of earlier attempts stay on fields after the failing one until an
// edit is finished, which clears every mark.
TEST_F(OrderFormsTest, LaterMarksStayUntilAnEditIsFinished)
{
    VexaMakeOrder3dPrint dialog(PricedFacade());
    QString zipAfterSecond, firstAfterSecond, zipAfterEdit, firstAfterEdit;
    RunScripted(dialog, [&] { return dialog.Run(); }, [&] {
        const Form& f = dialog.Form();
        FillValid(f);
        // The first attempt marks the zip code. It is then corrected, but the first name fails
        // earlier in the second attempt, so the zip code is not reached and keeps its old mark.
        f.txtZipCodeShip->clear();
        f.btnNext->click();
        f.txtZipCodeShip->setText(QStringLiteral("48201"));
        f.txtFirstNameShip->clear();
        f.btnNext->click();
        zipAfterSecond = f.txtZipCodeShip->styleSheet();
        firstAfterSecond = f.txtFirstNameShip->styleSheet();
        // Setting text from code does not emit editingFinished, so the signal is sent by hand. It
        // comes from an untouched billing field to show that the marks of the whole form are
        // cleared.
        emit f.txtCityBilling->editingFinished();
        zipAfterEdit = f.txtZipCodeShip->styleSheet();
        firstAfterEdit = f.txtFirstNameShip->styleSheet();
    });
    EXPECT_EQ(zipAfterSecond, dialog.ErrorStyle());
    EXPECT_EQ(firstAfterSecond, dialog.ErrorStyle());
    EXPECT_EQ(zipAfterEdit, dialog.NormalStyle());
    EXPECT_EQ(firstAfterEdit, dialog.NormalStyle());
    // The two spaces after "1px" belong to the compared text; tidying them in one place breaks the
    // match.
    EXPECT_EQ(dialog.NormalStyle(), QStringLiteral("border: 1px  solid #abadb3"));
    EXPECT_EQ(dialog.ErrorStyle(), QStringLiteral("border: 1px  solid rgb(255,0,0)"));
}

TEST_F(OrderFormsTest, TheStateCodeCountsOnlyForItsSevenCountries)
{
    const auto facade = PricedFacade();
    // A value that the form would not write itself, so it is plain afterwards whether the record's
    // state code was overwritten.
    facade->GetShipmentInfo()->GetRecord()->stateCode = QStringLiteral("XX");
    VexaMakeOrder3dPrint dialog(facade);
    QStringList enabled;
    RunScripted(dialog, [&] { return dialog.Run(); }, [&] {
        const Form& f = dialog.Form();
        FillValid(f);
        // Starts at 1 to pass over the blank entry, then notes each country that enables the state
        // code field.
        for (int i = 1; i < f.cmbCountryShip->count(); ++i) {
            f.cmbCountryShip->setCurrentIndex(i);
            if (f.txtStateCodeShip->isEnabled())
                enabled.append(f.cmbCountryShip->currentData().toString());
        }
        // Typed for the US, then the country changed: the text stays.
        SelectCountry(f.cmbCountryShip, "US");
        // One letter would be refused for the United States. After the change to Germany it must
        // neither block "Next" nor reach the record.
        f.txtStateCodeShip->setText(QStringLiteral("Q"));
        SelectCountry(f.cmbCountryShip, "DE");
        ErrorLines::Take();
        f.btnNext->click();
    });
    // The codes arrive in the order of the country list, so they are sorted before the comparison.
    enabled.sort();
    EXPECT_EQ(enabled, (QStringList{"AR", "BR", "CA", "IN", "JP", "MX", "US"}));
    // Other lines may be logged once the checks have passed, so the test looks just for validation
    // messages.
    EXPECT_TRUE(ErrorLines::Take().filter(QStringLiteral("Incorrect")).isEmpty());
    EXPECT_EQ(facade->GetShipmentInfo()->GetRecord()->stateCode, QStringLiteral("XX"));
    EXPECT_EQ(facade->GetShipmentInfo()->GetRecord()->countryCode, QStringLiteral("DE"));
    // The remembered entry keeps the raw text "Q" although the record ignored it, so the two
    // stores differ on purpose in this check.
    EXPECT_EQ(RegService::Instance().GetShippingInfo()->stateCode, QStringLiteral("Q"));
}

// "Next" with every field valid creates the cart and ends the form.
TEST_F(OrderFormsTest, AValidEntryCreatesTheCartAndAccepts)
{
    const auto facade = PricedFacade();
    VexaMakeOrder3dPrint dialog(facade);
    const bool accepted = RunScripted(dialog, [&] { return dialog.Run(); }, [&] {
        FillValid(dialog.Form());
        dialog.Form().btnNext->click();
    });
    ASSERT_TRUE(accepted);
    EXPECT_EQ(dialog.GetCartId(), QStringLiteral("cart-1"));
    // A single press must send a single cart request.
    ASSERT_EQ(m_peer.RequestsTo(Route::Cart).size(), 1u);
    // Reads the body that was actually sent, which shows that the entries left the form and not
    // merely that the records were filled.
    const QJsonObject body = QJsonDocument::fromJson(m_peer.RequestsTo(Route::Cart).back().body).object();
    const QJsonObject shipping = body.value(QStringLiteral("ShippingInfo")).toObject();
    EXPECT_EQ(shipping.value(QStringLiteral("FirstName")).toString(), QStringLiteral("Anna"));
    EXPECT_EQ(shipping.value(QStringLiteral("StateCode")).toString(), QStringLiteral("MI"));
    const MatBillingInfo billing = *facade->GetBillingInfo()->GetRecord();
    EXPECT_EQ(billing.firstName, QStringLiteral("Bernd"));
    EXPECT_EQ(billing.countryCode, QStringLiteral("DE"));
    EXPECT_EQ(billing.company, QStringLiteral("Kraus GmbH"));
    EXPECT_TRUE(billing.vatNumber.isEmpty()) << "a company without a VAT number passes";
}

TEST_F(OrderFormsTest, TheSameBillingTakesTheShipmentValuesAndTheBillingVat)
{
    const auto facade = PricedFacade();
    VexaMakeOrder3dPrint dialog(facade);
    bool billingEnabled = true;
    const bool accepted = RunScripted(dialog, [&] { return dialog.Run(); }, [&] {
        const Form& f = dialog.Form();
        FillValid(f);
        // The billing column is emptied so that it would fail if it were checked by itself. Combo
        // boxes are passed over by the cast, and the country is reset separately.
        for (QWidget* input : f.BillingInputs())
            if (auto* edit = qobject_cast<QLineEdit*>(input))
                edit->clear();
        f.cmbCountryBilling->setCurrentIndex(0);
        // Set after the loop, which would otherwise have cleared it.
        f.txtVatNumberBilling->setText(QStringLiteral("DE123456789"));
        // A click goes through the same signals as a user's press, and its effect on the frame is
        // what the next line records.
        f.checkBilling->click();
        billingEnabled = f.frameBillingInfo->isEnabled();
        f.btnNext->click();
    });
    ASSERT_TRUE(accepted) << ErrorLines::Take().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(billingEnabled);
    const MatBillingInfo billing = *facade->GetBillingInfo()->GetRecord();
    EXPECT_EQ(billing.firstName, QStringLiteral("Anna"));
    EXPECT_EQ(billing.city, QStringLiteral("Detroit"));
    EXPECT_EQ(billing.countryCode, QStringLiteral("US"));
    EXPECT_EQ(billing.stateCode, QStringLiteral("MI"));
    // The shipment column has no VAT number, so this one value still comes from the billing input
    // while the others are copied.
    EXPECT_EQ(billing.vatNumber, QStringLiteral("DE123456789"));
    // The remembered billing entry holds the copied values too, so a later form starts from the
    // shipment data and not from the emptied column.
    const UserDeliveryInfo remembered = *RegService::Instance().GetBillingInfo();
    EXPECT_EQ(remembered.firstName, QStringLiteral("Anna"));
    EXPECT_EQ(remembered.vatNumber, QStringLiteral("DE123456789"));
    EXPECT_TRUE(RegService::Instance().GetShippingInfo()->vatNumber.isEmpty());
}

// A second form finds the first one's entries, failed ones included;
// Cancel keeps nothing typed since the form opened.
TEST_F(OrderFormsTest, TheEntriesAreRememberedByNextAndNotByCancel)
{
    const auto facade = PricedFacade();
    {
        // The block ends the first form's life before the second is built, so the entries can
        // reach it just through what was stored.
        VexaMakeOrder3dPrint first(facade);
        RunScripted(first, [&] { return first.Run(); }, [&] {
            FillValid(first.Form());
            // "Next" fails on the missing zip code, yet the other entries must still be
            // remembered, and so must the empty zip code.
            first.Form().txtZipCodeShip->clear();
            first.Form().btnNext->click();
        });
    }
    {
        VexaMakeOrder3dPrint second(facade);
        QString city, zip, country, billingCountry;
        RunScripted(second, [&] { return second.Run(); }, [&] {
            const Form& f = second.Form();
            city = f.txtCityShip->text();
            zip = f.txtZipCodeShip->text();
            country = f.cmbCountryShip->currentText();
            billingCountry = f.cmbCountryBilling->currentText();
            // This edit is dropped by Cancel; the third form must still show "Anna".
            f.txtFirstNameShip->setText(QStringLiteral("Changed"));
            f.btnCancel->click();
        });
        EXPECT_EQ(city, QStringLiteral("Detroit"));
        EXPECT_TRUE(zip.isEmpty());
        // The stored country is turned back into the name shown in the list, so "US" reads "United
        // States" again.
        EXPECT_EQ(country, QStringLiteral("United States"));
        EXPECT_EQ(billingCountry, QStringLiteral("Germany"));
    }
    VexaMakeOrder3dPrint third(facade);
    QString firstName;
    RunScripted(third, [&] { return third.Run(); }, [&] { firstName = third.Form().txtFirstNameShip->text(); });
    EXPECT_EQ(firstName, QStringLiteral("Anna"));
}

// Without remembered names the profile fills both columns alike; its
// country counts only when spelt as in the list.
TEST_F(OrderFormsTest, TheProfileFillsBothColumnsWhenNothingIsRemembered)
{
    struct Case
    {
        bool signedIn;
        QString country;
        QString shown;
    };
    // The second row differs from the first in one capital letter and leaves the country blank.
    // The third has nobody signed in, so nothing is filled.
    const Case cases[] = {{true, QStringLiteral("Germany"), QStringLiteral("Germany")},
                          {true, QStringLiteral("germany"), QString()},
                          {false, QString(), QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country.toStdString());
        auto user = std::make_shared<UserInfo>();
        user->firstName = QStringLiteral("Ann");
        user->lastName = QStringLiteral("Lee");
        user->username = QStringLiteral("ann@example.com");
        user->phone = QStringLiteral("+49 89 55");
        user->companyName = QStringLiteral("Lee AG");
        user->city = QStringLiteral("Munich");
        user->zipCode = QStringLiteral("80331");
        user->country = c.country;
        RegService::Instance().SetCurrentUser(c.signedIn ? user : nullptr);
        *RegService::Instance().GetShippingInfo() = UserDeliveryInfo();
        // A first name alone does not count as remembered names. Neither expected list contains
        // "Only first", so the form takes the profile or stays blank.
        RegService::Instance().GetShippingInfo()->firstName = QStringLiteral("Only first");
        VexaMakeOrder3dPrint dialog(nullptr);
        QStringList ship, bill;
        RunScripted(dialog, [&] { return dialog.Run(); }, [&] {
            const Form& f = dialog.Form();
            // Each column mixes line edits with one combo box, so the text is read according to
            // the widget's type.
            for (QWidget* input : f.ShipmentInputs())
                ship.append(qobject_cast<QLineEdit*>(input) ? qobject_cast<QLineEdit*>(input)->text()
                                                             : qobject_cast<QComboBox*>(input)->currentText());
            for (QWidget* input : f.BillingInputs())
                bill.append(qobject_cast<QLineEdit*>(input) ? qobject_cast<QLineEdit*>(input)->text()
                                                             : qobject_cast<QComboBox*>(input)->currentText());
        });
        const QStringList expected =
            c.signedIn ? QStringList{"Ann", "Lee", "ann@example.com", "+49 89 55", "Lee AG", c.shown, "", "", "Munich", "", ""}
                       : QStringList{"", "", "", "", "", "", "", "", "", "", ""};
        EXPECT_EQ(ship, expected);
        // The billing column has one more input than the shipment column, and the profile leaves
        // it empty.
        EXPECT_EQ(bill, expected + QStringList{""});
    }
}

TEST_F(OrderFormsTest, WithoutAFacadeNextRejectsAndStillRemembers)
{
    VexaMakeOrder3dPrint dialog(nullptr);
    bool visibleAfterNext = true;
    const bool accepted = RunScripted(dialog, [&] { return dialog.Run(); }, [&] {
        FillValid(dialog.Form());
        // An empty first name would be reported if the form were checked, so the absence of
        // messages shows that "Next" skips the checks without a facade.
        dialog.Form().txtFirstNameShip->clear();
        dialog.Form().btnNext->click();
        visibleAfterNext = dialog.isVisible();
    });
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(visibleAfterNext);
    EXPECT_TRUE(ErrorLines::Take().isEmpty()) << "nothing is validated";
    EXPECT_EQ(RegService::Instance().GetShippingInfo()->city, QStringLiteral("Detroit"));
    EXPECT_EQ(RegService::Instance().GetBillingInfo()->city, QStringLiteral("Berlin"));
    // What is kept is the two-letter code and not the country's name.
    EXPECT_EQ(RegService::Instance().GetBillingInfo()->country, QStringLiteral("DE"));
}

TEST_F(OrderFormsTest, AnEmptyCountryListFailsTheCountry)
{
    // The path does not exist, so the list has no countries. It has to be set before the form is
    // built for the boxes to come up empty.
    CountryList::Instance().SetPrintingSource(QStringLiteral("/nonexistent/countriesForPrinting.xml"));
    VexaMakeOrder3dPrint dialog(PricedFacade());
    int items = -1;
    QString marked;
    RunScripted(dialog, [&] { return dialog.Run(); }, [&] {
        const Form& f = dialog.Form();
        items = f.cmbCountryShip->count() + f.cmbCountryBilling->count();
        // Fills the inputs that are checked before the country, so the country is the first to
        // fail. SelectCountry cannot be used, as there is no country to find.
        f.txtFirstNameShip->setText(QStringLiteral("Anna"));
        f.txtLastNameShip->setText(QStringLiteral("Berg"));
        f.txtEmailShip->setText(QStringLiteral("anna@example.com"));
        f.txtPhoneShip->setText(QStringLiteral("+1 313"));
        ErrorLines::Take();
        f.btnNext->click();
        marked = f.cmbCountryShip->styleSheet();
    });
    // Each of the two boxes still has its blank entry, so 1 + 1 = 2.
    EXPECT_EQ(items, 2);
    EXPECT_EQ(ErrorLines::Take(), QStringList{ErrorLines::For(QStringLiteral("Incorrect country"))});
    EXPECT_EQ(marked, dialog.ErrorStyle());
}

// The e-mail input stops at 50 characters, though the record takes 255.
TEST_F(OrderFormsTest, TheInputsHaveTheirLimitsAndTheRecordsTheirRules)
{
    VexaMakeOrder3dPrint dialog(nullptr);
    EXPECT_EQ(dialog.Form().txtEmailShip->maxLength(), 50);
    EXPECT_EQ(dialog.Form().txtStateCodeBilling->maxLength(), 2);
    EXPECT_EQ(dialog.Form().txtVatNumberBilling->maxLength(), 100);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Order Printing"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.size(), QSize(1068, 711));
    EXPECT_FALSE(dialog.Form().checkBilling->isChecked());

    // The setters are called on the record directly, since the inputs cut texts to their own
    // limits and would never let these lengths through.
    MatPersonalInfo<MatBillingInfo> holder;
    // 255 characters are accepted and 256 refused. The setter's result has to be looked at,
    // because the refused text ends up in the record all the same.
    EXPECT_TRUE(holder.SetEmail(QString(255, QLatin1Char('a'))));
    EXPECT_FALSE(holder.SetEmail(QString(256, QLatin1Char('a'))));
    EXPECT_EQ(holder.GetRecord()->email.size(), 256) << "an invalid text is stored too";
    // A line break inside a phone number makes it invalid, although its other characters are fine.
    EXPECT_FALSE(holder.SetPhone(QStringLiteral("+49\n30")));
    // Company, VAT number and the second address line may be empty, whereas the first address line
    // may not. For the first two, 101 characters are too many.
    EXPECT_TRUE(holder.SetCompany(QString()));
    EXPECT_FALSE(holder.SetCompany(QString(101, QLatin1Char('c'))));
    EXPECT_TRUE(holder.SetVatNumber(QString()));
    EXPECT_FALSE(holder.SetVatNumber(QString(101, QLatin1Char('v'))));
    EXPECT_TRUE(holder.SetAddressLine2(QString()));
    EXPECT_FALSE(holder.SetAddressLine1(QString()));
    // The three-letter form of a country code is refused; the form's country boxes supply two
    // letters.
    EXPECT_FALSE(holder.SetCountryCode(QStringLiteral("USA")));
}

} // namespace
} // namespace orderformstest
