#include "screens/account/tokens/UserTokensView.h"

#include "screens/account/tokens/AddClientToken.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>

// Outside any namespace, as the resource's registration function is: the
// pictures sit in a static library, whose resource object file the linker
// drops unless something refers to it.
static void RegisterTokenIcons()
{
    Q_INIT_RESOURCE(tokens_icons);
}

namespace {

const char* const kContext = "UserTokens";

QPushButton* MakeButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(23, 22));
    QFont font = button->font();
    font.setWeight(QFont::Normal);
    button->setFont(font);
    ApplyButtonStyle(button, ButtonStyleGrey);
    return button;
}

} // namespace

UserTokensView::UserTokensView(QWidget* parent)
    : QWidget(parent)
{
    RegisterTokenIcons();
    setObjectName(QStringLiteral("userTokensView"));
    resize(374, 30);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(0, 0, 0, 0);
    m_cmbAccount = new vexawidgets::ComboBox(this);
    m_cmbAccount->setObjectName(QStringLiteral("cmbAccount"));
    m_cmbAccount->setFrame(false);
    ApplyComboBoxStyle(m_cmbAccount, true);
    m_btnEditToken = MakeButton(this, "btnEditToken", ":/Revidovuz/icons/grey/upload/edit.svg");
    m_btnDeleteToken = MakeButton(this, "btnDeleteToken", ":/Revidovuz/icons/grey/upload/delete.svg");
    layout->addWidget(m_cmbAccount, 55);
    layout->addWidget(m_btnEditToken, 25);
    layout->addWidget(m_btnDeleteToken, 25);
    Retranslate();

    connect(this, &UserTokensView::SignalInitTokens, this, &UserTokensView::InitTokensImpl);
    connect(this, &UserTokensView::SignalClearTokens, this, &UserTokensView::ClearTokensImpl);
    connect(this, &UserTokensView::SignalAddToken, this, &UserTokensView::AddTokenImpl);
    connect(this, &UserTokensView::SignalRemoveToken, this, &UserTokensView::RemoveTokenImpl);
    connect(this, &UserTokensView::SignalAddTokens, this, &UserTokensView::AddTokensImpl);
    connect(this, &UserTokensView::SignalSetCurrentTokenName, this, &UserTokensView::SetCurrentTokenNameImpl);
    connect(this, &UserTokensView::SignalMessageBox, this, &UserTokensView::MessageBoxImpl);
    connect(this, &UserTokensView::SignalSetEnabled, this, &UserTokensView::SetEnabledImpl);
    connect(m_btnEditToken, &QPushButton::clicked, this, &UserTokensView::OnEditClicked);
    connect(m_btnDeleteToken, &QPushButton::clicked, this, &UserTokensView::OnDeleteClicked);
    connect(m_cmbAccount, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UserTokensView::OnCurrentIndexChanged);
    connect(m_cmbAccount, &vexawidgets::ComboBox::AboutToShowPopup, this, &UserTokensView::OnComboTokensActivated);
    UpdateButtons();
}

UserTokensView::~UserTokensView()
{
    if (const auto delegate = Delegate())
        delegate->OnViewDestroyed();
}

void UserTokensView::Retranslate()
{
    setWindowTitle(QCoreApplication::translate(kContext, "UserTokens"));
    m_btnEditToken->setText(QCoreApplication::translate(kContext, "Edit"));
    m_btnDeleteToken->setText(QCoreApplication::translate(kContext, "Delete"));
}

void UserTokensView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void UserTokensView::SetDelegate(const std::weak_ptr<IUserTokensViewDelegate>& delegate)
{
    m_delegate = delegate;
}

void UserTokensView::SetEnabled(bool enabled)
{
    emit SignalSetEnabled(enabled);
}

bool UserTokensView::IsEnabled() const
{
    return parentWidget() ? isEnabledTo(parentWidget()) : isEnabled();
}

void UserTokensView::InitTokens(const QStringList& names)
{
    emit SignalInitTokens(names);
}

void UserTokensView::ClearTokens()
{
    emit SignalClearTokens();
}

void UserTokensView::AddToken(const QString& name)
{
    emit SignalAddToken(name);
}

void UserTokensView::RemoveToken(const QString& name)
{
    emit SignalRemoveToken(name);
}

void UserTokensView::AddTokens(const QStringList& names)
{
    emit SignalAddTokens(names);
}

void UserTokensView::MessageBox(const QString& text)
{
    emit SignalMessageBox(text);
}

void UserTokensView::SetCurrentTokenName(const QString& name)
{
    emit SignalSetCurrentTokenName(name);
}

QString UserTokensView::CurrentTokenName() const
{
    return m_cmbAccount->currentIndex() > 1 ? m_cmbAccount->currentText() : QString();
}

