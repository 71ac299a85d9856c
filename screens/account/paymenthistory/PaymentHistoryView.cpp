#include "screens/account/paymenthistory/PaymentHistoryView.h"

#include "screens/account/paymenthistory/IPaymentHistoryViewDelegate.h"
#include "screens/account/paymenthistory/PaymentHistoryItem.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

// Outside any namespace, as the resource's registration function is; the
// rows use the icons too and are made only by the view.
static void RegisterPaymentIcons()
{
    Q_INIT_RESOURCE(paymenthistory_icons);
}

namespace {

constexpr char kContext[] = "PaymentHistoryView";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// The separator's state from this row's tick and its neighbour's; the last
// row looks back at the previous one.
int SeparatorState(bool ticked, bool neighbourTicked, bool last)
{
    if (ticked && neighbourTicked)
        return 0;
    if (!ticked && !neighbourTicked)
        return 2;
    if (ticked)
        return 1;
    return last ? 2 : 1;
}

} // namespace

PaymentHistoryView::PaymentHistoryView(std::weak_ptr<IPaymentHistoryViewDelegate> delegate, QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_delegate(std::move(delegate))
{
    RegisterPaymentIcons();
    setObjectName(QLatin1String(kContext));
    resize(547, 680);
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    m_main = new QFrame(this);
    m_main->setObjectName(QStringLiteral("frMain"));
    m_main->setFrameShape(QFrame::NoFrame);
    dialogLayout->addWidget(m_main);
    auto* mainLayout = new QVBoxLayout(m_main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    auto* up = new QFrame(m_main);
    up->setObjectName(QStringLiteral("frUp"));
    auto* upLayout = new QVBoxLayout(up);
    upLayout->setContentsMargins(30, 40, 30, 20);
    upLayout->setSpacing(20);
    auto* icon = new QLabel(up);
    icon->setObjectName(QStringLiteral("lblTitleIcon"));
    icon->setPixmap(QPixmap(QStringLiteral(":/Revidovuz/icons/grey/windowIcons/payment_history.svg")));
    m_title = new QLabel(Tr("Your Payment History"), up);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_period = new QLabel(Tr("History period"), up);
    m_period->setObjectName(QStringLiteral("lblPeriod"));
    for (QLabel* label : {icon, m_title, m_period}) {
        label->setAlignment(Qt::AlignCenter);
        upLayout->addWidget(label);
    }

    m_scrollArea = new QScrollArea(m_main);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollContent = new QWidget;
    m_scrollContent->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_scrollContent->setContextMenuPolicy(Qt::NoContextMenu);
    m_items = new QVBoxLayout(m_scrollContent);
    m_items->setObjectName(QStringLiteral("vlItems"));
    m_items->setSpacing(0);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_scrollContent);

    m_buttons = new QFrame(m_main);
    m_buttons->setObjectName(QStringLiteral("frButtons"));
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(30, 25, 30, 25);
    buttons->setSpacing(20);
    m_hintIcon = new QLabel(m_buttons);
    m_hintIcon->setObjectName(QStringLiteral("lblHintIcon"));
    m_hintIcon->setPixmap(QPixmap(QStringLiteral(":/Revidovuz/icons/grey/common/info.svg")));
    m_description = new QLabel(Tr("#PaymentHistoryDescription"), m_buttons);
    m_description->setObjectName(QStringLiteral("lblDescription"));
    m_invoice = new QPushButton(Tr("Invoice"), m_buttons);
    m_invoice->setObjectName(QStringLiteral("btnInoice"));
    m_cancel = new QPushButton(Tr("Cancel"), m_buttons);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_hintIcon);
    buttons->addWidget(m_description);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_invoice);
    buttons->addWidget(m_cancel);

    mainLayout->addWidget(up, 195);
    mainLayout->addWidget(m_scrollArea, 400);
    mainLayout->addWidget(m_buttons, 0);

    SetContent(m_main);
    setWindowTitle(Tr("Your Payment History"));

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_invoice, &QPushButton::clicked, this, [this] {
        if (const std::shared_ptr<IPaymentHistoryViewDelegate> delegate = m_delegate.lock())
            delegate->OnInvoiceClicked();
    });
}

PaymentHistoryView::~PaymentHistoryView() = default;

void PaymentHistoryView::ApplyStyle()
{
    ApplyLargeFont(m_title);
    ApplyWhitePanelStyle(m_main);
    ApplyWhitePanelStyle(m_scrollContent);
    ApplyLightPanelStyle(m_buttons);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
    QFont normal = m_invoice->font();
    normal.setBold(false);
    m_invoice->setFont(normal);
    m_description->hide();
    m_hintIcon->hide();
}

void PaymentHistoryView::SetPeriod(const QString& text)
{
    m_period->setText(text);
}

void PaymentHistoryView::SetTransactions(const std::vector<SharedTransactionData>& transactions)
{
    for (size_t i = 0; i < transactions.size(); ++i) {
        auto* row = new PaymentHistoryItem(transactions[i], m_scrollContent);
        m_items->addWidget(row);
        m_rows.push_back(row);
        row->SetSeparatorVisible(i + 1 < transactions.size());
        connect(row, &PaymentHistoryItem::StateChanged, this, &PaymentHistoryView::UpdateSeparators);
    }
    m_items->addStretch();
    UpdateContentWidth();
}

std::vector<SharedTransactionData> PaymentHistoryView::GetSelectedTransactions() const
{
    std::vector<SharedTransactionData> selected;
    for (const PaymentHistoryItem* row : m_rows)
        if (row->IsChecked())
            selected.push_back(row->GetTransaction());
    return selected;
}

void PaymentHistoryView::UpdateSeparators()
{
    if (m_rows.size() < 2)
        return;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const bool last = i + 1 == m_rows.size();
        const PaymentHistoryItem* neighbour = last ? m_rows[i - 1] : m_rows[i + 1];
        m_rows[i]->SetSeparatorState(SeparatorState(m_rows[i]->IsChecked(), neighbour->IsChecked(), last));
    }
}

void PaymentHistoryView::UpdateContentWidth()
{
    if (m_rows.empty())
        return;
    int width = 0;
    for (const PaymentHistoryItem* row : m_rows)
        width = std::max(width, row->width());
    if (width <= 0)
        return;
    if (m_scrollArea->verticalScrollBar()->isVisible())
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    SetPreferredSize(QSize(width, m_preferredHeight));
}

void PaymentHistoryView::FitToScreen()
{
    setMinimumSize(0, 0);
    setMaximumSize(16777215, 16777215);
    repaint();
    adjustSize();
    UpdateContentWidth();
    const QSize preferred = PreferredSize();
    if (preferred.isValid() && !preferred.isEmpty()) {
        QScreen* screen = windowHandle() && windowHandle()->screen() ? windowHandle()->screen()
                                                                      : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, preferred.width(), preferred.height());
        const int width = std::min(preferred.width(), static_cast<int>(available.width() * WidthFraction()));
        const int height = std::min(preferred.height(), static_cast<int>(available.height() * HeightFraction()));
        setFixedSize(width, height);
    }
    repaint();
    adjustSize();
}
