#pragma once

#include <QString>

class DeveloperCommandContext;

// "settingstest", "valuetest", "genbinary", "loadbinary", "testsetvar" and
// "changesproutstep": the process-wide settings store's XML and binary
// forms, inherited values, the built-in defaults file and one settings group
// changed in memory. False for a word of another family.
bool RunSettingsCommand(const QString& word, const DeveloperCommandContext& context);
