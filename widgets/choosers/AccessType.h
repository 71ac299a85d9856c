#pragma once

#include <QMetaType>

// Who may see a 3D View on the cloud service.
enum AccessType : int
{
    AccessPublic = 0,
    AccessUnlisted = 1,
    AccessPrivate = 2,
};

Q_DECLARE_METATYPE(AccessType)

// Registers the type under the name "AccessType"; cheap after the first call.
void RegisterAccessType();
