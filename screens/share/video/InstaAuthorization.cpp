#include "screens/share/video/InstaAuthorization.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/share/video/VideoShareIcons.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const char* const kContext = "InstaAuthorization";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QFrame* NewFrame(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

} // namespace

InstaAuthorization::InstaAuthorization(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QLatin1String(kContext));
    resize(601, 641);
    SetContent(BuildForm());
    setWindowTitle(Tr("Instagram Authorization"));
    connect(m_btnOk, &QPushButton::clicked, this, &InstaAuthorization::OnOkClicked);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_txtTitle, &QPlainTextEdit::textChanged, this, &InstaAuthorization::OnTitleEdited);
    connect(m_slDuration, &QSlider::valueChanged, this, &InstaAuthorization::OnSliderMove);
}

InstaAuthorization::InstaAuthorization(const QString& userName, const QString& password, const QString& title,
                                       int duration, QWidget* parent)
    : InstaAuthorization(parent)
{
    m_txtUserName->setText(userName);
    m_txtPassword->setText(password);
    m_txtTitle->setPlainText(title);
    m_slDuration->setValue(duration);
}

QFrame* InstaAuthorization::BuildForm()
{
    m_frMain = NewFrame("frMain", this);
    auto* layout = new QVBoxLayout(m_frMain);
    layout->setContentsMargins(20, 15, 20, 15);
    layout->setSpacing(10);

    QFrame* frLogo = NewFrame("frLogo", m_frMain);
    auto* logoLayout = new QHBoxLayout(frLogo);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* lblLogo = NewLabel("lblLogo", QString(), frLogo);
    lblLogo->setPixmap(QPixmap(videoshareicons::InstagramLogo()));
    lblLogo->setAlignment(Qt::AlignCenter);
    logoLayout->addWidget(lblLogo);
    layout->addWidget(frLogo);

    m_lblMain = NewLabel("lblMain", Tr("Instagram authorization"), m_frMain);
    m_lblMain->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_lblMain);
    QLabel* lblDescription = NewLabel("lblDescription", Tr("Some description has to be right here!"), m_frMain);
    lblDescription->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblDescription);

    QFrame* frUser = NewFrame("frUser", m_frMain);
    auto* userLayout = new QHBoxLayout(frUser);
    userLayout->setContentsMargins(0, 0, 0, 0);
    QFrame* frPass = NewFrame("frPass", frUser);
    auto* passLayout = new QVBoxLayout(frPass);
    passLayout->setContentsMargins(0, 0, 0, 0);
    passLayout->addWidget(NewLabel("lblPassword", Tr("Password (required)"), frPass));
    m_txtPassword = new QLineEdit(frPass);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    passLayout->addWidget(m_txtPassword);
    userLayout->addWidget(frPass);
    QFrame* frUserName = NewFrame("frUserName", frUser);
    auto* nameLayout = new QVBoxLayout(frUserName);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addWidget(NewLabel("lblUserName", Tr("User name (required)"), frUserName));
    m_txtUserName = new QLineEdit(frUserName);
    m_txtUserName->setObjectName(QStringLiteral("txtUserName"));
    nameLayout->addWidget(m_txtUserName);
    userLayout->addWidget(frUserName);
    layout->addWidget(frUser);

    QFrame* frText = NewFrame("frText", m_frMain);
    auto* textLayout = new QVBoxLayout(frText);
    textLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* lblTitle = NewLabel("lblTitle", Tr("Title (required)"), frText);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textLayout->addWidget(lblTitle);
    m_txtTitle = new QPlainTextEdit(frText);
    m_txtTitle->setObjectName(QStringLiteral("txtTitle"));
    textLayout->addWidget(m_txtTitle);
    m_lblHintTitle = NewLabel("lblHintTitle", Tr("2200 characters remaining"), frText);
    m_lblHintTitle->setStyleSheet(QStringLiteral("color: rgb(90,90,90);"));
    m_lblHintTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    textLayout->addWidget(m_lblHintTitle);
    layout->addWidget(frText);

    auto* line = new QFrame(m_frMain);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    QFrame* frDown = NewFrame("frDown", m_frMain);
    auto* downLayout = new QVBoxLayout(frDown);
    downLayout->setContentsMargins(0, 0, 0, 0);
    QFrame* frPlayback = NewFrame("frPlayback", frDown);
    auto* playbackLayout = new QHBoxLayout(frPlayback);
    playbackLayout->setContentsMargins(0, 0, 0, 0);
    m_lblDuration = NewLabel("lblDuration", Tr("Playback duration: 1 sec."), frPlayback);
    playbackLayout->addWidget(m_lblDuration);
    QFrame* frSlider = NewFrame("frSlider", frPlayback);
    auto* sliderLayout = new QVBoxLayout(frSlider);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    m_slDuration = new QSlider(Qt::Horizontal, frSlider);
    m_slDuration->setObjectName(QStringLiteral("slDuration"));
    m_slDuration->setRange(0, 20);
    sliderLayout->addWidget(m_slDuration);
    auto* bounds = new QHBoxLayout;
    QLabel* lblMin = NewLabel("lblMinDuration", Tr("0 sec"), frSlider);
    QLabel* lblMax = NewLabel("label", Tr("20 sec"), frSlider);
    lblMin->setEnabled(false);
    lblMax->setEnabled(false);
    lblMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bounds->addWidget(lblMin);
    bounds->addWidget(lblMax);
    sliderLayout->addLayout(bounds);
    playbackLayout->addWidget(frSlider, 1);
    downLayout->addWidget(frPlayback);

    m_frButtons = NewFrame("frButtons", frDown);
    auto* buttons = new QHBoxLayout(m_frButtons);
    buttons->setContentsMargins(5, 5, 5, 5);
    QFrame* toggleFrame = NewFrame("frame", m_frButtons);
    toggleFrame->setMaximumSize(68, 49);
    toggleFrame->setStyleSheet(QStringLiteral("QFrame#frame { background-color: #f1f2f2; }"));
    auto* toggleLayout = new QHBoxLayout(toggleFrame);
    m_logoToggle = new ToggleButton(toggleFrame);
    m_logoToggle->setObjectName(QStringLiteral("logoToggle"));
    m_logoToggle->SetChecked(false);
    toggleLayout->addWidget(m_logoToggle);
    buttons->addWidget(toggleFrame);
    m_lblAddLogo = NewLabel("lblAddLogo", Tr("Add Orbiquant logo (active)"), m_frButtons);
    buttons->addWidget(m_lblAddLogo, 1);
    m_btnOk = new QPushButton(Tr("Save"), m_frButtons);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnCancel = new QPushButton(Tr("Cancel"), m_frButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    downLayout->addWidget(m_frButtons);
    layout->addWidget(frDown);
    return m_frMain;
}

