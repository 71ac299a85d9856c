/*
 * Offers a cart's shipment services as radio buttons and works out what the print, the delivery
 * and both together cost. Run stores the markup, FillDeliveryTypes reads the services and the
 * subtotal from the facade, and Select derives the sums for the first option. Later clicks reach
 * Select through OnClickDeliveryType, so the getters give the values of the last choice.
 */
#include "screens/orderprinting/VexaChooseDeliveryType.h"

#include "Module/Print/Client/MaterialiseInterface.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

VexaChooseDeliveryType::VexaChooseDeliveryType(std::shared_ptr<MaterialiseInterface> facade)
    : QDialog(nullptr)
    , m_facade(std::move(facade))
{
    m_ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    connect(m_ui.btnMakeOrder, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The options' buttons go with the members, before the dialog's base
// deletes the form they sit in.
VexaChooseDeliveryType::~VexaChooseDeliveryType() = default;

QString VexaChooseDeliveryType::AmountText(double amount)
{
    return QStringLiteral("$%1").arg(amount);
}

// 12.34 with 20% is 14.808, which becomes 1481 cents and so 14.81. A negative quote gives 0, which
// FillDeliveryTypes refuses.
double VexaChooseDeliveryType::MarkedUp(double quoted, double markupPercent)
{
    const double cents = std::floor((quoted * markupPercent / 100.0 + quoted) * 100.0 + 0.5);
    return std::max(cents / 100.0, 0.0);
}

bool VexaChooseDeliveryType::Run(double markupPercent)
{
    // Has to be stored first, because FillDeliveryTypes computes the print price from it.
    m_markup = markupPercent;
    const bool orderable = FillDeliveryTypes();
    // FillDeliveryTypes returns false silently without a facade, so that case is reported here; it
    // reports its other failures itself.
    if (!m_facade) {
        LogTranslatedError(QStringLiteral("#ConnectionToPrintingServiceFailed"));
        return false;
    }
    if (!orderable)
        return false;
    // The inputs get their laid-out widths only once the dialog is shown, so showing comes before
    // measuring.
    show();
    setModal(true);
    const int narrowest =
        std::min({m_ui.txt3dPrintingPrice->width(), m_ui.txtDeliveryPrice->width(), m_ui.txtTotalPrice->width()});
    // The 10 pixels come off only if at least 30 remain: 40 becomes 30, 39 stays 39.
    const int width = narrowest - 10 < 30 ? narrowest : narrowest - 10;
    for (QLineEdit* edit : {m_ui.txt3dPrintingPrice, m_ui.txtDeliveryPrice, m_ui.txtTotalPrice})
        edit->setFixedWidth(width);
    return exec() == QDialog::Accepted;
}

bool VexaChooseDeliveryType::FillDeliveryTypes()
{
    // The selection shares ownership of its button, so it must be reset along with the list for
    // the old button to go.
    m_selected = DeliveryOption();
    m_options.clear();
    if (!m_facade)
        return false;
    const std::size_t count = m_facade->GetShipmentServiceCount();
    for (std::size_t i = 0; i < count; ++i) {
        DeliveryOption option;
        // An unreadable service is skipped, so an option's position may differ from the service's
        // index.
        if (!m_facade->GetShipmentService(i, option.name, option.price, option.days))
            continue;
        option.button = std::make_shared<QRadioButton>(m_ui.frRadioButtons);
        m_ui.radioLayout->addWidget(option.button.get());
        option.button->setText(QStringLiteral("%1, %2 days").arg(option.name).arg(option.days));
        option.button->setAutoExclusive(true);
        connect(option.button.get(), &QRadioButton::clicked, this, &VexaChooseDeliveryType::OnClickDeliveryType);
        m_options.push_back(std::move(option));
    }
    m_quotedPrice = m_facade->GetCartSubTotal();
    m_markedUpPrice = MarkedUp(m_quotedPrice, m_markup);
    m_ui.txt3dPrintingPrice->setText(AmountText(m_markedUpPrice));
    m_ui.txtTotalPrice->setText(AmountText(m_markedUpPrice));
    if (m_markedUpPrice <= 0.0) {
        LogTranslatedError(QStringLiteral("#ThePriceIsEqualToZero"));
        return false;
    }
    if (m_options.empty()) {
        LogTranslatedError(QStringLiteral("#NoDeliverServices"));
        return false;
    }
    // setChecked does not emit clicked, so Select is called directly.
    m_options.front().button->setChecked(true);
    Select(m_options.front());
    return true;
}

// The markup applies to the print only: a quote of 10 marked up to 12 with delivery at 5 gives 15
// for delivery plus quote and a total of 17.
void VexaChooseDeliveryType::Select(const DeliveryOption& option)
{
    m_selected = option;
    m_deliveryPlusQuoted = option.price + m_quotedPrice;
    m_total = option.price + m_markedUpPrice;
    m_ui.txtDeliveryPrice->setText(AmountText(option.price));
    m_ui.txtTotalPrice->setText(AmountText(m_total));
}

void VexaChooseDeliveryType::OnClickDeliveryType()
{
    // A lone radio button has no partner to be exclusive with, so a click can uncheck it; this
    // keeps it chosen.
    if (m_options.size() == 1)
        m_options.front().button->setChecked(true);
    for (const DeliveryOption& option : m_options) {
        if (option.button->isChecked()) {
            Select(option);
            return;
        }
    }
}

void VexaChooseDeliveryType::OnClickMakeOrder()
{
    if (m_facade && m_facade->Checkout(m_selected.name)) {
        VexaMessageBox box(QStringLiteral("Make Order"), QStringLiteral("#MakeOrder"), this);
        ExecMessageBox(&box);
        return;
    }
    LogTranslatedError(QStringLiteral("#MakeOrderError"));
}
