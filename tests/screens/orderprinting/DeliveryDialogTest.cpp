/*
 * Checks the dialog that offers a cart's delivery services and adds up the price. The fixture's
 * peer is given a subtotal and a list of services, the dialog reads them through the facade when
 * Run is called, and a script clicks while it is open. What the form shows is copied during the
 * run, and the getters are read after it. Run takes the markup in percent, which raises the
 * printing price and leaves the delivery price alone.
 */
#include "screens/orderprinting/VexaChooseDeliveryType.h"

#include "tests/screens/orderprinting/OrderFormsFixture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace orderformstest {
namespace {

// Builds one entry of the cart's service list; the tests rely on the list order, since options are
// picked by index.
QJsonObject Service(const char* name, double value, int days)
{
    return QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("daysInTransit"), days}};
}

class DeliveryDialogTest : public OrderFormsTest
{
protected:
    // A copy of the visible texts at one moment, so several states of one run can be compared
    // after the dialog has ended.
    struct Shown
    {
        QStringList radios;
        QString print, delivery, total;
    };

    static Shown Read(const VexaChooseDeliveryType& dialog)
    {
        Shown shown;
        // The chosen option gets " (on)" after its text, so one list comparison covers the order,
        // the labels and which button is checked.
        for (const DeliveryOption& option : dialog.Options())
            shown.radios.append(option.button->text() + (option.button->isChecked() ? QStringLiteral(" (on)") : QString()));
        shown.print = dialog.Form().txt3dPrintingPrice->text();
        shown.delivery = dialog.Form().txtDeliveryPrice->text();
        shown.total = dialog.Form().txtTotalPrice->text();
        return shown;
    }
};

TEST(DeliveryAmounts, ShowSixSignificantDigitsOfTheCentRoundedMarkup)
{
    // Trailing zeros are dropped, and from a million on the text turns to exponent form: 1234567
    // needs seven digits, so it is rounded to 1.23457e+06.
    EXPECT_EQ(VexaChooseDeliveryType::AmountText(12.0), QStringLiteral("$12"));
    EXPECT_EQ(VexaChooseDeliveryType::AmountText(12.5), QStringLiteral("$12.5"));
    EXPECT_EQ(VexaChooseDeliveryType::AmountText(1234567), QStringLiteral("$1.23457e+06"));
    // 1200.98 cents are rounded down to 1200.
    EXPECT_EQ(VexaChooseDeliveryType::MarkedUp(10.004, 20.0), 12.0);
    // Zero and negative prices both give zero, so the markup never yields a negative amount.
    EXPECT_EQ(VexaChooseDeliveryType::MarkedUp(0.0, 20.0), 0.0);
    EXPECT_EQ(VexaChooseDeliveryType::MarkedUp(-5.0, 20.0), 0.0);
}

// The first service is chosen at once; choosing another changes only the
// delivery and the total.
TEST_F(DeliveryDialogTest, TheCartsServicesAreOfferedAtTheMarkedUpPrice)
{
    m_peer.SetCartSubTotal(10.004);
    m_peer.SetCartServices(QJsonArray{Service("Standard", 10.0, 5), Service("Express", 25.5, 2),
                                      Service("Next day", 1234567.0, 1)});
    VexaChooseDeliveryType dialog(FacadeWithCart());
    Shown opened, express, expensive;
    // The script clicks through all the options and ends on the second, so the getters below must
    // follow the last choice and not the first or the dearest.
    const bool accepted = RunScripted(dialog, [&] { return dialog.Run(20.0); }, [&] {
        opened = Read(dialog);
        dialog.Options()[1].button->click();
        express = Read(dialog);
        dialog.Options()[2].button->click();
        expensive = Read(dialog);
        dialog.Options()[1].button->click();
        dialog.Form().btnMakeOrder->click();
    });
    ASSERT_TRUE(accepted);
    EXPECT_EQ(opened.radios, (QStringList{"Standard, 5 days (on)", "Express, 2 days", "Next day, 1 days"}));
    EXPECT_EQ(opened.print, QStringLiteral("$12"));
    EXPECT_EQ(opened.delivery, QStringLiteral("$10"));
    // The total adds the rounded printing price to the delivery price: 12 + 10 = 22, and with
    // Express 12 + 25.5 = 37.5.
    EXPECT_EQ(opened.total, QStringLiteral("$22"));
    EXPECT_EQ(express.print, QStringLiteral("$12"));
    EXPECT_EQ(express.delivery, QStringLiteral("$25.5"));
    EXPECT_EQ(express.total, QStringLiteral("$37.5"));
    EXPECT_EQ(expensive.delivery, QStringLiteral("$1.23457e+06"));
    EXPECT_EQ(expensive.print, QStringLiteral("$12"));

    EXPECT_EQ(dialog.GetSelectedOption().name, QStringLiteral("Express"));
    EXPECT_EQ(dialog.GetSelectedOption().price, 25.5);
    EXPECT_EQ(dialog.GetSelectedOption().days, 2);
    // The quoted price stays unrounded and without markup beside the shown one. Two sums therefore
    // exist: 25.5 + 10.004 on the quoted price and 37.5 on the marked-up price.
    EXPECT_EQ(dialog.GetQuotedPrintPrice(), 10.004);
    EXPECT_EQ(dialog.GetMarkedUpPrintPrice(), 12.0);
    EXPECT_EQ(dialog.GetDeliveryPlusQuotedPrice(), 25.5 + 10.004);
    EXPECT_EQ(dialog.GetTotalPrice(), 37.5);
    EXPECT_TRUE(m_peer.RequestsTo(Route::Order).empty()) << "Make Order only accepts";
}

