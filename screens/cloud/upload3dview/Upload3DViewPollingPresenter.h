#pragma once

#include "Module/Cloud/Common/Model3DView/Polling.h"

// The polling step of one 3D View upload from the player: the upload goes
// to the signed-in user's account. Without a user whose token can be used
// it shows "#UserTokenProblem" and stops the upload. Called on the
// caller's thread of the generator's Start (the GUI thread).
class Upload3DViewPollingPresenter : public cloud::model3dview::IPollingDelegate
{
public:
    int Poll(cloud::model3dview::PollingResult& result) override;
};
