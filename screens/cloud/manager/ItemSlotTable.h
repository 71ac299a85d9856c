#pragma once

#include "screens/browser/items/BrowserItems.h"

#include <QString>

#include <mutex>
#include <vector>

// The cloud browser's result slots: one per model of the current search, in
// the server's order, each empty until its page has arrived. A filled slot
// is never overwritten, so a tile being painted never changes under the
// painter. Every operation holds the table's mutex for its whole run; any
// thread.
class ItemSlotTable
{
public:
    ItemSlotTable() = default;
    explicit ItemSlotTable(int count);
    ItemSlotTable(const ItemSlotTable&) = delete;
    ItemSlotTable& operator=(const ItemSlotTable&) = delete;

    // Replaces everything by count empty slots (a negative count makes none).
    void Resize(int count);
    void Clear();
    int Size() const;
    // The slot's record, shared; empty when out of range or not loaded.
    SpItemData Get(int index) const;
    // Stores the record only into an existing empty slot.
    bool SetIfEmpty(int index, SpItemData item);
    // Erases the slot; later slots move down by one. Out of range: nothing.
    void RemoveAt(int index);
    // The first filled slot whose record's id (its path) equals the text
    // ignoring case; -1 for none or an empty text.
    int FindById(const QString& id) const;

private:
    mutable std::mutex m_mutex;
    std::vector<SpItemData> m_slots;
};