TEST_F(DeliveryDialogTest, ASingleServiceStaysChosen)
{
    m_peer.SetCartServices(QJsonArray{Service("Courier", 7.25, 1)});
    VexaChooseDeliveryType dialog(FacadeWithCart());
    bool onAfterClick = false;
    const bool accepted = RunScripted(dialog, [&] { return dialog.Run(20.0); }, [&] {
        // Clicking the sole option again must not switch it off, or there would be no service to
        // order with.
        dialog.Options()[0].button->click();
        onAfterClick = dialog.Options()[0].button->isChecked();
        dialog.Form().btnMakeOrder->click();
    });
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(onAfterClick);
    EXPECT_EQ(dialog.Options()[0].button->text(), QStringLiteral("Courier, 1 days"));
    EXPECT_EQ(dialog.GetSelectedOption().name, QStringLiteral("Courier"));
}

// Each reason not to order is reported and the dialog is never shown.
TEST_F(DeliveryDialogTest, NothingOrderableIsReportedWithoutShowingTheDialog)
{
    struct Case
    {
        const char* name;
        double subTotal;
        bool services;
        bool facade;
        const char* message;
    };
    // Each row breaks one condition and keeps the other two intact, so the message can be tied to
    // its cause.
    const Case cases[] = {
        {"zero price", 0.0, true, true, "#ThePriceIsEqualToZero"},
        {"no services", 30.0, false, true, "#NoDeliverServices"},
        {"no facade", 30.0, true, false, "#ConnectionToPrintingServiceFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_peer.SetCartSubTotal(c.subTotal);
        m_peer.SetCartServices(c.services ? QJsonArray{Service("Standard", 10.0, 5)} : QJsonArray());
        VexaChooseDeliveryType dialog(c.facade ? FacadeWithCart() : nullptr);
        // Takes out lines logged earlier, so the comparison below sees what this round reports.
        ErrorLines::Take();
        bool shown = false;
        const bool accepted = RunScripted(dialog, [&] { return dialog.Run(20.0); }, [&] { shown = true; });
        EXPECT_FALSE(accepted);
        EXPECT_EQ(ErrorLines::Take(), QStringList{ErrorLines::For(QString::fromLatin1(c.message))});
        // The queued script runs in a later loop; the dialog was never shown.
        EXPECT_FALSE(dialog.isVisible());
        // The queued script refers to local variables of this round, so it is run here while they
        // and the dialog still exist.
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown && dialog.isVisible());
    }
}

TEST_F(DeliveryDialogTest, TheFormHasItsNamesAndTexts)
{
    // The form can be built without a facade, which is enough to check its layout and texts.
    VexaChooseDeliveryType dialog(nullptr);
    EXPECT_EQ(dialog.size(), QSize(696, 404));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Order Printing"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.Form().txtTotalPrice->maxLength(), 150);
    EXPECT_FALSE(dialog.Form().btnCancel->autoDefault());
    EXPECT_EQ(dialog.Form().btnMakeOrder->text(), QStringLiteral("Make Order"));
}

} // namespace
} // namespace orderformstest
