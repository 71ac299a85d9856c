/*
 * Finds the share row's widgets in a result form by object name and reads the icon size and proxy
 * settings the row depends on.
 */
#include "screens/showmesh/sharepanel/ShareRowWidgets.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QAbstractButton>
#include <QWidget>

namespace {

template <class T>
T* Named(QWidget* form, const char* name)
{
    // The search covers the whole subtree and checks the class too, so a widget with the right
    // name but another type also gives null.
    return form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

ShareRowWidgets ShareRowWidgets::Find(QWidget* form)
{
    ShareRowWidgets row;
    row.frameShare = Named<QWidget>(form, "frameShare");
    row.frameShareInner = Named<QWidget>(form, "frameShareInner");
    row.btnFacebook = Named<QAbstractButton>(form, "btnFacebook");
    row.btnTwitter = Named<QAbstractButton>(form, "btnTwitter");
    row.btnSketchfab = Named<QAbstractButton>(form, "btnSketchfab");
    row.btnEmail = Named<QAbstractButton>(form, "btnEmail");
    row.btnMore = Named<QAbstractButton>(form, "btnMore");
    row.btnBack = Named<QAbstractButton>(form, "btnBack");
    return row;
}

namespace sharepanel {

int IconSide() { return Settings::Sizes().IconSize; }

bool IsProxyOff()
{
    UserSettings* settings = UserSettings::Instance();
    // Missing user settings count like the default of 2: no proxy, e-mail allowed.
    return !settings || settings->GetInt(QStringLiteral("ProxyType"), 2) == 2;
}

} // namespace sharepanel
