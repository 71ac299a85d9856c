#pragma once

#include "formats/session/handlers/ISessionHandler.h"

#include <cstdint>
#include <memory>

// What an open answers: status 0 opened; 1 opened, the image-processing
// engine to be reset before the switch; 2 failed; 3 not opened (no lock
// file, no temporary storage, or the photo loader answered 1). The view
// type is the view-mode id of the screen that shows the session; the
// handler is set only for status 0 and 1.
struct OpenSessionInfo
{
    int32_t status = 0;
    int viewType = 0;
    std::shared_ptr<ISessionHandler> handler;
};

// What a save answers; the strategies give SaveOk or SaveFailed only.
enum SaveSessionResult : int32_t
{
    SaveOk = 0,
    SaveInvalidData = 1,
    SaveFailed = 2,
};
