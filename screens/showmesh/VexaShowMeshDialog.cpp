#include "screens/showmesh/VexaShowMeshDialog.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/showmesh/viewbehavior/BehaviorShowMeshViewImpl.h"
#include "screens/showmesh/views/VexaSingleView.h"
#include "viewmodes/dialogs/ScreenPage.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QFrame>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>

namespace {

// The page's own view part until the result kinds bring theirs: one scene
// in scan coordinates, texture display.
class PageResultView : public BehaviorShowMeshViewImpl
{
protected:
    std::unique_ptr<IVexaView> CreateMeshView(float rotationDegrees) override
    {
        return std::make_unique<VexaSingleView>(true, rotationDegrees);
    }
    void SelectDefaultDisplay() override { ChooseTextureDisplay(); }
};

} // namespace

VexaShowMeshDialog::VexaShowMeshDialog(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaShowMeshDialog")))
    , m_view(std::make_unique<PageResultView>())
{
    // The frame the render widget goes into while a result is shown.
    auto* output = new QFrame(m_page);
    output->setObjectName(QStringLiteral("outputFrame"));
    auto* grid = new QGridLayout(output);
    grid->setObjectName(QStringLiteral("mainLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_page->layout()->addWidget(output);
}

VexaShowMeshDialog::~VexaShowMeshDialog()
{
    HideView();
    m_view.reset();
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaShowMeshDialog::ViewWidget()
{
    return m_page;
}

void VexaShowMeshDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
    ShowView();
}

void VexaShowMeshDialog::Close()
{
    HideView();
    m_data.reset();
}

void VexaShowMeshDialog::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    m_data = std::move(data);
    ShowView();
}

void VexaShowMeshDialog::CloseSession()
{
    HideView();
    m_data.reset();
}

void VexaShowMeshDialog::ShowView()
{
    m_view->Init(this, m_page, qobject_cast<QWidget*>(GetMainWindow()));
    m_view->CreateView();
    m_view->InitView();
    m_view->ShowSharePanel();
    m_view->UpdateTextureTunePanel();
    m_viewShown = true;
}

void VexaShowMeshDialog::HideView()
{
    if (!m_viewShown)
        return;
    m_view->CloseSession();
    m_view->OnHide();
    m_viewShown = false;
}

std::shared_ptr<ISessionHandler> VexaShowMeshDialog::Session() const
{
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(m_data);
    return container ? container->Handler() : nullptr;
}

void VexaShowMeshDialog::UploadModel(const QString& name)
{
    ++m_uploadRequests;
    m_lastUploadName = name;
    LogHub::Log(QStringLiteral("VexaShowMeshDialog | UploadModel ") + name, false);
}

void VexaShowMeshDialog::SetSession(SharedTransmittedContainer data)
{
    std::shared_ptr<ISessionHandler> handler;
    if (TakeSessionHandler(data, handler))
        m_data = std::move(data);
}
