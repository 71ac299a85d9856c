#include "screens/videoshift/VideoShiftPresenter.h"

#include "viewmodes/dialogs/ModeDialogDelegate.h"
#include "viewmodes/dialogs/ModeDialogInteractor.h"
#include "viewmodes/dialogs/ScreenPage.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QWidget>

VideoShiftView::VideoShiftView(ModeDialogInfo listeners)
    : ModeDialogView(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VideoShiftPresenter")))
{
}

VideoShiftView::~VideoShiftView()
{
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VideoShiftView::ViewWidget()
{
    return m_page;
}

namespace {

class VideoShiftDelegate : public ModeDialogDelegate
{
public:
    using ModeDialogDelegate::ModeDialogDelegate;
    void OnClose() override {}
};

} // namespace

VideoShiftPresenter::VideoShiftPresenter(ModeDialogInfo listeners)
{
    SetDelegate(std::make_shared<VideoShiftDelegate>(this));
    CreateView(std::move(listeners));
    CreateInteractor();
}

VideoShiftPresenter::~VideoShiftPresenter() = default;

void VideoShiftPresenter::CreateView(ModeDialogInfo listeners)
{
    auto view = std::make_unique<VideoShiftView>(std::move(listeners));
    view->SetDelegate(GetDelegate());
    SetView(std::move(view));
}

void VideoShiftPresenter::CreateInteractor()
{
    SetInteractor(std::make_unique<ModeDialogInteractor>());
}

void VideoShiftPresenter::Open(SharedTransmittedContainer data)
{
    SetSession(data);
    ModeDialogPresenter::Open(std::move(data));
}

void VideoShiftPresenter::Close()
{
    SetCurrentSession(nullptr);
    ModeDialogPresenter::Close();
}

void VideoShiftPresenter::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    SetSession(std::move(data));
}

void VideoShiftPresenter::CloseSession()
{
    SetCurrentSession(nullptr);
}

void VideoShiftPresenter::SetSession(SharedTransmittedContainer data)
{
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(data);
    SetCurrentSession(container ? container->Handler() : nullptr);
}
