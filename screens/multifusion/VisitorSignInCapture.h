#pragma once

#include "screens/multifusion/booth/MFMode.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace multifusion {

// The booth's capture with its visitors' sign-in: before each scan the
// visitor signs in for their own scan (a visitor who declined another scan
// is signed out first, and the first scan of a run begins with a fresh
// sign-in). Everything else is the decorated capture's; its signals go to
// the receiver directly.
class VisitorSignInCapture : public MFMode
{
public:
    // parent: the widget over which the sign-in dialog opens.
    VisitorSignInCapture(std::shared_ptr<MFMode> capture, QWidget* parent);

    // False, starting nothing, when the visitor leaves the sign-in.
    bool Start(double initialHeight, int delaySeconds, int durationSeconds) override;

    bool Init(std::shared_ptr<const Preset> preset) override { return m_capture->Init(std::move(preset)); }
    void FinishRecording() override { m_capture->FinishRecording(); }
    void Deactivate() override { m_capture->Deactivate(); }
    void Activate() override { m_capture->Activate(); }
    void Stop() override { m_capture->Stop(); }
    void DeleteClipFiles() override { m_capture->DeleteClipFiles(); }
    std::shared_ptr<OrbFusion> GetFusion() const override { return m_capture->GetFusion(); }
    int64_t GetReceivedDataCount() const override { return m_capture->GetReceivedDataCount(); }
    int64_t GetExpectedDataCount() const override { return m_capture->GetExpectedDataCount(); }
    void ReattachNetworkListener() override { m_capture->ReattachNetworkListener(); }
    int GetStatus() const override { return m_capture->GetStatus(); }
    void ConnectSignals(QObject* receiver) override { m_capture->ConnectSignals(receiver); }
    void ProcessClips(QWidget* parent, float initialHeight) override { m_capture->ProcessClips(parent, initialHeight); }
    void CreateMesh() override { m_capture->CreateMesh(); }

    const std::shared_ptr<MFMode>& Decorated() const { return m_capture; }

private:
    std::shared_ptr<MFMode> m_capture;
    QPointer<QWidget> m_parent;
};

// The capture decorated; empty for an empty capture.
std::shared_ptr<MFMode> WithVisitorSignIn(std::shared_ptr<MFMode> capture, QWidget* parent);

} // namespace multifusion
