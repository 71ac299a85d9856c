#pragma once

#include "Sources/Utils/DataLinks/IDataLink.h"

namespace vvar {

// Stands wherever no link exists yet and swallows everything: joins drop
// their argument, sends and receives do nothing, both switches read false.
class NullLink final : public IDataLink
{
public:
    // The one process-wide instance; made on first use, lives until exit.
    static const std::shared_ptr<IDataLink>& Instance();

    void Connect(std::weak_ptr<IDataLink>) override {}
    void AddLink(std::weak_ptr<IDataLink>) override {}
    void Disconnect(IDataLink*) override {}
    void RemoveLink(IDataLink*) override {}
    void DisconnectAll() override {}
    void SetSendEnabled(bool) override {}
    bool IsSendEnabled() override { return false; }
    void SendBool(bool) override {}
    void SendDouble(double) override {}
    void SendString(const std::string&) override {}
    void SetForwardEnabled(bool) override {}
    bool IsForwardEnabled() override { return false; }
    void OnBool(const IDataLink*, bool) override {}
    void OnDouble(const IDataLink*, double) override {}
    void OnString(const IDataLink*, const std::string&) override {}
};

} // namespace vvar
