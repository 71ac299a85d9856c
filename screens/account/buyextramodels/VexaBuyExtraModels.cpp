/*
 * Builds a modal dialog that sells extra models and takes one purchase as far as the payment page.
 * The spin box is the single source of the count: a change recomputes the total label, and Buy
 * reads the box again when pressed. Buy sends the count and the user to a short-lived
 * PaymentService, then either opens the returned link through the inherited web window or passes
 * the service's error to the inherited error handling. The unit price is looked up afresh for each
 * total and is not cached in the dialog.
 */
#include "screens/account/buyextramodels/VexaBuyExtraModels.h"

#include "screens/account/payment/PaymentService.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/webview/VexaWebView.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Serves both as the translation context and as the dialog's object name; changing it detaches
// existing translations.
constexpr char kContext[] = "VexaBuyExtraModels";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// The common framed dialog look.
const char kFrameStyle[] =
    "QFrame#frMain {border: 3px solid rgb(22, 113, 184); background-color: rgb(255, 255, 255);}"
    "QPushButton {background-color: rgb(22, 113, 184); color: rgb(255, 255, 255); padding: 6px; border: none;}"
    "QPushButton:pressed, QPushButton:hover {background-color: rgb(26, 138, 223);}";

} // namespace

VexaBuyExtraModels::VexaBuyExtraModels(SharedUserInfo user, SharedPlanData plan, QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , RegErrorProcessing(this)
    , VexaWebViewWindow(parent)
    , m_user(std::move(user))
    , m_plan(std::move(plan))
{
    setObjectName(QLatin1String(kContext));
    resize(431, 210);
    SetPreferredSize(QSize(431, 210));

    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    m_main = new QFrame(this);
    // The QFrame#frMain rule in kFrameStyle matches this name; under another one the border and
    // white background would be lost, while the button rules would still apply.
    m_main->setObjectName(QStringLiteral("frMain"));
    m_main->setStyleSheet(QLatin1String(kFrameStyle));
    dialogLayout->addWidget(m_main);
    auto* mainLayout = new QVBoxLayout(m_main);

    auto* form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->setSpacing(0);
    form->setLabelAlignment(Qt::AlignCenter);
    form->setFormAlignment(Qt::AlignCenter);
    auto* countLabel = new QLabel(Tr("Number of models:"), m_main);
    countLabel->setObjectName(QStringLiteral("lblNumOfModels"));
    m_spinBox = new QSpinBox(m_main);
    m_spinBox->setObjectName(QStringLiteral("spinBox"));
    // A new spin box holds 0, so the lower bound moves it to 1. The slot is connected further
    // down, so this change does not touch the total label.
    m_spinBox->setRange(1, 5000000);
    m_spinBox->setMaximumWidth(150);
    auto* priceLabel = new QLabel(Tr("Total price:"), m_main);
    priceLabel->setObjectName(QStringLiteral("lblPrice"));
    // Exec replaces this text with the real price before it shows the dialog.
    m_totalPrice = new QLabel(QStringLiteral("150$"), m_main);
    m_totalPrice->setObjectName(QStringLiteral("lblTotalPrice"));
    form->addRow(countLabel, m_spinBox);
    form->addRow(priceLabel, m_totalPrice);
    mainLayout->addStretch(1);
    mainLayout->addLayout(form);
    mainLayout->addStretch(1);

    auto* bar = new QFrame(m_main);
    bar->setObjectName(QStringLiteral("frSocialNetworks"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setSpacing(10);
    barLayout->addItem(new QSpacerItem(243, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buy = new QPushButton(Tr("Buy"), bar);
    m_buy->setObjectName(QStringLiteral("btnBuy"));
    m_cancel = new QPushButton(Tr("Cancel"), bar);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // Buy keeps the auto-default that push buttons have in a dialog, so Enter in the spin box goes
    // to Buy and not to Cancel.
    m_cancel->setAutoDefault(false);
    barLayout->addWidget(m_buy);
    barLayout->addWidget(m_cancel);
    // The indexes stand for the spacer, Buy and Cancel, which share the width 60:20:20.
    barLayout->setStretch(0, 60);
    barLayout->setStretch(1, 20);
    barLayout->setStretch(2, 20);
    mainLayout->addWidget(bar);

    SetContent(m_main);
    setWindowTitle(Tr("Buy extra models"));

    connect(m_buy, &QPushButton::clicked, this, &VexaBuyExtraModels::onBuyClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    // In Qt 5 valueChanged also has a text overload, so the int one must be named.
    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &VexaBuyExtraModels::onModelsCountChaged);
}

VexaBuyExtraModels::~VexaBuyExtraModels() = default;

// A negative modelPrice counts as "none", while 0 is a real price. With modelPrice -1 and a plan
// price of 24.5 the result is 24.5; with modelPrice 0 it is 0.
float VexaBuyExtraModels::UnitPrice() const
{
    if (m_user && m_user->modelPrice >= 0.0f)
        return m_user->modelPrice;
    return m_plan ? m_plan->price : 0.0f;
}

QString VexaBuyExtraModels::PriceText(float amount)
{
    // QString::number ignores the system locale, so the separator is a dot in every language.
    return QString::number(static_cast<double>(amount), 'f', 2) + QLatin1Char('$');
}

int VexaBuyExtraModels::Exec()
{
    m_totalPrice->setText(PriceText(UnitPrice()));
    return exec();
}

void VexaBuyExtraModels::onModelsCountChaged(int count)
{
    // Three models at 24.5 make 73.5, shown as "73.50$".
    const float total = static_cast<float>(count) * UnitPrice();
    m_totalPrice->setText(PriceText(total));
}

void VexaBuyExtraModels::onBuyClick()
{
    // Keeps a second Buy from starting while the request runs; success and failure both reach the
    // setEnabled(true) at the end.
    setEnabled(false);
    const int count = m_spinBox->value();
    {
        // The error text is read from this object, so it must live until ProcessError has been
        // called.
        PaymentService payments;
        payments.SetUserInfo(m_user);
        QString approvalUrl;
        if (payments.BuyExtraModels(count, approvalUrl)) {
            // The service hands out web links only; an empty one opens nothing.
            if (!approvalUrl.isEmpty())
                OpenUrl(approvalUrl);
        } else {
            ProcessError(payments.GetLastError(), RegErrorProcessing::kSignInOnToken);
        }
    }
    setEnabled(true);
}

void VexaBuyExtraModels::OnViewCreated()
{
    // A view of another type gives null here and stays unconnected. With the dialog as context
    // object the connection ends when the dialog is destroyed, so the lambda cannot run on a dead
    // one.
    if (auto* view = qobject_cast<VexaWebView*>(GetView()))
        connect(view, &VexaWebView::closeWebView, this, [this] { CloseView(); });
}
