/*
 * Shows one payment as a row with a tick box, date, amount, status and description. The
 * constructor builds the widgets, fills them from the transaction and connects the tick box last.
 * From then on a tick goes through OnCheckStateChanged, which recolours the row and emits
 * StateChanged for whoever collects the ticked rows.
 */
#include "screens/account/paymenthistory/PaymentHistoryItem.h"

#include "Module/Filtering/Profiles/Widgets/VexaProfileManagementSpacer.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Holds plain pointers to string literals, so a look can be copied freely. The text is the
// untranslated source string, which SetStatus translates when it is shown.
struct StatusLook
{
    const char* icon;
    const char* text;
    QColor colour;
};

// QT_TRANSLATE_NOOP only marks the strings for translation. Its context must match the one passed
// to translate in SetStatus, or the lookup finds nothing and the English text stays.
StatusLook LookOf(PaymentStatus status)
{
    const QColor good(39, 174, 96);
    const QColor bad(231, 76, 60);
    const char* ok = ":/Revidovuz/icons/grey/payment/ok.svg";
    const char* close = ":/Revidovuz/icons/grey/payment/close.svg";
    switch (status) {
    case PaymentStatus::Approved:
        return {ok, QT_TRANSLATE_NOOP("PaymentHistoryPresenter", "Approved"), good};
    case PaymentStatus::Canceled:
        return {close, QT_TRANSLATE_NOOP("PaymentHistoryPresenter", "Canceled"), bad};
    case PaymentStatus::Suspended:
        return {close, QT_TRANSLATE_NOOP("PaymentHistoryPresenter", "Suspended"), bad};
    case PaymentStatus::Reactivated:
        return {ok, QT_TRANSLATE_NOOP("PaymentHistoryPresenter", "Reactivated"), good};
    case PaymentStatus::Refunded:
        return {ok, QT_TRANSLATE_NOOP("PaymentHistoryPresenter", "Refunded"), good};
    case PaymentStatus::PartiallyRefunded:
        return {ok, QT_TRANSLATE_NOOP("PaymentHistoryPresenter", "Partially refunded"), good};
    // Completed lands here, together with any status that has no case of its own.
    default:
        return {ok, QT_TRANSLATE_NOOP("PaymentHistoryPresenter", "Completed"), good};
    }
}

} // namespace

// The transaction must not be null: its fields are read right here.
PaymentHistoryItem::PaymentHistoryItem(SharedTransactionData transaction, QWidget* parent)
    : QFrame(parent)
    , m_transaction(std::move(transaction))
{
    setObjectName(QStringLiteral("PaymentHistoryItem"));
    resize(619, 196);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(30, 15, 30, 15);
    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("txtDate"));
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("txtAmount"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusIcon = new QLabel(this);
    m_statusIcon->setObjectName(QStringLiteral("statusLabel"));
    m_statusText = new QLabel(this);
    m_statusText->setObjectName(QStringLiteral("txtStatus"));
    m_statusText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    m_description->setTextFormat(Qt::PlainText);
    auto* status = new QHBoxLayout;
    status->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    status->addWidget(m_statusIcon);
    status->addWidget(m_statusText);
    grid->addWidget(m_checkBox, 0, 0);
    grid->addWidget(m_date, 0, 1);
    grid->addWidget(m_amount, 0, 2);
    // Status and description span columns 1 and 2, which lines them up under the date and leaves
    // the tick box alone in column 0.
    grid->addLayout(status, 1, 1, 1, 2);
    grid->addWidget(m_description, 2, 1, 1, 2);
    // Column 1 takes the spare width, which pushes the amount to the right edge.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    m_separator = new VexaProfileManagementSpacer(this);
    m_separator->setObjectName(QStringLiteral("spacer"));
    layout->addWidget(m_separator);

    ApplyGreyTextColor(m_description);
    QFont bold = m_date->font();
    bold.setBold(true);
    m_date->setFont(bold);

    // Texts from the cloud are shown as they are, never as markup.
    m_date->setTextFormat(Qt::PlainText);
    m_amount->setTextFormat(Qt::PlainText);
    m_date->setText(DateText(m_transaction->date));
    m_description->setText(m_transaction->description);
    // An amount of 19.5 in USD is shown as "$19.50 USD".
    m_amount->setText(QStringLiteral("%1%2 %3")
                          .arg(QStringLiteral("$"),
                               QString::number(static_cast<double>(m_transaction->amount), 'f', 2),
                               m_transaction->currency));
    SetStatus(m_transaction->status);
    // The initial unticked state sends no signal, so the row gets its own background colour only
    // after the first change.
    connect(m_checkBox, &QCheckBox::stateChanged, this, &PaymentHistoryItem::OnCheckStateChanged);
}

PaymentHistoryItem::~PaymentHistoryItem() = default;

QString PaymentHistoryItem::DateText(int64_t milliseconds)
{
    // The day is that of the local time zone, and the month name follows the system's language,
    // for example "Mar 05, 2024" in English.
    const QDate date = QDateTime::fromMSecsSinceEpoch(milliseconds).toLocalTime().date();
    return QLocale::system().toString(date, QStringLiteral("MMM dd, yyyy"));
}

void PaymentHistoryItem::SetStatus(PaymentStatus status)
{
    const StatusLook look = LookOf(status);
    m_statusIcon->setPixmap(QPixmap(QLatin1String(look.icon)));
    m_statusText->setText(QCoreApplication::translate("PaymentHistoryPresenter", look.text));
    ApplyTextColor(m_statusText, look.colour);
}

bool PaymentHistoryItem::IsChecked() const
{
    return m_checkBox->isChecked();
}

void PaymentHistoryItem::SetSeparatorVisible(bool visible)
{
    m_separator->setVisible(visible);
}

void PaymentHistoryItem::SetSeparatorState(int state)
{
    // Values outside 0 to 2 are ignored and the separator keeps its current state.
    if (state >= 0 && state <= 2)
        m_separator->SetState(state);
}

void PaymentHistoryItem::OnCheckStateChanged(int state)
{
    if (state == Qt::PartiallyChecked)
        return;
    const bool checked = state == Qt::Checked;
    // The QFrame selector also matches QLabel, which derives from it, so the labels take the same
    // background as the row. Each call replaces the row's whole style sheet.
    setStyleSheet(checked ? QStringLiteral("QFrame {background-color: rgb(248, 248, 248);}")
                          : QStringLiteral("QFrame {background-color: rgb(255, 255, 255);}"));
    // When the signal came from the box itself, it already has this state; setChecked then emits
    // nothing and the slot does not re-enter itself.
    m_checkBox->setChecked(checked);
    // Emitted last, so a listener that calls IsChecked reads the new state.
    emit StateChanged();
}
