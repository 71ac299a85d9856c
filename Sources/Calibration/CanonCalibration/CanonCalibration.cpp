#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <mutex>

namespace {

constexpr int kFirstRecordTableType = 2;

bool FirstRecordAnswers() { return Settings::AutomaticTable().TableType == kFirstRecordTableType; }

// The serial of a device that may carry Canon records: null for a null
// device, one without info, and a depth sensor.
const std::string* CameraSerial(IRecDevice* device)
{
    if (!device)
        return nullptr;
    const RecDeviceInfo* info = static_cast<const IRecDevice*>(device)->GetDeviceInfo();
    if (!info || IsDepthDeviceKind(info->Kind()))
        return nullptr;
    return &info->Identifier();
}

template <class T>
T* FindOrMake(BiHashMap<T>& table, const std::string& serial)
{
    if (!bihash::NameFits(serial))
        return nullptr;
    if (T* record = table.Find(serial))
        return record;
    auto fresh = std::make_unique<T>();
    T* record = fresh.get();
    table.Insert(serial, std::move(fresh));
    return record;
}

template <class T>
void RemoveRecord(BiHashMap<T>& table, const std::string& serial)
{
    // An entry without a record stays, as a missing key does.
    if (table.Find(serial))
        table.Remove(serial);
}

} // namespace

CanonCalibration* CanonCalibration::Instance()
{
    static CanonCalibration instance;
    return &instance;
}

CanonCalibration::~CanonCalibration()
{
    StopCalibration();
    ClearTables();
}

QString CanonCalibration::ProgramFolderFile() { return FixedDataPaths::AppDir(QString::fromLatin1(kFileName)); }

QString CanonCalibration::DataFolderFile() { return FixedDataPaths::DataRoot(QString::fromLatin1(kFileName)); }

void CanonCalibration::ClearTables()
{
    m_intrinsics.Clear();
    m_extrinsics.Clear();
}

void CanonCalibration::ReadSettings()
{
    SettingsStore* store = SettingsStore::Instance();
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    const SettingsNode& group = store->FindNode(QStringLiteral("VexaSettings")).Child(QStringLiteral("CanonCalibSetup"));
    auto intOf = [&group](const char* key) { return group.Child(QString::fromLatin1(key)).GetInt(); };
    ChessboardWidth = intOf("ChessboardWidth");
    ChessboardHeight = intOf("ChessboardHeight");
    IntrinsicsShotsCount = intOf("IntrinsicsShotsCount");
    ExtrinsicsShotsCount = intOf("ExtrinsicsShotsCount");
    IntrinsicsShotsInterval = intOf("IntrinsicsShotsInterval");
    ExtrinsicsShotsInterval = intOf("ExtrinsicsShotsInterval");
    ShotsInterval = intOf("ShotsInterval");
    ShotsCount = intOf("ShotsCount");
    IntrinsicsError = group.Child(QStringLiteral("IntrinsicsError")).GetFloat();
    ExtrinsicsError = group.Child(QStringLiteral("ExtrinsicsError")).GetFloat();
    DiagnosticsFolder = group.Child(QStringLiteral("DiagnosticsFolder")).GetString();
}

bool CanonCalibration::LoadSettingsAndFile()
{
    return LoadSettingsAndFile({ProgramFolderFile(), DataFolderFile()});
}

bool CanonCalibration::LoadSettingsAndFile(const QStringList& candidates)
{
    ClearTables();
    ReadSettings();
    for (const QString& path : candidates)
        if (std::FILE* file = FixedDataPaths::OpenFile(path, QStringLiteral("rb"))) {
            const bool read = ReadFile(file);
            std::fclose(file);
            return read;
        }
    return false;
}

bool CanonCalibration::SaveFile() const { return SaveFile(DataFolderFile()); }

CanonIntrinsicsRecord* CanonCalibration::IntrinsicsFor(const std::string& serial)
{
    return FindOrMake(m_intrinsics, serial);
}

CanonExtrinsicsRecord* CanonCalibration::ExtrinsicsFor(const std::string& targetSerial)
{
    return FindOrMake(m_extrinsics, targetSerial);
}

bool CanonCalibration::HasIntrinsics(IRecDevice* device) const
{
    const std::string* serial = CameraSerial(device);
    if (!serial)
        return false;
    return FirstRecordAnswers() || m_intrinsics.Find(*serial) != nullptr;
}

bool CanonCalibration::HasExtrinsics(IRecDevice* device) const
{
    const std::string* serial = CameraSerial(device);
    if (!serial)
        return false;
    return FirstRecordAnswers() || m_extrinsics.Find(*serial) != nullptr;
}

CanonIntrinsicsRecord* CanonCalibration::FindIntrinsics(IRecDevice* device) const
{
    if (FirstRecordAnswers() && !m_intrinsics.IsEmpty())
        return m_intrinsics.ValueAt(0);
    if (!HasIntrinsics(device))
        return nullptr;
    return m_intrinsics.Find(*CameraSerial(device));
}

CanonExtrinsicsRecord* CanonCalibration::FindExtrinsics(IRecDevice* device) const
{
    if (FirstRecordAnswers() && !m_extrinsics.IsEmpty())
        return m_extrinsics.ValueAt(0);
    const std::string* serial = CameraSerial(device);
    return serial ? m_extrinsics.Find(*serial) : nullptr;
}

void CanonCalibration::ForgetDevice(IRecDevice* device)
{
    const std::string* serial = CameraSerial(device);
    if (!serial)
        return;
    RemoveRecord(m_intrinsics, *serial);
    RemoveRecord(m_extrinsics, *serial);
}
