#pragma once

#include "Module/Filtering/Processors/HistogramWorker.h"
#include "imageprocessing/VexaImgProc/engine/ProcessorInterfaces.h"

#include <QObject>

#include <memory>

namespace VexaImgProc {

// The histogram consumer of the 3D View editor: counts on its worker and
// emits the result from the worker's thread, so receivers connect queued.
class QtHistogramImageConsumer : public QObject, public IHistogramImageConsumer
{
    Q_OBJECT
public:
    QtHistogramImageConsumer();
    // Waits for a count in progress; its result reaches no receiver.
    ~QtHistogramImageConsumer() override;

    void Consume(cv::Mat image) override;

signals:
    void SignalHistogramsReady(const vfilter::Histograms& histograms);

private:
    std::unique_ptr<vfilter::HistogramWorker> m_worker;
};

} // namespace VexaImgProc
