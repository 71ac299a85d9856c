#pragma once

// Whether the selected depth device serves the scans of the mask's device
// classes: bit 0 (1) the scans of F200-class devices, bit 1 (2) those of
// R200-class devices; no device answers to another bit. False when no
// depth device is selected or it has been released. An SR300 serves the
// R200 scans (mask exactly 2) only while the General setting
// "AllowSR300ForFreeScan" is on. Reads the settings: call it after the
// defaults are loaded.
bool IsDepthDeviceSuitable(int mask);
