#include "Sources/Device/RealSense/Simulated/DSAPI.h"

#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"

namespace {

using simrs::SimulatedHardware;

simrs::DepthControlRecord ToRecord(const DSDepthControlParameters& p)
{
    return simrs::DepthControlRecord{{p.leadA, p.leadB, p.medianThreshold, p.scoreMinimumThreshold,
                                      p.scoreMaximumThreshold, p.textureCountThreshold, p.textureDifferenceThreshold,
                                      p.secondPeakThreshold, p.neighborThreshold, p.lrThreshold}};
}

void FromRecord(const simrs::DepthControlRecord& r, DSDepthControlParameters& p)
{
    p.leadA = r[0], p.leadB = r[1], p.medianThreshold = r[2], p.scoreMinimumThreshold = r[3];
    p.scoreMaximumThreshold = r[4], p.textureCountThreshold = r[5], p.textureDifferenceThreshold = r[6];
    p.secondPeakThreshold = r[7], p.neighborThreshold = r[8], p.lrThreshold = r[9];
}

std::vector<double> Values(const simrs::DepthControlRecord& r)
{
    return std::vector<double>(r.begin(), r.end());
}

class SimulatedDSHardware : public DSHardware
{
public:
    int camera = -1;
    QString serial;

    bool setDepthControlParameters(const DSDepthControlParameters& parameters) override
    {
        const simrs::DepthControlRecord record = ToRecord(parameters);
        SimulatedHardware::Instance().Record({serial, "setDepthControlParameters", 0, Values(record)});
        return SimulatedHardware::Instance().SetDepthControl(camera, record);
    }

    bool getDepthControlParameters(DSDepthControlParameters& parameters) override
    {
        simrs::DepthControlRecord record;
        if (!SimulatedHardware::Instance().GetDepthControl(camera, record))
            return false;
        FromRecord(record, parameters);
        return true;
    }
};

class SimulatedDSAPI : public DSAPI
{
public:
    bool openDevice(int cameraNumber) override
    {
        SimulatedHardware& hw = SimulatedHardware::Instance();
        hw.Record({QString(), "openDevice", cameraNumber, {}});
        const auto description = hw.Description();
        int camera = -1;
        if (cameraNumber == -1) {
            camera = hw.FirstOfModel(simrs::kModelR200);
        } else {
            // The n-th R200: the library knows only DS-class cameras.
            int seen = 0;
            for (size_t i = 0; i < description->cameras.size() && camera < 0; ++i)
                if (description->cameras[i].model == simrs::kModelR200 && seen++ == cameraNumber)
                    camera = int(i);
        }
        if (camera < 0)
            return false;
        m_faults = description->cameras[size_t(camera)].faults;
        m_hardware.camera = camera;
        m_hardware.serial = description->cameras[size_t(camera)].serial;
        m_open = true;
        return true;
    }

    bool probeConfiguration() override { return m_open && !m_faults.failProbe; }
    bool isCalibrationValid() override { return m_open && !m_faults.notReady; }
    DSHardware* accessHardware() override { return m_open ? &m_hardware : nullptr; }

    bool closeDevice() override
    {
        const bool was = m_open;
        m_open = false;
        SimulatedHardware::Instance().Record({m_hardware.serial, "closeDevice", 0, {}});
        return was;
    }

private:
    bool m_open = false;
    simrs::ScriptedFaults m_faults;
    SimulatedDSHardware m_hardware;
};

} // namespace

DSAPI* DSCreate(DSPlatform platform)
{
    SimulatedHardware::Instance().Record({QString(), "DSCreate", int(platform), {}});
    return new SimulatedDSAPI();
}

void DSDestroy(DSAPI* ds)
{
    SimulatedHardware::Instance().Record({QString(), "DSDestroy", 0, {}});
    delete ds;
}
