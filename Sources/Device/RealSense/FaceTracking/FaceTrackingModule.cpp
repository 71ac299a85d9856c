/*
 * Runs the face module on the given sense manager and keeps the latest result as flags, a box and
 * three angles. Init enables the module, starts the pipeline and on the R200 sets property 202 to
 * zero; Stop writes the old value back. OnSample does nothing until Init has succeeded; after that
 * it runs ProcessFaces, which stores the result under m_lock, and then passes the sample on. The
 * getters take the same lock, so a thread other than the one feeding samples can call them.
 */
#include "Sources/Device/RealSense/FaceTracking/FaceTrackingModule.h"

#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterRegistry.h"
#include "Sources/Device/RealSense/Segmentation/IntelSegmentation.h"
#include "Sources/Device/RealSense/Streams/IntelStreamConfig.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

FaceTrackingModule::FaceTrackingModule(PXCSenseManager* senseManager, const int* modeBits,
                                       IntelSegmentation* segmentation,
                                       std::shared_ptr<inteldeviceparameter::ParameterRegistry> registry)
    : m_senseManager(senseManager)
    , m_segmentation(segmentation)
    , m_modeBits(modeBits)
    , m_registry(std::move(registry))
{
}

FaceTrackingModule::~FaceTrackingModule()
{
    // The device is not touched here; property 202 is written back in Stop.
    m_hasOutput = false;
    m_faceDetected = false;
    m_poseValid = false;
}

bool FaceTrackingModule::BoxInFrame(int cw, int ch, int fw, int fh, int x, int y, int w, int h)
{
    // The box needs 7/16 of its height free above it. With a 640x480 image and a 320x400 frame the
    // limits are x 160 to 480 and y 40 to 440; a box 160 high needs 70 more on top, so its y must
    // be at least 110. Each half is an integer division that drops the remainder.
    return x >= cw / 2 - fw / 2 && y - 7 * h / 16 >= ch / 2 - fh / 2 && x + w <= cw / 2 + fw / 2 &&
           y + h <= ch / 2 + fh / 2;
}

bool FaceTrackingModule::Init(PXCCapture::Device* device)
{
    m_device = device;
    if (!device || !m_senseManager)
        return false;
    if (m_initialised)
        return true;
    m_senseManager->EnableModule(PXCFaceModule::CUID);
    m_face = m_senseManager->QueryFace();
    if (!m_face)
        return false;
    // The mode bits are read through the pointer once per start; a null pointer counts as no bits
    // set.
    const int modes = m_modeBits ? *m_modeBits : 0;
    if ((modes & 2) && m_segmentation)
        m_segmentation->Enable(m_senseManager);

    PXCCapture::StreamProfileSet set;
    if (!SelectStreamProfiles(device, &modes, &set))
        return false;
    SetFaceFrameFromProfile(&set.color);
    PXCCapture::DeviceInfo info;
    device->QueryDeviceInfo(&info);
    InitHandler handler(0, m_senseManager, &set, &info);
    handler.OnConnect(device, true);
    if (m_senseManager->Init() < PXC_STATUS_NO_ERROR)
        return false;

    m_r200 = info.model == PXCCapture::DEVICE_MODEL_R200;
    if (m_r200) {
        // Starts at the largest int16_t, so the cast below stays in range if the query leaves the
        // variable untouched.
        float saved = 32767.0f;
        device->QueryProperty(202, &saved);
        m_savedR200Property = int16_t(saved);
        device->SetProperty(202, 0.0f);
    }
    PXCFaceModule::Configuration& config = m_face->ActiveConfiguration();
    config.detection = m_detectionSwitch;
    config.second = m_secondSwitch;
    // Pose and expressions stay off on the R200 whatever the switches say.
    config.pose = m_poseSwitch && !m_r200;
    config.fourth = m_fourthSwitch;
    config.expressions = m_expressionSwitch && !m_r200;
    config.allExpressions = config.expressions;
    if (m_r200)
        m_useSegmentationCheck = false;
    m_hasOutput = true;
    m_firstSample = true;
    // Only a module that really runs counts as started.
    m_initialised = true;
    return true;
}