void InstaAuthorization::ApplyStyle()
{
    ApplyLargeFontSize(m_lblMain);
    ApplyLineEditPadding(m_txtPassword);
    ApplyLineEditPadding(m_txtUserName);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    setFixedWidth(600);
    ApplyBorderedPanelStyle(m_frMain);
    ApplyLightPanelStyle(m_lblAddLogo);
    ApplyLightPanelStyle(m_frButtons);
    m_lblDuration->setMinimumWidth(QFontMetrics(m_lblDuration->font()).horizontalAdvance(m_lblDuration->text()) + 20);
}

void InstaAuthorization::OnOkClicked()
{
    // The first empty field decides; blanks are a value.
    QString message;
    if (m_txtUserName->text().isEmpty())
        message = QStringLiteral("#PleaseEnterInstaUsername");
    else if (m_txtPassword->text().isEmpty())
        message = QStringLiteral("#PleaseEnterInstaPassword");
    else if (m_txtTitle->toPlainText().isEmpty())
        message = QStringLiteral("#PleaseEnterInstaTitle");
    if (message.isEmpty()) {
        accept();
        return;
    }
    VexaMessageBox box(message, this);
    ExecMessageBox(&box);
}

void InstaAuthorization::OnTitleEdited()
{
    const QString text = m_txtTitle->toPlainText();
    if (text.size() > maxTitleLength) {
        // Setting the cut text comes back here once, within the limit.
        m_txtTitle->setPlainText(text.left(maxTitleLength));
        m_txtTitle->moveCursor(QTextCursor::End);
        return;
    }
    m_lblHintTitle->setText(
        TranslatorMessage::Tr(QStringLiteral("#RemainingCharacters")).arg(maxTitleLength - text.size()));
}

void InstaAuthorization::OnSliderMove()
{
    QString text = m_lblDuration->text();
    text.replace(QRegularExpression(QStringLiteral("\\d+")), QString::number(m_slDuration->value()));
    m_lblDuration->setText(text);
}

QString InstaAuthorization::GetUserName() const
{
    return m_txtUserName->text();
}

QString InstaAuthorization::GetPassword() const
{
    return m_txtPassword->text();
}

QString InstaAuthorization::GetTitle() const
{
    return m_txtTitle->toPlainText();
}

int InstaAuthorization::GetDuration() const
{
    return m_slDuration->value();
}

bool InstaAuthorization::IsLogoChecked() const
{
    return m_logoToggle->isChecked();
}
