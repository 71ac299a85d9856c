#include "screens/share/video/ChooseSocialNetwork.h"

#include "screens/share/video/VideoShareStyle.h"
#include "widgets/dialogs/DialogFlags.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kContext = "ChooseSocialNetwork";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// One network's row: its button and what it does.
QFrame* NetworkRow(const char* frame, const char* button, const char* buttonText, const char* label,
                   const char* labelText, QWidget* parent, QPushButton*& pushButton, QLabel*& details)
{
    auto* row = new QFrame(parent);
    row->setObjectName(QLatin1String(frame));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    pushButton = new QPushButton(Tr(buttonText), row);
    pushButton->setObjectName(QLatin1String(button));
    details = new QLabel(Tr(labelText), row);
    details->setObjectName(QLatin1String(label));
    details->setAlignment(Qt::AlignCenter);
    details->setStyleSheet(videosharestyle::OutsetLabelStyle());
    layout->addWidget(pushButton);
    layout->addWidget(details, 1);
    return row;
}

} // namespace

ChooseSocialNetwork::ChooseSocialNetwork(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QLatin1String(kContext));
    resize(564, 161);
    SetContent(BuildForm());
    setWindowTitle(Tr("Share Video"));
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnFacebook, &QPushButton::clicked, this, &ChooseSocialNetwork::OnFacebookShare);
    connect(m_btnInstagram, &QPushButton::clicked, this, &ChooseSocialNetwork::OnInstagramShare);
}

QWidget* ChooseSocialNetwork::BuildForm()
{
    auto* main = new QFrame(this);
    main->setObjectName(QStringLiteral("frMain"));
    main->setStyleSheet(videosharestyle::FormStyle(main->objectName()));
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);
    layout->addWidget(NetworkRow("frInstagram", "btnInstagram", "Share to Instagram", "lblInstagramDetails",
                                 "Share your video to Instagram", main, m_btnInstagram, m_lblInstagramDetails));
    layout->addWidget(NetworkRow("frFacebook", "btnFacebook", "Share to Facebook", "lblFacebookDetails",
                                 "Share your video to Facebook", main, m_btnFacebook, m_lblFacebookDetails));
    auto* buttons = new QFrame(main);
    buttons->setObjectName(QStringLiteral("frBtns"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addStretch(1);
    m_btnCancel = new QPushButton(Tr("Cancel"), buttons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(m_btnCancel);
    layout->addWidget(buttons);
    return main;
}

void ChooseSocialNetwork::ApplyStyle()
{
    videosharestyle::EqualizeNaturalWidths({m_btnFacebook, m_btnInstagram}, 10);
    videosharestyle::EqualizeNaturalWidths({m_lblFacebookDetails, m_lblInstagramDetails}, 10);
}

void ChooseSocialNetwork::OnInstagramShare()
{
    choice = Instagram;
    accept();
}

void ChooseSocialNetwork::OnFacebookShare()
{
    choice = Facebook;
    accept();
}
