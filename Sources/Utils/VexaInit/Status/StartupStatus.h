#pragma once

#include <QString>

// The start-up status codes: what ended start-up, or 0 when the program may
// open its main window. VexaInitUtils::processStatus turns a code into what
// the user sees.
namespace StartupStatus {

enum Code : int
{
    Unknown = -1,
    Success = 0,
    Silent = 1,
    Cancelled = 2, // the user left the data-folders or the sign-in dialog
    AnotherInstance = 4,
    NetworkFailed = 5, // start-up goes on without network
    SdkVersion = 10,
    DcmVersion = 11,
    OpenClInit = 20,
    OpenClKernels = 21,
    OutdatedDriver = 22,
    CrashReporterRefused = 30,
    GpuCheckFailed = 40,
    RenderCheckFailed = 41,
    ImageProcessingCheckFailed = 42,
};

// The text shown for a code: a "#" translation key or plain text; empty for
// the codes that show nothing (0, 1, 2, 5, 30 and every unknown code).
QString Key(int status);

} // namespace StartupStatus
