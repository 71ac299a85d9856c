#pragma once

#include <QString>

class SettingsStore;

// Makes the embedded defaults resource (SettingsStore::kDefaultsResource)
// readable; safe to call any number of times from any thread.
void RegisterBuiltInDefaults();

// Registers the resource and loads the defaults into the process-wide store,
// then every section's override file from the program folder. Run it before
// anything reads a setting: a settings group read before it keeps zeros.
// False only when the embedded defaults cannot be read.
bool LoadBuiltInDefaults();
// The same into the given store, with the section files from the given folder.
bool LoadBuiltInDefaults(SettingsStore& store, const QString& sectionFolder);
