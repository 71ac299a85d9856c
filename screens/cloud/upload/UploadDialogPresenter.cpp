#include "screens/cloud/upload/UploadDialogPresenter.h"

#include "screens/cloud/upload/UploadDialogView.h"

#include "screens/account/tokens/UserTokensPresenter.h"
#include "screens/account/tokens/UserTokensView.h"
#include "screens/sku/SkuQuestions.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

UploadDialogPresenter::UploadDialogPresenter()
    : m_view(std::make_unique<UploadDialogView>())
    , m_tokens(std::make_shared<UserTokensPresenter>())
{
    m_view->TokensView()->SetDelegate(m_tokens);
    m_tokens->OnLogIn(m_view->TokensView(), this);
}

UploadDialogPresenter::~UploadDialogPresenter() = default;

void UploadDialogPresenter::SetParams(const CloudModelParams& params)
{
    m_params = params;
    m_view->NameEdit()->setText(params.name);
    m_view->SkuEdit()->setText(params.alias);
    m_view->DescriptionEdit()->setPlainText(params.description);
    m_view->SetTags(params.tags);
    m_view->ColorEdit()->setText(params.backgroundColor);
    m_view->AccessBox()->setCurrentIndex(params.access >= 0 && params.access <= 2 ? params.access : 0);
    m_view->ZoomBox()->setChecked(params.zoom);
    m_view->HdZoomBox()->setChecked(params.hdZoom);
    m_view->ArBox()->setChecked(params.arEnabled);
}

bool UploadDialogPresenter::Exec(int /*kind*/, int /*option*/)
{
    return m_view->exec() == QDialog::Accepted;
}

CloudModelParams UploadDialogPresenter::GetParams() const
{
    CloudModelParams params = m_params;
    params.name = m_view->NameEdit()->text().trimmed();
    params.alias = m_view->SkuEdit()->text().trimmed();
    params.description = m_view->DescriptionEdit()->toPlainText();
    params.tags = m_view->Tags();
    params.backgroundColor = m_view->ColorEdit()->text().trimmed();
    params.access = m_view->AccessBox()->currentIndex();
    params.zoom = m_view->ZoomBox()->isChecked();
    params.hdZoom = m_view->HdZoomBox()->isChecked();
    params.arEnabled = m_view->ArBox()->isChecked();
    return params;
}

QString UploadDialogPresenter::GetToken() const
{
    return m_tokens->GetCurrentTokenName();
}

bool UploadDialogPresenter::ValidateToken(const QString& token)
{
    const SharedUserInfo user = UserForClientToken(token);
    if (user && !user->id.isEmpty())
        return true;
    VexaMessageBox box(QStringLiteral("#UserTokenProblem"), m_view.get());
    ExecMessageBox(&box);
    return false;
}

void UploadDialogPresenter::OnCurrentTokenChanged(const QString& /*token*/)
{
    // The token is read when the dialog is accepted (GetToken).
}
