#pragma once

#include "Sources/Device/IIntelCameraModel.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmoratest {

// An Intel camera (kind 9) of a chosen model that holds its parameters in a
// table: reads answer the table (0 when absent), writes go into it unless
// the parameter is scripted to be refused. Every accepted or refused write
// is recorded in order.
class StandInIntelCamera : public FakeDevice, public IIntelCameraModel
{
public:
    StandInIntelCamera(int model, const char* modelName, std::int32_t kind = 9)
        : FakeDevice(std::string("RS-") + modelName, kind, modelName)
        , m_model(model)
        , m_modelName(modelName)
    {
        listening = true;
    }

    int GetCameraModel() const override { return m_model; }
    const char* GetModelName() const override { return m_modelName.c_str(); }

    bool SetParameter(int id, int value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        writes.push_back({id, value});
        if (refused.count(id))
            return false;
        parameters[id] = value;
        return true;
    }
    int GetParameter(int id) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = parameters.find(id);
        return found == parameters.end() ? 0 : found->second;
    }
    bool ApplyStoredParameters() override
    {
        ++restores;
        return true;
    }
    bool ApplyStoredParametersForMode() override
    {
        ++modeRestores;
        return true;
    }

    std::map<int, int> parameters;
    std::set<int> refused;
    std::vector<std::pair<int, int>> writes;
    int restores = 0;
    int modeRestores = 0;

private:
    std::mutex m_mutex;
    int m_model;
    std::string m_modelName;
};

} // namespace velmoratest
