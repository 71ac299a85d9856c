/*
 * Copies the configured R200 thresholds into a camera opened through DSAPI and, if the camera
 * refuses them, logs where its own values differ. A table of member pointers ties each threshold
 * to its setting, so the write and the later comparison walk the same list. The one-argument
 * overload forwards to the other with the shared settings. The DSAPI object lives for one call: it
 * is created, opened, probed, used, closed and destroyed before the return, with Fail covering the
 * early exits.
 */
#include "Sources/Device/RealSense/DepthControl/R200DepthControl.h"

#include "Sources/Device/RealSense/Simulated/DSAPI.h"
#include "Sources/Utils/IntelParameters/SharedIntelModel.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"

#include <QString>

namespace {

// One row joins a log name to the target field in the DSAPI record and the source field in the
// settings block, so both loops below pick up a new row by themselves.
struct Threshold
{
    const char* name;
    int32_t DSDepthControlParameters::*field;
    int IntelParams::*blockField;
};

const Threshold kThresholds[] = {
    {"medianThreshold", &DSDepthControlParameters::medianThreshold, &IntelParams::AdvancedR200MedianThreshold},
    {"scoreMinimumThreshold", &DSDepthControlParameters::scoreMinimumThreshold,
     &IntelParams::AdvancedR200ScoreMinimumThreshold},
    {"scoreMaximumThreshold", &DSDepthControlParameters::scoreMaximumThreshold,
     &IntelParams::AdvancedR200ScoreMaximumThreshold},
    {"textureCountThreshold", &DSDepthControlParameters::textureCountThreshold,
     &IntelParams::AdvancedR200TextureCountThreshold},
    {"textureDifferenceThreshold", &DSDepthControlParameters::textureDifferenceThreshold,
     &IntelParams::AdvancedR200TextureDifferenceThreshold},
    {"secondPeakThreshold", &DSDepthControlParameters::secondPeakThreshold,
     &IntelParams::AdvancedR200SecondPeakThreshold},
    {"neighborThreshold", &DSDepthControlParameters::neighborThreshold, &IntelParams::AdvancedR200NeighborThreshold},
    {"lrThreshold", &DSDepthControlParameters::lrThreshold, &IntelParams::AdvancedR200LRThreshold},
};

// Destroys ds on an early exit; closeDevice is called first only when openDevice had succeeded.
bool Fail(DSAPI* ds, bool opened)
{
    if (opened)
        ds->closeDevice();
    DSDestroy(ds);
    return false;
}

} // namespace

bool PushDepthControl(PXCCapture::Device* device)
{
    if (!device)
        return false;
    return PushDepthControl(device, SettingsAggregate::Instance().IntelModel);
}

bool PushDepthControl(PXCCapture::Device* device, const SharedIntelModel& model)
{
    if (!device)
        return false;
    // A local copy, so the values sent and the values compared after a refusal come from the same
    // snapshot.
    const IntelParams r200 = model.Get().R200;
    if (!r200.UseAdvancedR200Params)
        return true;

    DSAPI* ds = DSCreate(DS_DS4_PLATFORM);
    if (!ds)
        return false;
    if (!ds->openDevice(-1))
        return Fail(ds, false);
    if (!ds->probeConfiguration() || !ds->isCalibrationValid())
        return Fail(ds, true);
    DSHardware* hardware = ds->accessHardware();
    if (!hardware)
        return Fail(ds, true);

    DSDepthControlParameters record;
    // These two are not in kThresholds, so they are fixed here and take no part in the comparison
    // below.
    record.leadA = 5;
    record.leadB = 5;
    for (const Threshold& t : kThresholds)
        record.*t.field = r200.*t.blockField;
    if (!hardware->setDepthControlParameters(record)) {
        LogHub::Log(QStringLiteral("The method setDepthControlParameters returns false"), false);
        DSDepthControlParameters reported;
        reported.leadA = 5;
        reported.leadB = 5;
        reported.medianThreshold = 192;
        reported.scoreMinimumThreshold = 1;
        reported.scoreMaximumThreshold = 512;
        reported.textureCountThreshold = 6;
        reported.textureDifferenceThreshold = 24;
        reported.secondPeakThreshold = 27;
        reported.neighborThreshold = 7;
        reported.lrThreshold = 24;
        if (hardware->getDepthControlParameters(reported)) {
            for (const Threshold& t : kThresholds) {
                const int fromDevice = reported.*t.field;
                const int fromXml = r200.*t.blockField;
                if (fromDevice == fromXml)
                    continue;
                // The thresholds are ints, but %f reads a double from the argument list, hence the
                // casts.
                LogHub::Log(QString::asprintf("The parameter %s from the device = %f, from the xml = %f", t.name,
                                              double(fromDevice), double(fromXml)),
                            false);
            }
        }
    }
    ds->closeDevice();
    DSDestroy(ds);
    return true;
}
