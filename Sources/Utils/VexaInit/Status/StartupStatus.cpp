/*
 * Maps a status code to the text the user sees; an empty result also tells processStatus to report
 * nothing at all.
 */
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"

namespace StartupStatus {

QString Key(int status)
{
    switch (status) {
    case AnotherInstance: return QStringLiteral("#AppAlreadyRunning");
    case SdkVersion: return QStringLiteral("#ErrorSDKVersion");
    case DcmVersion: return QStringLiteral("#ErrorDCMVersion");
    case OpenClInit: return QStringLiteral("#error_initialize_opencl");
    case OpenClKernels: return QStringLiteral("#error_initialize_opencl_kernels");
    case OutdatedDriver: return QStringLiteral("#error_outdated_nvidia_driver");
    case GpuCheckFailed: return QStringLiteral("GPU check failed");
    case RenderCheckFailed: return QStringLiteral("Render check failed");
    case ImageProcessingCheckFailed: return QStringLiteral("Image Processing Library check failed");
    case Unknown: return QStringLiteral("#UnknownError");
    // A new code needs its own case above, or it ends here and goes unreported. Unknown (-1) does
    // have a text, unlike a number outside the enumeration.
    default: return QString();
    }
}

} // namespace StartupStatus