bool FaceTrackingModule::Stop()
{
    if (m_initialised) {
        if (m_r200 && m_device)
            m_device->SetProperty(202, float(m_savedR200Property));
        m_initialised = false;
        m_hasOutput = false;
        std::lock_guard<std::mutex> lock(m_lock);
        m_faceDetected = false;
        m_poseValid = false;
    }
    return true;
}

void FaceTrackingModule::OnSample(const SampleCallback& callback)
{
    if (!m_hasOutput || !m_initialised || !m_senseManager)
        return;
    PXCCapture::Sample* sample = m_senseManager->QuerySample();
    if (!sample)
        return;
    // The image sizes are taken once per start; BoxInFrame centres the face frame with the colour
    // size.
    if (m_firstSample) {
        if (sample->color) {
            m_colourWidth = sample->color->QueryInfo().width;
            m_colourHeight = sample->color->QueryInfo().height;
        }
        if (sample->depth) {
            m_depthWidth = sample->depth->QueryInfo().width;
            m_depthHeight = sample->depth->QueryInfo().height;
        }
        m_firstSample = false;
    }
    ProcessFaces();
    // ProcessFaces has released m_lock by now, so the callback may use the getters; the mutex is
    // not recursive.
    if (callback)
        callback(*sample);
}

void FaceTrackingModule::ProcessFaces()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_faceDetected = false;
    m_faceInFrame = false;
    if (!m_hasOutput || !m_initialised || !m_face)
        return;
    const int fw = Settings::Selfie().FaceFrameWidth;
    const int fh = Settings::Selfie().FaceFrameHeight;
    const std::vector<PXCFaceModule::Face>& faces = m_face->Faces();
    const bool poseOn = m_face->ActiveConfiguration().pose;
    for (size_t i = 0; i < faces.size(); ++i) {
        const PXCFaceModule::Face& face = faces[i];
        if (!face.hasDetection)
            continue;
        // The box follows entry 0 alone. If that entry has no detection, m_faceDetected stays
        // false even when a later one has.
        if (i == 0) {
            m_faceDetected = true;
            m_box[0] = face.x, m_box[1] = face.y, m_box[2] = face.w, m_box[3] = face.h;
            m_faceInFrame = BoxInFrame(m_colourWidth, m_colourHeight, fw, fh, face.x, face.y, face.w, face.h);
        }
        if (m_poseSwitch && poseOn) {
            m_poseValid = face.hasPose;
            if (face.hasPose)
                for (int k = 0; k < 3; ++k)
                    m_pose[k] = face.angles[k];
        }
    }
}

bool FaceTrackingModule::IsFaceDetected() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_faceDetected;
}

bool FaceTrackingModule::IsFaceInFrame() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // With segmentation enabled, a face in the frame counts only while a person is visible too.
    if (m_segmentation && m_useSegmentationCheck && m_segmentation->IsEnabled())
        return m_faceInFrame && m_segmentation->IsPersonVisible();
    return m_faceInFrame;
}

bool FaceTrackingModule::IsPoseValid() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_poseValid;
}

void FaceTrackingModule::GetFaceRect(float topLeft[2], float bottomRight[2]) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_faceDetected) {
        topLeft[0] = topLeft[1] = bottomRight[0] = bottomRight[1] = 0.0f;
        return;
    }
    topLeft[0] = float(m_box[0]);
    topLeft[1] = float(m_box[1]);
    // The corner lies just past the box: x 100 and w 50 give 150.
    bottomRight[0] = float(m_box[0] + m_box[2]);
    bottomRight[1] = float(m_box[1] + m_box[3]);
}

void FaceTrackingModule::GetPoseAngles(int* a, int* b, int* c) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The outputs take the stored angles in the order 2, 0, 1 and drop fractions: stored 10.9,
    // -3.7, 5.2 give a = 5, b = 10, c = -3. Null outputs are skipped, and without a valid pose the
    // others get 0.
    const bool valid = m_poseValid;
    if (a)
        *a = valid ? int(m_pose[2]) : 0;
    if (b)
        *b = valid ? int(m_pose[0]) : 0;
    if (c)
        *c = valid ? int(m_pose[1]) : 0;
}
