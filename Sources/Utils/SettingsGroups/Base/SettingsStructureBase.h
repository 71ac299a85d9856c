#pragma once

class SettingsNode;

// A record with one public field per key of one node of the settings tree,
// copied out of the tree once and then read directly.
class SettingsStructureBase
{
public:
    SettingsStructureBase() = default;
    SettingsStructureBase(const SettingsStructureBase&) = default;
    SettingsStructureBase& operator=(const SettingsStructureBase&) = default;
    virtual ~SettingsStructureBase() = default;

    // Reads every key from the node, keys missing there from its base chain.
    // False for the null node, which leaves the fields as they were.
    virtual bool LoadFrom(const SettingsNode& node) = 0;
    // LoadFrom on the record's own node of the process-wide store.
    virtual bool Load() = 0;
    // Writes every field into the node found for its key (possibly shared
    // with a base); keys found nowhere are skipped. Only the tree in memory
    // changes. False for the null node.
    virtual bool SaveTo(SettingsNode& node) const = 0;
    // SaveTo on the record's own node of the process-wide store.
    virtual bool Save() const = 0;
};
