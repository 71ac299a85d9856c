/*
 * Holds the one print job of the process and checks or empties it.
 */
#include "screens/print/PrintJob.h"

#include "Sources/Utils/IntelParameters/FusionPreset.h"

PrintJob& PrintJob::Instance()
{
    static PrintJob* const job = new PrintJob;
    return *job;
}

bool PrintJob::IsValid() const
{
    if (fileName.isEmpty() || !source)
        return false;
    // kind picks the pointer that counts: kFusedScan with only importedModel set is invalid.
    return (kind == kImportedModel && importedModel) || (kind == kFusedScan && fusion);
}

void PrintJob::Reset()
{
    kind = kEmpty;
    importedModel.reset();
    fusion.reset();
    source = nullptr;
    fileData.reset();
    fileName.clear();
    view.reset();
    preset.reset();
}
