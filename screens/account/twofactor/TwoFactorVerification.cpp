#include "screens/account/twofactor/TwoFactorVerification.h"

#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kContext[] = "TwoFactorVerification";
constexpr int kCountdownSeconds = 60;

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QString BaseHint()
{
    return Tr("Two-factor verification is enabled on your account. You'll get a text message from Instagram "
              "with your verification code.\nIf you didn't get the code, you can try one more time");
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TwoFactorVerification::TwoFactorVerification(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    BuildForm();
    SetContent(m_main);
    setWindowTitle(Tr("Enter your verification code"));
    SetPreferredSize(QSize(871, 155));
    // The hint offers a new code from the start, although no countdown runs
    // until a code has been sent.
    UpdateHint(0);
    m_timer.setInterval(1000);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_verify, &QPushButton::clicked, this, &TwoFactorVerification::OnVerifyClick);
    connect(m_sendCode, &QPushButton::clicked, this, &TwoFactorVerification::OnSendCodeClick);
    connect(&m_timer, &QTimer::timeout, this, &TwoFactorVerification::OnTimerTick);
}

TwoFactorVerification::~TwoFactorVerification()
{
    ResetCountdown();
}

void TwoFactorVerification::BuildForm()
{
    setObjectName(QLatin1String(kContext));
    m_main = new QFrame(this);
    m_main->setObjectName(QStringLiteral("frMain"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_main);
    auto* layout = new QVBoxLayout(m_main);

    auto* codeRow = new QHBoxLayout;
    m_codeLabel = new QLabel(Tr("Code"), m_main);
    m_codeLabel->setObjectName(QStringLiteral("lblCode"));
    m_codeLabel->setAlignment(Qt::AlignCenter);
    m_codeLabel->setStyleSheet(QStringLiteral("QLabel { border: 1px outset; background-color: rgb(242, 242, 242);"
                                              " border-radius: 5px; color: rgb(90, 90, 90); }"));
    m_codeField = new QLineEdit(m_main);
    m_codeField->setObjectName(QStringLiteral("txtCode"));
    codeRow->addWidget(m_codeLabel);
    codeRow->addWidget(m_codeField, 1);
    layout->addLayout(codeRow);

    m_hint = new QLabel(m_main);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setWordWrap(false);
    layout->addWidget(m_hint);

    auto* buttons = new QHBoxLayout;
    m_sendCode = Button(m_main, "btnSendCode", Tr("Get code"));
    m_verify = Button(m_main, "btnVerify", Tr("Verify"));
    m_cancel = Button(m_main, "btnCancel", Tr("Cancel"));
    buttons->addWidget(m_sendCode);
    buttons->addStretch(1);
    buttons->addWidget(m_verify);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
}

bool TwoFactorVerification::ShowAndExec(bool startCountdown)
{
    show();
    if (startCountdown)
        StartCountdown();
    return exec() == QDialog::Accepted;
}

void TwoFactorVerification::StartCountdown()
{
    UpdateHint(0);
    m_sendCode->setEnabled(false);
    m_timer.start(1000);
}

void TwoFactorVerification::UpdateHint(int elapsed)
{
    if (elapsed < 0)
        m_hint->setText(BaseHint() + QLatin1Char('.'));
    else if (elapsed <= kCountdownSeconds)
        m_hint->setText(BaseHint() + Tr(" after %1 sec").arg(kCountdownSeconds - elapsed));
}

void TwoFactorVerification::OnSendCodeClick()
{
    emit SignalSendCodeClicked();
    StartCountdown();
}

void TwoFactorVerification::OnTimerTick()
{
    // The hint reaches 0 and holds there one more tick before a new code may
    // be asked for.
    if (m_counter <= kCountdownSeconds) {
        ++m_counter;
        UpdateHint(m_counter);
        return;
    }
    ResetCountdown();
}

void TwoFactorVerification::OnVerifyClick()
{
    m_code = m_codeField->text();
    if (m_code.isEmpty()) {
        VexaMessageBox box(QString(), Tr("The code shouldn't be empty"), this);
        ExecMessageBox(&box);
        return;
    }
    emit SignalVerifyClicked();
}

void TwoFactorVerification::closeEvent(QCloseEvent* event)
{
    ResetCountdown();
    IVexaDialogWidget::closeEvent(event);
}

void TwoFactorVerification::ResetCountdown()
{
    m_timer.stop();
    UpdateHint(-1);
    m_sendCode->setEnabled(true);
    m_counter = 0;
}
