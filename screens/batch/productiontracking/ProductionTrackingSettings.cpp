/*
 * Moves the seven tracking values between the user settings store and this object's members. The
 * constructor sets the keys and then loads, so a new object holds the values stored at that
 * moment; setters change the members alone until Save.
 */
#include "screens/batch/productiontracking/ProductionTrackingSettings.h"

#include "Sources/Utils/UserSettings/UserSettings.h"

namespace {

constexpr int kPostMethod = 1;

} // namespace

ProductionTrackingSettings::ProductionTrackingSettings()
    : trackingOnKey(QStringLiteral("TurnOnProductionTracking"))
    , startMethodKey(QStringLiteral("OnStartMethod"))
    , startUrlKey(QStringLiteral("OnStartUrl"))
    , startJsonKey(QStringLiteral("OnStartJson"))
    , saveMethodKey(QStringLiteral("OnSaveMethod"))
    , saveUrlKey(QStringLiteral("OnSaveUrl"))
    , saveJsonKey(QStringLiteral("OnSaveJson"))
{
    Load();
}

// Values never stored come back as tracking off, POST for both methods, and empty URLs and
// templates.
void ProductionTrackingSettings::Load()
{
    UserSettings* settings = UserSettings::Instance();
    m_trackingOn = settings->GetBool(trackingOnKey, false);
    m_startMethod = settings->GetInt(startMethodKey, kPostMethod);
    m_startUrl = settings->GetString(startUrlKey, QString());
    m_startJson = settings->GetString(startJsonKey, QString());
    m_saveMethod = settings->GetInt(saveMethodKey, kPostMethod);
    m_saveUrl = settings->GetString(saveUrlKey, QString());
    m_saveJson = settings->GetString(saveJsonKey, QString());
}

bool ProductionTrackingSettings::Save() const
{
    UserSettings* settings = UserSettings::Instance();
    bool stored = settings->SetValue(trackingOnKey, m_trackingOn);
    // The store call stands left of &&, so it runs even after an earlier failure: if the third
    // value fails, the other four are still written and the result is false.
    stored = settings->SetValue(startMethodKey, m_startMethod) && stored;
    stored = settings->SetValue(startUrlKey, m_startUrl) && stored;
    stored = settings->SetValue(startJsonKey, m_startJson) && stored;
    stored = settings->SetValue(saveMethodKey, m_saveMethod) && stored;
    stored = settings->SetValue(saveUrlKey, m_saveUrl) && stored;
    return settings->SetValue(saveJsonKey, m_saveJson) && stored;
}
