#include "screens/account/SigninViaSocialNetworksView.h"

#include "Sources/Utils/LinksTable/LinksTable.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("signinviasocialnetworks", text);
}

} // namespace

SigninViaSocialNetworksView::SigninViaSocialNetworksView(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QStringLiteral("signinviasocialnetworks"));
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("frContent"));
    dialogLayout->addWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* view = new QFrame(content);
    view->setObjectName(QStringLiteral("frView"));
    m_view = view;
    auto* viewLayout = new QVBoxLayout(view);
    viewLayout->setSpacing(10);
    viewLayout->setContentsMargins(30, 30, 30, 40);
    m_title = new QLabel(Tr("#SocialLogin"), view);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    viewLayout->addWidget(m_title);
    m_message = new QLabel(view);
    m_message->setObjectName(QStringLiteral("txtMessage"));
    m_message->setTextFormat(Qt::RichText);
    m_message->setWordWrap(true);
    m_message->setOpenExternalLinks(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const LinksTable* links = LinksTable::Instance();
    m_message->setText(Tr("#SocialLoginMessage")
                           .arg(QStringLiteral("style=\"color: %1;\"").arg(QStringLiteral("#191919")),
                                links->Webplatform(), QStringLiteral("mailto:") + links->Support()));
    viewLayout->addWidget(m_message, 1);
    layout->addWidget(view, 1);

    auto* buttons = new QFrame(content);
    buttons->setObjectName(QStringLiteral("frButtons"));
    m_buttons = buttons;
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setSpacing(10);
    buttonsLayout->setContentsMargins(30, 20, 30, 20);
    buttonsLayout->addStretch();
    auto* ok = new QPushButton(Tr("Ok"), buttons);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    ok->setMinimumSize(110, 36);
    buttonsLayout->addWidget(ok);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    SetContent(content);
    SetPreferredSize(QSize(582, 305));
    setWindowTitle(Tr("#SocialLogin"));
}

void SigninViaSocialNetworksView::FitToScreen()
{
    IVexaDialogWidget::FitToScreen();
    m_message->setFixedWidth(m_message->width());
    IVexaDialogWidget::FitToScreen();
}

void SigninViaSocialNetworksView::ApplyStyle()
{
    ApplyWhitePanelStyle(m_view);
    ApplyLightPanelStyle(m_buttons);
    ApplyLargeFontSize(m_title);
    ApplyTextColor(m_message, QColor(72, 72, 72));
    ApplyButtonStyle(m_buttons->findChild<QPushButton*>(QStringLiteral("btnOK")), ButtonStyleBlack);
}
