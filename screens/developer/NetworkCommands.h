#pragma once

#include <QString>

class DeveloperCommandContext;

// The multi-device and social family of the console: the protocol's two
// test packets to every device once ("sendtest1", "sendtest2") or in a
// counted loop ("networktest"), and one round of the Facebook client
// ("fbtest"). False for a word this file does not build.
bool RunNetworkCommand(const QString& word, const DeveloperCommandContext& context);
