#pragma once

#include "Sources/Utils/SettingsGroups/Base/SettingsFieldVisitor.h"
#include "Sources/Utils/SettingsGroups/Base/SettingsStructureBase.h"

#include <QString>

// A settings record whose fields are listed once, as a field list macro of
// FIELD(type, Key) entries; the field is named after its key. Loading and
// saving walk that list, so a key cannot be declared and then forgotten.
//
// Reading a key takes SettingsNode::Child (so keys may come from the node's
// base chain) and the form of the field's type, whatever type the file gave:
// an override file may give a float key as "int". A key found nowhere reads
// false, 0 or empty.
class SettingsFieldGroup : public SettingsStructureBase
{
public:
    bool LoadFrom(const SettingsNode& node) override;
    bool Load() override;
    bool SaveTo(SettingsNode& node) const override;
    bool Save() const override;

    // Full path of the record's own node ("VexaSettings/General").
    virtual QString NodePath() const = 0;
    // Every field in key order.
    virtual void VisitFields(SettingsFieldVisitor& visitor) = 0;
    virtual void VisitFields(SettingsFieldReader& visitor) const = 0;
};

#define VELMORA_SETTINGS_DECLARE_FIELD(type, key) type key{};
#define VELMORA_SETTINGS_VISIT_FIELD(type, key) visitor.Field(#key, key);

// The body of a record class: its fields, zero-initialised (false, 0,
// empty until loaded), its node path and both walks.
#define VELMORA_SETTINGS_RECORD(FIELDS, nodePath)                                         \
public:                                                                                   \
    FIELDS(VELMORA_SETTINGS_DECLARE_FIELD)                                                \
    static constexpr const char* kNodePath = nodePath;                                    \
    QString NodePath() const override { return QString::fromLatin1(kNodePath); }          \
    void VisitFields(SettingsFieldVisitor& visitor) override                              \
    {                                                                                     \
        FIELDS(VELMORA_SETTINGS_VISIT_FIELD)                                              \
    }                                                                                     \
    void VisitFields(SettingsFieldReader& visitor) const override                         \
    {                                                                                     \
        FIELDS(VELMORA_SETTINGS_VISIT_FIELD)                                              \
    }
