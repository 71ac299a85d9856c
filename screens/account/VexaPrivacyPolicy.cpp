#include "screens/account/VexaPrivacyPolicy.h"

#include "widgets/dialogs/DialogFlags.h"

#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr char kContext[] = "vexaPrivacyPolicy";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

const char kStyle[] =
    "QDialog { background-color: white; }"
    "QFrame#frameMain { border: 3px solid rgb(22, 113, 184); }"
    "QPushButton { background-color: rgb(22, 113, 184); color: white; border: 1px outset; padding: 6px; }"
    "QPushButton:pressed, QPushButton:hover { background-color: rgb(26, 138, 223); }"
    "QLabel { border: 1px outset; background-color: rgb(242, 242, 242); border-radius: 12px; }";

} // namespace

VexaPrivacyPolicy::VexaPrivacyPolicy(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    Q_INIT_RESOURCE(account_html);
    BuildForm();
    SetContent(m_main);
    connect(m_accept, &QPushButton::clicked, this, &VexaPrivacyPolicy::onAcceptClick);
    connect(m_dontAccept, &QPushButton::clicked, this, &VexaPrivacyPolicy::onDontAcceptClick);
}

VexaPrivacyPolicy::~VexaPrivacyPolicy() = default;

void VexaPrivacyPolicy::BuildForm()
{
    setObjectName(QLatin1String(kContext));
    setWindowTitle(Tr("Privacy Policy"));
    resize(726, 676);
    setStyleSheet(QLatin1String(kStyle));

    m_main = new QFrame(this);
    m_main->setObjectName(QStringLiteral("frameMain"));
    m_main->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_main);

    auto* layout = new QVBoxLayout(m_main);
    m_title = new QLabel(QStringLiteral("Privacy Policy"), m_main);
    m_title->setObjectName(QStringLiteral("lblTile"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("MS Shell Dlg 2"), 11);
    font.setBold(true);
    m_title->setFont(font);

    m_browser = new QTextBrowser(m_main);
    m_browser->setObjectName(QStringLiteral("txtBrowser"));
    m_browser->setFrameShape(QFrame::StyledPanel);
    m_browser->setFrameShadow(QFrame::Sunken);
    m_browser->setOpenExternalLinks(true);

    m_accept = new QPushButton(Tr("I accept"), m_main);
    m_accept->setObjectName(QStringLiteral("btnAccept"));
    m_accept->setAutoDefault(false);
    m_dontAccept = new QPushButton(Tr("I do not accept"), m_main);
    m_dontAccept->setObjectName(QStringLiteral("btnDontAccept"));
    m_dontAccept->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(500, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_accept);
    buttons->addWidget(m_dontAccept);
    buttons->setStretch(0, 50);
    buttons->setStretch(1, 25);
    buttons->setStretch(2, 25);

    layout->addWidget(m_title, 5);
    layout->addWidget(m_browser, 90);
    layout->addLayout(buttons, 5);
}

int VexaPrivacyPolicy::Exec()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setFixedHeight(screen->geometry().height() / 2);
    ShowDocument(PrivacyPolicy);
    return exec();
}

void VexaPrivacyPolicy::ShowDocument(int document)
{
    m_document = document;
    const bool terms = document == TermsOfService;
    // The titles name the legal documents themselves and stay in English.
    m_title->setText(terms ? QStringLiteral("Terms of Service") : QStringLiteral("Privacy Policy"));
    QFile file(terms ? QStringLiteral(":/Revidovuz/html/terms_of_service.html")
                     : QStringLiteral(":/Revidovuz/html/privacy_policy.html"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_browser->setHtml(QString::fromUtf8(file.readAll()));
}

void VexaPrivacyPolicy::onAcceptClick()
{
    if (m_document == TermsOfService)
        accept();
    else
        ShowDocument(TermsOfService);
}

void VexaPrivacyPolicy::onDontAcceptClick()
{
    if (m_document == TermsOfService)
        ShowDocument(PrivacyPolicy);
    else
        reject();
}
