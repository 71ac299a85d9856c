#pragma once

#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/Module/Filtering/Profiles/ProfilesFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QCoreApplication>
#include <QMutex>
#include <QStringList>

namespace presetscreenstest {

inline QString Msg(const char* key)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key));
}

// Every ordinary log line since the last Take. The hub keeps its listeners
// for good, so one listener serves every test.
class LogLines
{
public:
    static QStringList Take()
    {
        Install();
        QMutexLocker lock(&Mutex());
        QStringList taken = Lines();
        Lines().clear();
        return taken;
    }
    static void Install()
    {
        static const bool installed = [] {
            LogHub::AddLogListener([](const QString& text, bool) {
                QMutexLocker lock(&Mutex());
                Lines() << text;
            });
            return true;
        }();
        (void)installed;
    }

private:
    static QMutex& Mutex()
    {
        static QMutex mutex;
        return mutex;
    }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
};

// The presets the screens list, in the store's (alphabetical) order:
// "Brushed" (paintbrush only), "Framed" (crop and colours) and "Warm"
// (colours), saved through the engine's store as the Crop and Edit modes
// would.
class PresetScreensTest : public profilestest::ProfilesTest
{
protected:
    void SetUp() override
    {
        ProfilesTest::SetUp();
        LogLines::Take();
    }

    static void SaveThreePresets()
    {
        SaveWarmPreset();
        profilestest::Store().SaveProfile(QStringLiteral("Framed"), 0x5F000 | VexaImgProc::ProcessingColorGroup);
        profilestest::Store().SaveProfile(QStringLiteral("Brushed"), VexaImgProc::ProcessingPaintBrush);
        profilestest::Store().ApplyDefaults();
    }
};

} // namespace presetscreenstest
