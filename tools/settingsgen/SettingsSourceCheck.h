#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// Faults of a settings XML source that the store's reader forgives silently
// but that would put wrong defaults into the program: an attribute other
// than the value types and "base", two value attributes on one element, a
// value that does not parse as its type, and a "base" that was not yet in
// the tree when the element was read (the reader ignores it). The store must
// hold exactly what was read from the same text.
QStringList CheckSettingsSource(const QByteArray& xmlText, const SettingsStore& store);
