#pragma once

#include <QString>

// The production-tracking values of the user settings: whether tracking is
// on, and the method code, URL and JSON body template of the start and of
// the save request. Method codes: 0 GET, 1 POST, 2 PUT, 3 PATCH. Built from
// the stored values; nothing is stored until Save.
class ProductionTrackingSettings
{
public:
    ProductionTrackingSettings();

    void Load();
    // Stores all seven values; false when any store failed.
    bool Save() const;

    bool TrackingOn() const { return m_trackingOn; }
    void SetTrackingOn(bool on) { m_trackingOn = on; }
    int StartMethod() const { return m_startMethod; }
    void SetStartMethod(int method) { m_startMethod = method; }
    QString StartUrl() const { return m_startUrl; }
    void SetStartUrl(const QString& url) { m_startUrl = url; }
    QString StartJson() const { return m_startJson; }
    void SetStartJson(const QString& json) { m_startJson = json; }
    int SaveMethod() const { return m_saveMethod; }
    void SetSaveMethod(int method) { m_saveMethod = method; }
    QString SaveUrl() const { return m_saveUrl; }
    void SetSaveUrl(const QString& url) { m_saveUrl = url; }
    QString SaveJson() const { return m_saveJson; }
    void SetSaveJson(const QString& json) { m_saveJson = json; }

    const QString trackingOnKey;
    const QString startMethodKey;
    const QString startUrlKey;
    const QString startJsonKey;
    const QString saveMethodKey;
    const QString saveUrlKey;
    const QString saveJsonKey;

private:
    bool m_trackingOn = false;
    int m_startMethod = 1;
    QString m_startUrl;
    QString m_startJson;
    int m_saveMethod = 1;
    QString m_saveUrl;
    QString m_saveJson;
};
