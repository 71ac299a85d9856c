/*
 * Installs the crash reporter, then registers its reassertion to follow library loads only when
 * the install status is kInstalled.
 */
#include "Sources/Velmora/Entry/CrashReporting/ProgramCrashReporting.h"

#include "Sources/Utils/CrashReporter/CrashReporter.h"
#include "Sources/Utils/LibraryLoads/LibraryLoads.h"

namespace programcrash {

int Start()
{
    const int status = CrashReporter::Install();
    if (status == CrashReporter::kInstalled)
        libraryloads::SetFollowUp(&CrashReporter::Reassert);
    return status;
}

} // namespace programcrash
