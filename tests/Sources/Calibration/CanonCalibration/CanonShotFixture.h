/*
 * Prepares a Canon calibration store with built-in settings, a device that has no real camera
 * behind it, and a recorder for log lines. SetUp runs before each test and ends by clearing the
 * log, so a test sees only lines of its own. Deliver hands a picture to the store, and Logged and
 * LogText read what the store then wrote. The recorded lines and their mutex are static and shared
 * by the tests of the process.
 */
#pragma once

#include "tests/Sources/Calibration/CanonCalibration/CanonShotRig.h"

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace velmoratest {

// The shipped calibration settings (ChessboardWidth 6 x 4, ShotsCount 5,
// IntrinsicsError 2, ExtrinsicsError 15), a Canon device "CANON-1" and the
// log lines of the test.
class CanonShotTest : public ::testing::Test
{
protected:
    static constexpr int kCanonWidth = 1280;
    static constexpr int kCanonHeight = 853;

    void SetUp() override
    {
        // The defaults are loaded once per process and the result is kept, so a failed load fails
        // each later test as well.
        static const bool loaded = LoadBuiltInDefaults();
        ASSERT_TRUE(loaded);
        static bool listening = false;
        if (!listening) {
            LogHub::AddLogListener(&Record);
            listening = true;
        }
        // The "Canon" and "Sensor" windows are skipped offscreen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        Settings::AutomaticTable().TableType = 0;
        ASSERT_TRUE(dir.isValid());
        // The temporary folder is new and holds no such file, so no earlier calibration records
        // come in.
        store.LoadSettingsAndFile({dir.filePath(QStringLiteral("none.xml"))});
        // The tests count on 24 inner corners.
        ASSERT_EQ(store.ChessboardWidth * store.ChessboardHeight, 24);
        canon = canonrig::MakeCanonDevice("CANON-1", true, kCanonWidth, kCanonHeight);
        store.SetRunDevices(nullptr, canon.get());
        store.MakeCharucoBoard();
        ClearLog();
    }

    static void Record(const QString& text, bool)
    {
        // The lock lets log lines arrive from other threads while the test reads them.
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().push_back(text);
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<QString>& Lines()
    {
        static std::vector<QString> lines;
        return lines;
    }
    static void ClearLog()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().clear();
    }
    // Whole lines are compared, so "Start Calibrate" does not match "Start Calibrate extrinsics".
    static bool Logged(const char* text)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        for (const QString& line : Lines())
            if (line == QLatin1String(text))
                return true;
        return false;
    }

    // The log of the test, for failure messages.
    static std::string LogText()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        std::string text;
        for (const QString& line : Lines())
            text += line.toStdString() + "\n";
        return text;
    }

    void Deliver(const std::vector<uint8_t>& rgb, bool jpeg, int width = kCanonWidth, int height = kCanonHeight)
    {
        canonrig::DeliverPicture(store, *canon, rgb, width, height, jpeg);
    }

    QTemporaryDir dir;
    CanonCalibration store;
    std::shared_ptr<RecCanonDevice> canon;
};

} // namespace velmoratest
