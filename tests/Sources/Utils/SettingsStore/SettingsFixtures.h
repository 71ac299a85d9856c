#pragma once

#include <QByteArray>
#include <QString>

class SettingsStore;

namespace velmoratest {

// Path of a fixture under tests/data/Sources/Utils/SettingsStore.
QString SettingsFixture(const char* name);
// The bytes of a ".hex" fixture: hexadecimal byte pairs, white space and
// "#" comments to the line end.
QByteArray HexFixtureBytes(const char* name);
QByteArray FileBytes(const QString& path);
bool WriteFileBytes(const QString& path, const QByteArray& bytes);

// The fixture tree "intel_and_general": VexaIntelSettings (CurrentModel,
// BaseParams, F200 based on BaseParams, SR300 based on F200) and
// VexaSettings/General. Checks every node; a failure names the node.
void ExpectIntelAndGeneralTree(SettingsStore& store);

// Every node of the tree in order with its type, value forms and base, one
// line per node: equal dumps mean equal trees.
QString DumpTree(SettingsStore& store);

} // namespace velmoratest
