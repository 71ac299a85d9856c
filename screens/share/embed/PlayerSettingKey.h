#pragma once

#include <string>

// The player parameters the embed code dialog reads and writes, by number.
enum class PlayerSettingKey : int
{
    Width = 0,
    Height = 1,
    Autorun = 2,
    CloseButton = 3,
    Logo = 4,
    HideFullscreen = 5,
    EnableImageZoom = 6,
    ZoomQuality = 7,
    AutoRotate = 8,
    AutoRotateTime = 9,
    AutoRotateDelay = 10,
    AutoRotateDir = 11,
    HideZoomOpt = 12,
    HideAutoRotateOpt = 13,
    HideSettingsBtn = 14,
    Analytics = 15,
    ArButton = 16,
    HideHints = 17,
    UiPadY = 18,
    UiPadX = 19,
    EnableStoreUrl = 20,
    StoreUrl = 21,
};

// The parameter's name in the cloud's reply; empty for a number outside
// the enumeration.
const std::string& PlayerSettingName(PlayerSettingKey key);
