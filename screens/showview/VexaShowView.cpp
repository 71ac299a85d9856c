#include "screens/showview/VexaShowView.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QMetaObject>
#include <QProgressBar>
#include <QVBoxLayout>

VexaShowView::VexaShowView(QWidget* parent)
    : QWidget(parent)
    , m_progress(new QProgressBar(this))
    , m_photoExport(std::make_unique<revidovuz::PhotoExportService>())
{
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
}

VexaShowView::~VexaShowView()
{
    m_photoExport.reset();
}

bool VexaShowView::OnPhotoExportChosen(const PhotoExportChoice& choice)
{
    if (!choice.accepted || choice.width <= 0 || choice.height <= 0)
        return false;
    revidovuz::AsyncPhotoParams params;
    params.engine = VexaImgProc::GetImgProcLib();
    params.width = choice.width;
    params.height = choice.height;
    params.flags[revidovuz::AsyncPhotoParams::ExportPhotosFlag] = 1;
    params.items = choice.items;
    // The callbacks run on the export thread. This screen outlives the
    // export (its destructor waits for it), and calls still queued when it
    // goes are dropped with it.
    params.onProgress = [this](double fraction) {
        QMetaObject::invokeMethod(
            this, [this, fraction] { m_progress->setValue(static_cast<int>(fraction * 100.0)); },
            Qt::QueuedConnection);
    };
    params.onFinished = [this](bool succeeded) {
        QMetaObject::invokeMethod(
            this, [this, succeeded] { emit SignalCompletePhotoExport(succeeded); }, Qt::QueuedConnection);
    };
    return m_photoExport->ExportAsync(std::move(params));
}
