#pragma once

#include "Sources/Utils/IntelParameters/IntelParams.h"

#include <QString>

class SettingsStore;

// The Intel camera parameters of the section "VexaIntelSettings": the current
// model and one block per model. "SR300" inherits from "F200", which inherits
// from "BaseParams"; "R200" inherits from "BaseParams". A plain value: copies
// are independent of each other and of the tree.
class IntelModelParams
{
public:
    static constexpr const char* kSection = "VexaIntelSettings";

    QString CurrentModel; // "CurrentModel", "R200" by default
    IntelParams F200;
    IntelParams R200;
    IntelParams SR300;

    // Re-reads this record from the store. A missing model block leaves its
    // fields as they were; a missing "CurrentModel" empties the text. False
    // when the store has no "VexaIntelSettings" section.
    bool LoadFrom(const SettingsStore& store);
    // LoadFrom on the process-wide store. The record the whole process shares
    // is reloaded with Settings::ReloadIntelModel instead.
    bool Reload();

    // The block of a device's model text ("F200", "R200" or "SR300"); null for
    // any other text.
    const IntelParams* ByModel(const QString& model) const;
    IntelParams* ByModel(const QString& model);
};
