#pragma once

#include <QString>

// The proxy choice as the Internet Options dialog edits it; type takes the
// values of the "ProxyType" user setting (0 system, 1 SOCKS5, 2 none, 3 HTTP).
struct ProxySettings
{
    QString address;
    int port = 0;
    QString user;
    int type = 2;
    QString password; // plain text, held only while the dialog is open
};
