/*
 * Gives preset tests a presets file in a temporary folder and puts the shared engine, store and
 * settings into a known state before each test. Engine() and Store() reach the process-wide
 * objects directly, while SignalLog listens to the ProfileManager singleton. Because these objects
 * outlive a test, SetUp() resets them and the helper classes undo their own connections and
 * translators.
 */
#pragma once

#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace profilestest {

inline VexaImgProc::ImgProcLib& Engine()
{
    return *VexaImgProc::GetImgProcLib();
}

// The store belongs to the engine, so a preset saved here holds the engine's current settings.
// ProfileManager is not involved in such a call.
inline VexaImgProc::FilterProfileStore& Store()
{
    return Engine().Caches().ProfileStore();
}

// Every signal of the manager, as "Kind:name", in the order they came.
class SignalLog
{
public:
    SignalLog()
    {
        ProfileManager& manager = ProfileManager::Instance();
        m_connections << QObject::connect(&manager, &ProfileManager::SignalProfileDeleted,
                                          [this](const QString& name) { lines << "Deleted:" + name; })
                      << QObject::connect(&manager, &ProfileManager::SignalProfileChanged,
                                          [this](const QString& name) { lines << "Changed:" + name; })
                      << QObject::connect(&manager, &ProfileManager::SignalDefaultProfileLoaded,
                                          [this] { lines << QStringLiteral("DefaultLoaded"); })
                      << QObject::connect(&manager, &ProfileManager::SignalProfilesReloaded,
                                          [this] { lines << QStringLiteral("Reloaded"); });
    }
    // The lambdas hold this and were connected without a context object, so Qt would not drop them
    // by itself. Without the disconnect, the manager's next signal would write into a destroyed
    // log.
    ~SignalLog()
    {
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
    }
    QStringList lines;

private:
    QList<QMetaObject::Connection> m_connections;
};

// The program's Russian catalogue (built by lrelease) in force for the
// scope, beside whatever the translator installed.
class ScopedRussian
{
public:
    ScopedRussian()
    {
        Translator::Instance(); // registers the embedded catalogues
        // If loading fails, nothing is installed, and removeTranslator() in the destructor then
        // simply finds nothing to remove. A test can check loaded before it relies on Russian
        // texts.
        loaded = m_translator.load(QStringLiteral(":/translate/translate/ru.qm"));
        if (loaded)
            QCoreApplication::installTranslator(&m_translator);
    }
    ~ScopedRussian() { QCoreApplication::removeTranslator(&m_translator); }
    bool loaded = false;

private:
    QTranslator m_translator;
};

// A presets file of its own for each test, the engine neutral, the
// default preset current.
class ProfilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty name stands for the default preset.
        SetCurrent(QString());
        ProfileManager::Instance().SetPreviewOnly(false);
        m_path = QString::fromStdString(m_dir.File("profile.json"));
        // Clears a change flag that an earlier test may have left in the shared store, before the
        // store gets its new file.
        Store().SetJsonFlag(false);
        Store().SetFilePath(m_path);
        ASSERT_TRUE(QFile::exists(m_path));
        Store().ApplyDefaults();
    }

    static void SetCurrent(const QString& name)
    {
        UserSettings::Instance()->SetValue(QStringLiteral("FiltersProfile"), name);
    }

    // A file that cannot be opened, or whose content is no JSON object, gives an empty object, so
    // a check that a key is absent should go with one that expects a key.
    QJsonObject FileDocument() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // A preset "Warm" of brightness 0.25 and the whole colour group.
    static void SaveWarmPreset()
    {
        Engine().GetColorSettings().SetBrightness(0.25f);
        Store().SaveProfile(QStringLiteral("Warm"), VexaImgProc::ProcessingColorGroup);
        // Returns the engine to neutral, so that afterwards 0.25 is held by the preset alone and a
        // test can tell whether loading it had an effect.
        Store().ApplyDefaults();
    }

    velmoratest::TempDir m_dir;
    QString m_path;
};

} // namespace profilestest
