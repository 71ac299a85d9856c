#include "screens/share/video/FbAccountWgt.h"

#include "screens/share/video/picture/AccountPicture.h"
#include "screens/share/video/VideoShareIcons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QUrl>

namespace {

// A picture larger than this is no account picture.
constexpr qint64 kPictureLimit = 8 * 1024 * 1024;

} // namespace

FbAccountWgt::FbAccountWgt(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FbAccountWgt"));
    resize(313, 76);
    setStyleSheet(QStringLiteral("QFrame#FbAccountWgt { background-color: white; }"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frAccount"));
    auto* layout = new QHBoxLayout(frame);
    layout->setSpacing(10);
    layout->setContentsMargins(5, 5, 5, 5);
    m_chbAccount = new QCheckBox(frame);
    m_chbAccount->setObjectName(QStringLiteral("chbAccount"));
    m_lblCover = new QLabel(frame);
    m_lblCover->setObjectName(QStringLiteral("lblCover"));
    m_lblCover->setPixmap(QPixmap(videoshareicons::AccountPlaceholder()));
    m_lblCover->setScaledContents(false);
    m_lblName = new QLabel(QStringLiteral("User Account"), frame);
    m_lblName->setObjectName(QStringLiteral("lblName"));
    m_lblName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lblName->setAlignment(Qt::AlignCenter);
    m_lblName->setStyleSheet(QStringLiteral("border: 1px outset rgb(242, 242, 242); background-color: rgb(242,242,242);"
                                            " border-radius: 5px; color: rgb(90,90,90);"));
    layout->addWidget(m_chbAccount);
    layout->addWidget(m_lblCover);
    layout->addWidget(m_lblName);
    outer->addWidget(frame);
}

FbAccountWgt::~FbAccountWgt()
{
    // A reply arriving while the row goes must not reach it.
    if (manager) {
        manager->blockSignals(true);
        delete manager;
    }
}

void FbAccountWgt::Setup(const QString& name, const QString& accountId, const QString& url, const QString& token)
{
    m_lblName->setText(name);
    id = accountId;
    accessToken = token;
    SetPictureUrl(url);
}

void FbAccountWgt::SetPictureUrl(const QString& url)
{
    pictureUrl = url;
    if (url.isEmpty())
        return;
    if (!manager) {
        manager = new QNetworkAccessManager;
        connect(manager, &QNetworkAccessManager::finished, this, &FbAccountWgt::OnGotPicture);
    }
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(60000);
    manager->get(request);
}

void FbAccountWgt::OnGotPicture(QNetworkReply* reply)
{
    bool shown = false;
    if (reply->error() == QNetworkReply::NoError) {
        QImage picture;
        if (ReadAccountPicture(reply->read(kPictureLimit), picture)) {
            m_lblCover->setPixmap(QPixmap::fromImage(picture));
            shown = true;
        }
    }
    reply->deleteLater();
    emit SignalPictureHandled(shown);
}

bool FbAccountWgt::IsChecked() const
{
    return m_chbAccount->isChecked();
}

void FbAccountWgt::SetChecked(bool checked)
{
    m_chbAccount->setChecked(checked);
}

QString FbAccountWgt::Name() const
{
    return m_lblName->text();
}
