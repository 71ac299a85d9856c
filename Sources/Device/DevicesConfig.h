#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct DeviceConfig;

// The per-serial values of "devicesConfig.xml": intrinsics, distortion and
// the depth-to-colour transform written by calibration, depth corrections
// and a few switches. The file is read once into a process-wide cache; gets
// and sets work on the cache and a save writes the whole cache back.
//
// Values are texts: integers in decimal, floats and doubles with up to 16
// significant digits, booleans "1"/"0", always in the C locale. Numbers are
// read as a stream extraction reads them: leading blanks skipped, the
// longest numeric prefix taken ("12abc" is 12), nothing numeric fails.
//
// One mutex guards both maps, so calibration may write while recorder
// threads read.
class DevicesConfigCache
{
public:
    using KeyMap = std::map<std::string, std::string>;
    static constexpr std::size_t kMaxSerialLength = 511;

    // The process's cache over "devicesConfig.xml" in the current folder,
    // loaded at the first call.
    static DevicesConfigCache& Instance();

    // A cache over another file, empty until Load.
    explicit DevicesConfigCache(std::string fileName);
    ~DevicesConfigCache();
    DevicesConfigCache(const DevicesConfigCache&) = delete;
    DevicesConfigCache& operator=(const DevicesConfigCache&) = delete;

    // Reads the file into the attribute map: each complete "device" replaces
    // the keys of its serial. A missing file, a malformed one or an entry
    // with a serial over 511 characters leaves what was read so far; a key
    // that is no XML name is left out with a log line.
    void Load();
    // Empties the attribute map and loads again; parsed records stay.
    void Reload();
    // Writes the attribute map to a temporary file renamed over the file;
    // false, with the file untouched, when it cannot be written.
    bool Save();

    bool FindAttributes(const char* serial, KeyMap& keys) const;
    bool GetString(const char* serial, const char* key, std::string& out) const;
    bool GetInt(const char* serial, const char* key, int* out) const;
    bool GetFloat(const char* serial, const char* key, float* out) const;
    bool GetDouble(const char* serial, const char* key, double* out) const;
    bool GetBool(const char* serial, const char* key, bool* out) const;
    bool IsForced(const char* serial) const;

    // False, with a log line and nothing set, for a key that is no XML name,
    // a serial over 511 bytes or a serial or text that XML cannot hold: the
    // file is to read back as it was saved.
    bool SetString(const char* serial, const char* key, const std::string& text);
    void SetInt(const char* serial, const char* key, int value);
    void SetFloat(const char* serial, const char* key, float value);
    void SetDouble(const char* serial, const char* key, double value);
    void SetBool(const char* serial, const char* key, bool value);

    // The serial's parsed record, parsed at the first request and kept
    // until the cache ends (later sets do not change it); null when the
    // serial's values hold no complete group.
    const DeviceConfig* GetDeviceConfig(const char* serial);

    const std::string& FileName() const { return m_fileName; }

private:
    const std::string m_fileName;
    mutable std::mutex m_mutex;
    std::map<std::string, KeyMap> m_attributes;
    std::map<std::string, std::unique_ptr<DeviceConfig>> m_records;
};

// Number reading and writing of the configuration values, locale-free.
namespace devicesconfig {
bool ParseInt(const std::string& text, int& value);
bool ParseFloat(const std::string& text, float& value);
bool ParseDouble(const std::string& text, double& value);
std::string FormatDouble(double value);
std::string FormatInt(int value);
// What a save can write so that it reads back the same: a key that is an
// XML name without a colon, a serial or value of XML characters, in UTF-8.
bool IsWritableKey(const std::string& key);
bool IsWritableText(const std::string& text);
} // namespace devicesconfig

// The process cache's operations under their usual names.
void LoadDevicesConfig();
void ReloadDevicesConfig();
bool SaveDevicesConfig();
bool FindDeviceAttributes(const char* serial, DevicesConfigCache::KeyMap& keys);
bool GetDeviceConfigString(const char* serial, const char* key, std::string& out);
bool GetDeviceConfigInt(const char* serial, const char* key, int* out);
bool GetDeviceConfigFloat(const char* serial, const char* key, float* out);
bool GetDeviceConfigDouble(const char* serial, const char* key, double* out);
bool GetDeviceConfigBool(const char* serial, const char* key, bool* out);
bool IsDeviceConfigForced(const char* serial);
void SetDeviceConfigString(const char* serial, const char* key, const std::string& text);
void SetDeviceConfigInt(const char* serial, const char* key, int value);
void SetDeviceConfigFloat(const char* serial, const char* key, float value);
void SetDeviceConfigDouble(const char* serial, const char* key, double value);
void SetDeviceConfigBool(const char* serial, const char* key, bool value);
const DeviceConfig* GetDeviceConfig(const char* serial);
