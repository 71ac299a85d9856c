#include "screens/batch/presenter/BatchPresenter.h"

#include "screens/batch/list/BatchListDelegate.h"
#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

BatchView::BatchView(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_batchModel(std::make_unique<BatchModel>())
    , m_page(MakeScreenPage(QStringLiteral("BatchPresenter")))
{
    m_processingList = new VexaTableViewWithDragAndDrop;
    m_processingList->setObjectName(QStringLiteral("processingList"));
    m_processingList->setModel(m_batchModel.get());
    m_processingList->setItemDelegate(new BatchListDelegate(m_processingList));
    if (m_page->layout())
        m_page->layout()->addWidget(m_processingList);
    else
        m_processingList->setParent(m_page);
}

BatchView::~BatchView()
{
    // The table goes before the model it shows, also when the mode's page
    // still holds the screen's page.
    delete m_processingList;
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* BatchView::ViewWidget()
{
    return m_page;
}

BatchPresenter::BatchPresenter(ModeDialogInfo listeners)
    : m_view(std::make_unique<BatchView>(std::move(listeners)))
    , m_uploadProgress(std::make_shared<BatchUploadProgress>(m_view->ViewWidget()))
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
    m_uploadProgress->Finish();
}
