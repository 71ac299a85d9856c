#include "screens/share/video/ChooseFbAccount.h"

#include "screens/share/SocialEndpoints.h"
#include "screens/share/video/FbAccountWgt.h"
#include "screens/share/video/VideoShareIcons.h"
#include "screens/share/video/VideoShareStyle.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char* const kContext = "ChooseFbAccount";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

ChooseFbAccount::ChooseFbAccount(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QLatin1String(kContext));
    SetContent(BuildForm());
    setWindowTitle(Tr("Specify the account you want to use "));
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnOk, &QPushButton::clicked, this, &ChooseFbAccount::OnClickOk);
    client.setCredentials(SocialCredential("FacebookAppId"), SocialCredential("FacebookAppSecret"));
}

ChooseFbAccount::~ChooseFbAccount()
{
    rows.clear();
}

QFrame* ChooseFbAccount::BuildForm()
{
    auto* main = new QFrame(this);
    main->setObjectName(QStringLiteral("frMain"));
    main->setStyleSheet(videosharestyle::FormStyle(main->objectName()));
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(10, 10, 10, 10);

    m_scrollArea = new QScrollArea(main);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollWgt = new QWidget;
    m_scrollWgt->setObjectName(QStringLiteral("scrollWgt"));
    auto* rowsLayout = new QVBoxLayout(m_scrollWgt);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_template = new QFrame(m_scrollWgt);
    m_template->setObjectName(QStringLiteral("frEditDetails"));
    auto* templateLayout = new QHBoxLayout(m_template);
    auto* check = new QCheckBox(m_template);
    check->setObjectName(QStringLiteral("chbAccount"));
    auto* image = new QLabel(m_template);
    image->setObjectName(QStringLiteral("lblImage"));
    image->setPixmap(QPixmap(videoshareicons::AccountPlaceholder()));
    auto* name = new QLabel(QStringLiteral("User Account"), m_template);
    name->setObjectName(QStringLiteral("lblName"));
    templateLayout->addWidget(check);
    templateLayout->addWidget(image);
    templateLayout->addWidget(name, 1);
    rowsLayout->addWidget(m_template);
    m_scrollArea->setWidget(m_scrollWgt);
    layout->addWidget(m_scrollArea, 1);

    auto* buttons = new QFrame(main);
    buttons->setObjectName(QStringLiteral("frBtns"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addStretch(1);
    m_btnOk = new QPushButton(Tr("Ok"), buttons);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnCancel = new QPushButton(Tr("Cancel"), buttons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(m_btnOk);
    buttonLayout->addWidget(m_btnCancel);
    layout->addWidget(buttons);
    return main;
}

void ChooseFbAccount::SetAccounts(const QList<FacebookAccount>& accounts)
{
    auto* layout = qobject_cast<QVBoxLayout*>(m_scrollWgt->layout());
    if (!layout)
        return;
    rows.clear();
    if (m_template) {
        layout->removeWidget(m_template);
        m_template->hide();
    }
    const int count = accounts.size();
    for (int i = 0; i < count; ++i) {
        const FacebookAccount& account = accounts[i];
        auto row = std::make_shared<FbAccountWgt>(m_scrollWgt);
        row->Setup(account.name, account.id, QString(), account.accessToken);
        row->SetChecked(i == 0);
        rows.push_back(row);
        layout->addWidget(row.get(), 100 / count);
        QString picture = account.pictureUrl;
        if (picture.isEmpty())
            picture = client.GetPictureUrl(account.id, account.accessToken);
        if (!picture.isEmpty())
            row->SetPictureUrl(picture);
    }
    // Up to five rows show whole; more scroll.
    if (count >= 1 && count <= 5) {
        m_scrollWgt->setMinimumHeight(rows.front()->height() * count);
        // The area shows the whole container, so those rows need no scrolling.
        m_scrollArea->setMinimumHeight(m_scrollWgt->minimumHeight() + 2 * m_scrollArea->frameWidth());
    }
}

void ChooseFbAccount::OnClickOk()
{
    chosen.clear();
    for (const auto& row : rows) {
        if (row->IsChecked())
            chosen.append({row->Id(), row->Name(), row->AccessToken(), QString()});
    }
    if (!chosen.isEmpty()) {
        accept();
        return;
    }
    VexaMessageBox box(QStringLiteral("Please choose at least one account"), this);
    ExecMessageBox(&box);
}

void ChooseFbAccount::FitToScreen()
{
    if (QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen())
        setMinimumWidth(screen->geometry().width() / 3);
    repaint();
    adjustSize();
}
