#pragma once

// Where the 3D-print service is and how this studio identifies itself to
// it. Every value is a setting of the "VexaSettings/PrintService" group
// with no built-in value: an installation that orders prints sets them in
// the VexaSettings.xml file beside the program.

#include <QString>
#include <QUrl>

struct MatServiceConfig
{
    QString baseAddress;      // "BaseAddress": prefix of every request but the material list, ends in "/"
    QString materialsAddress; // "MaterialsAddress": the material list, path "web-api/materials"
    QString serviceUser;      // "ServiceUser": the material list's "user"
    QString accessCode;       // "AccessCode": the "APICode" header; never logged or shown
    QString toolId;           // "ToolId": path segment of the model upload

    // The values as the settings store holds them now.
    static MatServiceConfig Read();
};

inline const char* const kMatServiceSettingsGroup = "VexaSettings/PrintService";

// Requests leave only for https addresses, or plain http on this machine's
// loopback: the access code and the order's addresses travel with them.
bool IsAllowedServiceAddress(const QUrl& url);
