#include "screens/batch/presenter/BatchPresenter.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QWidget>

BatchView::BatchView(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("BatchPresenter")))
{
}

BatchView::~BatchView()
{
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* BatchView::ViewWidget()
{
    return m_page;
}

BatchPresenter::BatchPresenter(ModeDialogInfo listeners)
    : m_view(std::make_unique<BatchView>(std::move(listeners)))
{
}

BatchPresenter::~BatchPresenter() = default;

void BatchPresenter::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void BatchPresenter::Close()
{
    m_data.reset();
}
