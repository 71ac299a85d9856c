/*
 * Keeps the records in one vector under one mutex and hands them out as shared pointers, so a
 * record from Get stays alive after its slot is dropped. An index or size is valid only until
 * another thread changes the table, so each access tests the range again under the lock.
 */
#include "screens/cloud/manager/ItemSlotTable.h"

ItemSlotTable::ItemSlotTable(int count)
{
    Resize(count);
}

void ItemSlotTable::Resize(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // assign also empties slots already filled, where a plain resize would keep their old records.
    m_slots.assign(static_cast<size_t>(count > 0 ? count : 0), SpItemData());
}

void ItemSlotTable::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slots.clear();
}

int ItemSlotTable::Size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_slots.size());
}

SpItemData ItemSlotTable::Get(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_slots.size()))
        return SpItemData();
    return m_slots[static_cast<size_t>(index)];
}

bool ItemSlotTable::SetIfEmpty(int index, SpItemData item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Test and store share one lock, so of two threads bringing the same index only the first
    // succeeds.
    if (!item || index < 0 || index >= static_cast<int>(m_slots.size()) || m_slots[static_cast<size_t>(index)])
        return false;
    m_slots[static_cast<size_t>(index)] = std::move(item);
    return true;
}

void ItemSlotTable::RemoveAt(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The callers check the range; an index outside it must still not
    // reach past the vector.
    if (index < 0 || index >= static_cast<int>(m_slots.size()))
        return;
    m_slots.erase(m_slots.begin() + index);
}

int ItemSlotTable::FindById(const QString& id) const
{
    if (id.isEmpty())
        return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i] && m_slots[i]->path.compare(id, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}
