/*
 * Starts a camera for plain streaming and passes its samples on. Start has to succeed before Step
 * does anything; from then on each Step asks the sense manager for its sample and lends it to the
 * callback by reference, until Stop clears m_active. The constructor's pointers are borrowed and
 * must outlive the pipeline.
 */
#include "Sources/Device/RealSense/Streams/IntelStreamPipeline.h"

#include "Sources/Device/RealSense/Segmentation/IntelSegmentation.h"
#include "Sources/Device/RealSense/Simulated/PXCSenseManager.h"
#include "Sources/Device/RealSense/Streams/IntelStreamConfig.h"

IntelStreamPipeline::IntelStreamPipeline(const int* modeBits, PXCSenseManager* senseManager,
                                         IntelSegmentation* segmentation)
    : m_modeBits(modeBits)
    , m_senseManager(senseManager)
    , m_segmentation(segmentation)
{
}

bool IntelStreamPipeline::Start(PXCCapture::Device* device)
{
    m_device = device;
    if (!device || !m_senseManager)
        return false;
    // The mode bits are read through the pointer at each Start, so a changed mode takes effect
    // with the next one.
    if (m_modeBits && (*m_modeBits & 2) && m_segmentation)
        m_segmentation->Enable(m_senseManager);
    PXCCapture::DeviceInfo info;
    device->QueryDeviceInfo(&info);
    m_senseManager->QueryCaptureManager()->FilterByDeviceInfo(&info);
    PXCCapture::StreamProfileSet set;
    if (!SelectStreamProfiles(device, m_modeBits, &set))
        return false;
    // OnConnect is called directly and not registered, so the handler and the profile set can be
    // locals. The 0 makes it keep the selected profiles as they are.
    InitHandler handler(0, m_senseManager, &set, &info);
    handler.OnConnect(device, true);
    if (m_senseManager->Init() < PXC_STATUS_NO_ERROR)
        return false;
    m_active = true;
    return true;
}

bool IntelStreamPipeline::Stop()
{
    m_active = false;
    return true;
}

void IntelStreamPipeline::Step(const SampleCallback& callback)
{
    if (!m_active || !m_senseManager)
        return;
    PXCCapture::Sample* sample = m_senseManager->QuerySample();
    if (sample && callback)
        callback(*sample);
}
