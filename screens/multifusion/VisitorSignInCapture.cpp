#include "screens/multifusion/VisitorSignInCapture.h"

#include "screens/account/scanagain/AskScanOneMoreTime.h"

namespace multifusion {

VisitorSignInCapture::VisitorSignInCapture(std::shared_ptr<MFMode> capture, QWidget* parent)
    : m_capture(std::move(capture))
    , m_parent(parent)
{
}

bool VisitorSignInCapture::Start(double initialHeight, int delaySeconds, int durationSeconds)
{
    // The scan is saved and uploaded under whoever is signed in when it
    // ends: the visitor must be settled before anything is recorded.
    if (!EnsureSignedInForScan(m_parent.data()))
        return false;
    return m_capture->Start(initialHeight, delaySeconds, durationSeconds);
}

std::shared_ptr<MFMode> WithVisitorSignIn(std::shared_ptr<MFMode> capture, QWidget* parent)
{
    if (!capture)
        return nullptr;
    return std::make_shared<VisitorSignInCapture>(std::move(capture), parent);
}

} // namespace multifusion
