#pragma once

#include <cstdint>
#include <map>

namespace camerasettings {

// The display texts of the camera's codes, one ordered table per settings
// field (Profile, Mode, Shutter, Aperture, White Balance, Exposure, ISO,
// AF). Codes are signed, so the special codes -1 and -2 come first. Filled
// once when made, read only afterwards.
class CanonValueTables
{
public:
    using Table = std::map<int32_t, const char*>;

    CanonValueTables();

    const Table& Profile() const { return m_profile; }
    const Table& Mode() const { return m_mode; }
    const Table& Shutter() const { return m_shutter; }
    const Table& Aperture() const { return m_aperture; }
    const Table& WhiteBalance() const { return m_whiteBalance; }
    const Table& Exposure() const { return m_exposure; }
    const Table& Iso() const { return m_iso; }
    const Table& AutoFocus() const { return m_autoFocus; }

    // The table's text for code, "Unknown" for a code it does not hold.
    static const char* TextOf(const Table& table, int32_t code);

private:
    Table m_profile;
    Table m_mode;
    Table m_shutter;
    Table m_aperture;
    Table m_whiteBalance;
    Table m_exposure;
    Table m_iso;
    Table m_autoFocus;
};

} // namespace camerasettings
