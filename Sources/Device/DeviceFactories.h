#pragma once

#include "Sources/Device/IDeviceManager.h"

#include <functional>
#include <memory>

namespace devicecreator {

enum class Vendor
{
    Intel,
    Web,
    Canon,
};

using ManagerMaker = std::function<std::unique_ptr<IDeviceManager>()>;

// Replaces the manager a vendor's factory makes (a stand-in vendor layer);
// an empty maker restores the built-in manager. Affects factories made
// afterwards.
void SetManagerMaker(Vendor vendor, ManagerMaker maker);

// Each factory makes its vendor's manager when constructed, which brings up
// the vendor layer.
class RecIntelFactory : public IDeviceFactory
{
public:
    RecIntelFactory();
};

class RecWebFactory : public IDeviceFactory
{
public:
    RecWebFactory();
};

class RecCanonFactory : public IDeviceFactory
{
public:
    RecCanonFactory();
};

} // namespace devicecreator
