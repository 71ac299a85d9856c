/*
 * Applies option changes to the selected batch records and reacts when another upload token is
 * chosen. The setters for motion and privacy first demand a selection, then hand a small change to
 * ChangeSelectedRecords, which edits each record and has the model update its row. Outside the
 * video mode, a new token is checked after the connection, and the zoom boxes are then set from
 * the settings and the sign-in state.
 */
#include "screens/batch/presenter/BatchPresenter.h"

#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "screens/account/SignInGate.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/sku/SkuQuestions.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCheckBox>

namespace {

void ShowOptionBox(const QString& key, QWidget* parent)
{
    VexaMessageBox box(QString(), key, parent);
    ExecMessageBox(&box);
}

} // namespace

void BatchPresenter::ChangeSelectedRecords(const std::function<void(CloudItemData&)>& change)
{
    BatchModel* model = m_view->GetBatchModel();
    if (!model)
        return;
    for (int row : m_view->GetSelectedRows()) {
        // Items that are not CloudItemData cast to null and are skipped, so a mixed selection
        // changes only its cloud records.
        auto record = std::dynamic_pointer_cast<CloudItemData>(ItemAt(row));
        if (!record)
            continue;
        change(*record);
        model->UpdateRow(row);
    }
}

void BatchPresenter::SetMotion(bool motion)
{
    if (m_view->GetSelectedRows().empty()) {
        ShowOptionBox(QStringLiteral("#VexaBrowserNoSelectedFiles"), m_view.get());
        return;
    }
    ChangeSelectedRecords([motion](CloudItemData& item) { item.isMotion = motion; });
}

void BatchPresenter::SetPrivate(bool isPrivate)
{
    if (m_view->GetSelectedRows().empty()) {
        m_view->ShowNoSelectionMessage();
        return;
    }
    if (SignInGate::Instance().EnsureSignedIn(m_view.get(), true, true) == 0)
        return;
    ChangeSelectedRecords([isPrivate](CloudItemData& item) {
        item.isPrivate = isPrivate;
        // The two flags are opposites here: true gives private, false gives unlisted. A public
        // record has both flags off, which is SetPublic's job.
        item.isUnlisted = !isPrivate;
    });
}

void BatchPresenter::SetPublic()
{
    if (m_view->GetSelectedRows().empty()) {
        m_view->ShowNoSelectionMessage();
        return;
    }
    ChangeSelectedRecords([](CloudItemData& item) {
        item.isPrivate = false;
        item.isUnlisted = false;
    });
}

bool BatchPresenter::ValidateToken(const QString&)
{
    // Any token may be stored; whether it works is told when it is chosen.
    return true;
}

void BatchPresenter::OnCurrentTokenChanged(const QString& token)
{
    if (m_view->GetViewMode() == Videos)
        return;
    VexaNetworkStatus status;
    // A failed connection skips the token lookup, so at most one of the two messages appears.
    if (!VexaNetworkManager::CheckSpecConnection(status, 1000, 3)) {
        ShowOptionBox(QStringLiteral("#ConnectionProblem"), m_view.get());
    } else {
        const SharedUserInfo user = UserForClientToken(token);
        if (!user || !user->IsValid())
            ShowOptionBox(QStringLiteral("#UserTokenProblem"), m_view.get());
    }
    UpdateZoomOptions();
}

void BatchPresenter::UpdateZoomOptions()
{
    QCheckBox* zoom = m_view->GetZoomBox();
    QCheckBox* hdZoom = m_view->GetHDZoomBox();
    if (!zoom || !hdZoom)
        return;
    if (Settings::Image3DView().EnableAdvancedPacks) {
        zoom->setChecked(true);
        hdZoom->setChecked(SignInGate::Instance().State() != 0);
    } else {
        zoom->setChecked(false);
        hdZoom->setChecked(false);
        // This branch only hides the boxes; BatchView::SetViewMode shows them again in sessions
        // mode once the setting is on.
        zoom->setVisible(false);
        hdZoom->setVisible(false);
    }
}
