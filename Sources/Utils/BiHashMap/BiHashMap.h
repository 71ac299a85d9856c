#pragma once

#include "Sources/Utils/BiVector/BiVector.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bihash {

// Texts of this many bytes or more are refused as keys (the calibration
// files keep names in 256-byte fields).
constexpr std::size_t kMaxNameBytes = 255;

// The low 32 bits of the 64-bit FNV-1a hash of the bytes (no terminator).
std::uint32_t KeyOf(const char* text, std::size_t length);
inline std::uint32_t KeyOf(const std::string& text)
{
    return KeyOf(text.data(), text.size());
}

// Position of key among keys sorted ascending (unsigned): its index when
// present (found set), else the index of the first larger key.
std::int32_t FindSortedIndex(const std::uint32_t* keys, std::int32_t count, std::uint32_t key, bool& found);

// Reports the refusal of an overlong name; false when the name is too long.
bool NameFits(const std::string& name);

// Where refusals are reported (a line for the log). The log lives above this
// library, so start-up installs it; until then a refusal is only answered.
// Safe from any thread.
using RefusalReporter = std::function<void(const std::string& line)>;
void SetRefusalReporter(RefusalReporter reporter);

} // namespace bihash

// A table from a text (a device serial) to an owned record, kept in
// insertion order and in a second list sorted by the text's 32-bit key.
// Lookups compare keys only, never the text, so two texts with equal keys
// share one entry. Both lists are BiVectors: they grow by a step that starts
// at 10 and widens by half after each growth (at most 2000), and emptying
// the table sets the steps back to 10. Not thread-safe; the owner
// serialises use.
template <class T>
class BiHashMap
{
public:
    struct Entry
    {
        std::string name; // the text the entry was made for
        std::unique_ptr<T> value;
        std::uint32_t key = 0;
    };

    BiHashMap() = default;
    ~BiHashMap() { Clear(); }
    BiHashMap(BiHashMap&& other) noexcept { Swap(other); }
    BiHashMap& operator=(BiHashMap&& other) noexcept
    {
        if (this != &other) {
            Clear();
            Swap(other);
        }
        return *this;
    }
    // Copies hold copies of the records, in the same order.
    BiHashMap(const BiHashMap& other) { CopyFrom(other); }
    BiHashMap& operator=(const BiHashMap& other)
    {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }

    std::int32_t Count() const { return m_entries.Count(); }
    bool IsEmpty() const { return m_entries.IsEmpty(); }

    std::int32_t FindIndex(std::uint32_t key, bool& found) const
    {
        return bihash::FindSortedIndex(m_sortedKeys.Data(), Count(), key, found);
    }

    T* Find(const std::string& text) const
    {
        bool found = false;
        const std::int32_t at = FindIndex(bihash::KeyOf(text), found);
        return found ? m_sorted[at]->value.get() : nullptr;
    }

    // Puts the record under the text's key: an existing entry of that key
    // takes it (dropping its old record), else a new entry is made. A text
    // of 256 bytes or more is refused (false, logged), the record dropped;
    // so is any record when the lists cannot grow.
    bool Insert(const std::string& text, std::unique_ptr<T> record)
    {
        if (!bihash::NameFits(text))
            return false;
        const std::uint32_t key = bihash::KeyOf(text);
        bool found = false;
        const std::int32_t at = FindIndex(key, found);
        if (found) {
            m_sorted[at]->value = std::move(record);
            return true;
        }
        auto entry = std::make_unique<Entry>();
        entry->name = text;
        entry->value = std::move(record);
        entry->key = key;
        if (!m_entries.PushBack(entry.get()))
            return false;
        if (!m_sorted.InsertAt(at, entry.get())) {
            m_entries.EraseAt(Count() - 1);
            return false;
        }
        if (!m_sortedKeys.InsertAt(at, key)) {
            m_sorted.EraseAt(at);
            m_entries.EraseAt(Count() - 1);
            return false;
        }
        entry.release(); // owned through the lists now
        return true;
    }

    // Drops the entry of the text's key with its record; false when none.
    // Both lists close the gap and keep their order.
    bool Remove(const std::string& text)
    {
        bool found = false;
        const std::int32_t at = FindIndex(bihash::KeyOf(text), found);
        if (!found)
            return false;
        Entry* entry = m_sorted[at];
        m_sorted.EraseAt(at);
        m_sortedKeys.EraseAt(at);
        for (std::int32_t i = 0; i < Count(); ++i)
            if (m_entries[i] == entry) {
                m_entries.EraseAt(i);
                break;
            }
        delete entry;
        return true;
    }

    // Frees every record and entry; both lists lose their storage and their
    // steps go back to 10.
    void Clear()
    {
        for (Entry* entry : m_entries)
            delete entry;
        m_entries.Clear();
        m_sorted.Clear();
        m_sortedKeys.Clear();
    }

    // Insertion order.
    const Entry& At(std::int32_t i) const { return *m_entries[i]; }
    T* ValueAt(std::int32_t i) const { return m_entries[i]->value.get(); }
    // Sorted order.
    const Entry& SortedAt(std::int32_t i) const { return *m_sorted[i]; }
    // The insertion-order list itself (its capacity and step).
    const BiVector<Entry*>& Entries() const { return m_entries; }

private:
    void Swap(BiHashMap& other) noexcept
    {
        m_entries.Swap(other.m_entries);
        m_sorted.Swap(other.m_sorted);
        m_sortedKeys.Swap(other.m_sortedKeys);
    }

    void CopyFrom(const BiHashMap& other)
    {
        for (const Entry* entry : other.m_entries)
            Insert(entry->name, entry->value ? std::make_unique<T>(*entry->value) : nullptr);
    }

    BiVector<Entry*> m_entries;
    BiVector<Entry*> m_sorted;
    BiVector<std::uint32_t> m_sortedKeys; // the keys of m_sorted, for the search
};
