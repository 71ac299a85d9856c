/*
 * Prepares the common ground of the CanonCalibration tests. SetUp runs before each test and puts
 * the process-wide settings into a known state, while the folder and the store are new for each
 * one; LoadText joins the helpers by writing a text and loading just that file.
 */
#pragma once

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmoratest {

// The built-in settings defaults (ChessboardWidth 6, ...), TableType 0, a
// scratch folder and a fresh store.
class CanonCalibrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A static local is set once per process, so the defaults are loaded for the first test
        // only; the result is still checked for each one.
        static const bool loaded = LoadBuiltInDefaults();
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(dir.isValid());
        Settings::AutomaticTable().TableType = 0;
    }
    // The table is shared by the whole process, so a test that sets another TableType must not
    // pass it on.
    void TearDown() override { Settings::AutomaticTable().TableType = 0; }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static void Write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }
    // Loads the text as the only candidate file.
    bool LoadText(const QByteArray& text)
    {
        Write(Path("in.xml"), text);
        return store.LoadSettingsAndFile({Path("in.xml")});
    }

    QTemporaryDir dir;
    CanonCalibration store;
};

} // namespace velmoratest