bool UserTokensView::ShowAddTokenDialog(QString& name, QString& token)
{
    AddClientToken dialog(window());
    emit dialog.SignalSetTokenName(name);
    emit dialog.SignalSetToken(token);
    if (!dialog.ExecAdd())
        return false;
    name = dialog.TokenName();
    token = dialog.Token();
    return true;
}

bool UserTokensView::ShowEditTokenDialog(QString& name, QString& token)
{
    AddClientToken dialog(window());
    if (!dialog.ExecEdit(name, token))
        return false;
    name = dialog.TokenName();
    token = dialog.Token();
    return true;
}

bool UserTokensView::AskQuestion(const QString& text)
{
    VexaMessageBoxYesNo box(text);
    return ExecMessageBox(&box) == 1;
}

void UserTokensView::InitTokensImpl(const QStringList& names)
{
    {
        const QSignalBlocker blocker(m_cmbAccount);
        m_cmbAccount->clear();
        m_cmbAccount->addItem(TranslatorMessage::Tr(QStringLiteral("#AddNewTokenItem")));
        m_cmbAccount->addItem(TranslatorMessage::Tr(QStringLiteral("#CurrentTokenItem")));
        m_cmbAccount->addItems(names);
    }
    UpdateButtons();
}

void UserTokensView::ClearTokensImpl()
{
    {
        const QSignalBlocker blocker(m_cmbAccount);
        m_cmbAccount->clear();
    }
    UpdateButtons();
}

void UserTokensView::AddTokenImpl(const QString& name)
{
    const QSignalBlocker blocker(m_cmbAccount);
    m_cmbAccount->addItem(name);
}

void UserTokensView::RemoveTokenImpl(const QString& name)
{
    {
        const QSignalBlocker blocker(m_cmbAccount);
        // The fixed items are never names.
        for (int i = 2; i < m_cmbAccount->count(); ++i) {
            if (m_cmbAccount->itemText(i) == name) {
                m_cmbAccount->removeItem(i);
                break;
            }
        }
    }
    UpdateButtons();
}

void UserTokensView::AddTokensImpl(const QStringList& names)
{
    const QSignalBlocker blocker(m_cmbAccount);
    m_cmbAccount->addItems(names);
}

void UserTokensView::SetCurrentTokenNameImpl(const QString& name)
{
    {
        const QSignalBlocker blocker(m_cmbAccount);
        int index = 1;
        for (int i = 2; !name.isEmpty() && i < m_cmbAccount->count(); ++i) {
            if (m_cmbAccount->itemText(i) == name) {
                index = i;
                break;
            }
        }
        if (index < m_cmbAccount->count())
            m_cmbAccount->setCurrentIndex(index);
    }
    UpdateButtons();
}

void UserTokensView::MessageBoxImpl(const QString& text)
{
    if (!isVisible())
        return;
    m_cmbAccount->setEnabled(false);
    VexaMessageBox box(text, window());
    ExecMessageBox(&box);
    m_cmbAccount->setEnabled(true);
}

void UserTokensView::SetEnabledImpl(bool enabled)
{
    setEnabled(enabled);
}

void UserTokensView::UpdateButtons()
{
    const bool clientToken = m_cmbAccount->currentIndex() > 1;
    m_btnEditToken->setEnabled(clientToken);
    m_btnDeleteToken->setEnabled(clientToken);
}

void UserTokensView::OnCurrentIndexChanged(int index)
{
    UpdateButtons();
    const auto delegate = Delegate();
    if (index == 0) {
        {
            const QSignalBlocker blocker(m_cmbAccount);
            m_cmbAccount->setCurrentIndex(1);
        }
        UpdateButtons();
        if (delegate)
            delegate->OnAddToken();
    } else if (index == 1) {
        if (delegate)
            delegate->OnAccountTokenSelected();
    } else if (index > 1) {
        if (delegate)
            delegate->OnTokenSelected();
    }
}

void UserTokensView::OnEditClicked()
{
    const auto delegate = Delegate();
    if (delegate && m_cmbAccount->currentIndex() > 1)
        delegate->OnEditToken();
}

void UserTokensView::OnDeleteClicked()
{
    const auto delegate = Delegate();
    if (delegate && m_cmbAccount->currentIndex() > 1)
        delegate->OnDeleteToken(m_cmbAccount->currentText());
}

void UserTokensView::OnComboTokensActivated()
{
    if (const auto delegate = Delegate())
        delegate->OnSignInRequested();
}

void UserTokensView::OnAddNewTokenClicked()
{
    if (const auto delegate = Delegate())
        delegate->OnAddToken();
}
