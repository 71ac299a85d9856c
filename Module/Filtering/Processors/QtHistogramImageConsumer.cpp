#include "Module/Filtering/Processors/QtHistogramImageConsumer.h"

namespace VexaImgProc {

QtHistogramImageConsumer::QtHistogramImageConsumer()
{
    vfilter::RegisterHistogramMetaTypes();
    m_worker = std::make_unique<vfilter::HistogramWorker>(
        [this](const vfilter::Histograms& histograms) {
            emit SignalHistogramsReady(histograms);
        });
}

QtHistogramImageConsumer::~QtHistogramImageConsumer()
{
    // Cut the receivers off before joining: a count that finishes while
    // this object is going reaches no one. (Disconnecting is safe against
    // the worker's emit; blocking signals would not be.)
    disconnect(this, &QtHistogramImageConsumer::SignalHistogramsReady, nullptr, nullptr);
    m_worker.reset();
}

void QtHistogramImageConsumer::Consume(cv::Mat image)
{
    m_worker->Post(std::move(image));
}

} // namespace VexaImgProc
