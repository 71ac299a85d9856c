#pragma once

#include "Module/Cloud/Common/Model3DView/Polling.h"
#include "screens/cloud/upload3dview/TypedUploadTexts.h"

#include <memory>

// The polling step of a 3D View upload from the player: the upload dialog
// with the session's options; the account chosen there (the signed-in user
// or a client token's) uploads. A left dialog still hands back its player
// settings and hologram choice (4); an account that cannot be used shows
// "#UserTokenProblem" (5). A model of the account that holds the SKU and
// that the operator chose to replace goes into the result's replacement.
// With a typed-texts record the dialog opens with
// what the operator typed last time, and a confirmed dialog keeps it there.
// Runs on the thread of the generator's Start, the GUI thread.
class Upload3DViewPollingPresenter : public cloud::model3dview::IPollingDelegate
{
public:
    explicit Upload3DViewPollingPresenter(std::shared_ptr<TypedUploadTexts> typed = nullptr)
        : m_typed(std::move(typed))
    {
    }
    int Poll(cloud::model3dview::PollingResult& result) override;

private:
    std::shared_ptr<TypedUploadTexts> m_typed;
};
