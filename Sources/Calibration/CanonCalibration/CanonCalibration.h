#pragma once

#include "Sources/Calibration/CanonCalibration/CanonCalibrationRecords.h"
#include "Sources/Utils/BiHashMap/BiHashMap.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <string>

class IRecDevice;

// What the program knows about calibrating a Canon photo camera against a
// depth sensor: the calibration settings, the intrinsics of every calibrated
// camera (keyed by its serial), the extrinsics that place a camera relative
// to a sensor (keyed by the camera's serial) and "canoncalib.xml", which
// keeps both between runs. One process-wide object, used on the GUI thread
// only; nothing here locks.
class CanonCalibration : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kFileName = "canoncalib.xml";

    // The process-wide object, made on first use (thread-safe once).
    static CanonCalibration* Instance();

    CanonCalibration();
    ~CanonCalibration() override;
    CanonCalibration(const CanonCalibration&) = delete;
    CanonCalibration& operator=(const CanonCalibration&) = delete;

    // Empties both tables, reads the settings group "VexaSettings/
    // CanonCalibSetup", then reads the first of the program folder's and the
    // data folder's "canoncalib.xml" that opens. False when neither opens or
    // the one that opens does not parse (tables then empty, nothing logged);
    // true for a file without the root element.
    bool LoadSettingsAndFile();
    // The same with the candidate files given, first that opens wins.
    bool LoadSettingsAndFile(const QStringList& candidates);
    // Writes the chessboard size and both tables to the data folder's file
    // (or the path), through a temporary file: a failed save answers false
    // and keeps the old file. The tables are unchanged either way.
    bool SaveFile() const;
    bool SaveFile(const QString& path) const;
    static QString ProgramFolderFile(); // AppDir("canoncalib.xml")
    static QString DataFolderFile();    // DataRoot("canoncalib.xml")

    // Lookups of a device by the identifier of its device info. A null
    // device (or one without info) and a depth sensor have neither; with
    // the turntable setting TableType 2 every other device has both, and
    // the Find calls answer the first record in insertion order.
    CanonIntrinsicsRecord* FindIntrinsics(IRecDevice* device) const;
    CanonExtrinsicsRecord* FindExtrinsics(IRecDevice* device) const;
    bool HasIntrinsics(IRecDevice* device) const;
    bool HasExtrinsics(IRecDevice* device) const;
    // Drops the device's records from both tables (not for depth sensors).
    void ForgetDevice(IRecDevice* device);

    // The record under the serial, made and inserted empty when the key has
    // none. Null when the serial is refused (256 bytes or more, logged).
    CanonIntrinsicsRecord* IntrinsicsFor(const std::string& serial);
    CanonExtrinsicsRecord* ExtrinsicsFor(const std::string& targetSerial);
    const BiHashMap<CanonIntrinsicsRecord>& IntrinsicsTable() const { return m_intrinsics; }
    const BiHashMap<CanonExtrinsicsRecord>& ExtrinsicsTable() const { return m_extrinsics; }
    void ClearTables();

    int32_t GetShotsDone() const { return m_shotsDone; }
    // ChArUco square and marker sides in metres, 0 until a board is made.
    float GetSquareLength() const { return m_squareLength; }
    float GetMarkerLength() const { return m_markerLength; }

    // Settings of the calibration runs (see LoadSettingsAndFile); the file's
    // chessboard size wins over the settings.
    int32_t ChessboardWidth = 0;
    int32_t ChessboardHeight = 0;
    int32_t IntrinsicsShotsCount = 0;
    int32_t ExtrinsicsShotsCount = 0;
    int32_t IntrinsicsShotsInterval = 0;
    int32_t ExtrinsicsShotsInterval = 0;
    int32_t ShotsInterval = 0;
    int32_t ShotsCount = 0;
    float IntrinsicsError = 0.0f;
    float ExtrinsicsError = 0.0f;

private:
    void ReadSettings();
    // Parses the opened file into the tables; false when it does not parse.
    bool ReadFile(std::FILE* file);

    BiHashMap<CanonIntrinsicsRecord> m_intrinsics;
    BiHashMap<CanonExtrinsicsRecord> m_extrinsics;
    float m_squareLength = 0.0f;
    float m_markerLength = 0.0f;
    int32_t m_shotsDone = 0;
};
