#pragma once

#include "screens/account/internetoptions/ProxySettings.h"

// Loads, stores, applies and checks the proxy settings; holds no state.
class InternetOptionsInteractor
{
public:
    ProxySettings Load() const;
    // Stores address, port, type, user and then the password (protected for
    // that user) and applies the result; a failed store is logged as
    // "Saving Proxy settings failed". The password never reaches the log.
    void Save(const ProxySettings& settings) const;
    void Apply() const;
    // Polls the outside probe site through the applied proxy; when it does
    // not answer, shows "#ProxyConnectionError" and answers false.
    bool CheckConnection() const;
};
