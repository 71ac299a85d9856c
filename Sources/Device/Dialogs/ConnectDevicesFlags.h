#pragma once

// The two optional kinds of hardware the user may switch on.
struct ConnectDevicesFlags
{
    bool canon = false;          // "EnableCanonSdk"
    bool photomechanics = false; // "EnablePhotomechanicsTurntable"
};
