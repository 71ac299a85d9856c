/*
 * Forwards the dialog's proxy work to the static functions of Proxy, copying between them and a
 * ProxySettings value. Save both stores and applies, while Apply activates what is already stored.
 */
#include "screens/account/internetoptions/InternetOptionsInteractor.h"

#include "Module/Cloud/Common/Proxy.h"
#include "Module/Cloud/Common/ConnectionChecks/ProxyChecks.h"
#include "Sources/Utils/LogHub/LogHub.h"

ProxySettings InternetOptionsInteractor::Load() const
{
    ProxySettings settings;
    settings.address = Proxy::Address();
    settings.port = Proxy::Port();
    settings.type = Proxy::Type();
    settings.user = Proxy::User();
    settings.password = Proxy::Password(nullptr);
    return settings;
}

void InternetOptionsInteractor::Save(const ProxySettings& settings) const
{
    bool stored = Proxy::SetAddress(settings.address);
    // The setter stands left of &&, so it runs even after an earlier one failed; with the operands
    // swapped, one failure would skip the remaining stores.
    stored = Proxy::SetPort(static_cast<quint16>(settings.port)) && stored;
    stored = Proxy::SetType(settings.type) && stored;
    // The user first: the password is protected for the new user.
    stored = Proxy::SetUser(settings.user) && stored;
    stored = Proxy::SetPassword(settings.password) && stored;
    // Runs after a failed store too, so the values that did get stored take effect.
    Proxy::ApplySettings();
    if (!stored)
        LogHub::LogCString("Saving Proxy settings failed", false);
}

void InternetOptionsInteractor::Apply() const
{
    Proxy::ApplySettings();
}

bool InternetOptionsInteractor::CheckConnection() const
{
    // True means the connection works, although the name suggests the opposite; the presenter
    // closes the dialog on true.
    return Proxy::ShowConnectionError();
}
