#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Logs the refusal of an overlong name; false when the name is too long.
bool NameFits(const std::string& name);

} // namespace bihash

// A table from a text (a device serial) to an owned record, kept in
// insertion order and in a second list sorted by the text's 32-bit key.
// Lookups compare keys only, never the text, so two texts with equal keys
// share one entry. Not thread-safe; the owner serialises use.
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
    BiHashMap(BiHashMap&&) noexcept = default;
    BiHashMap& operator=(BiHashMap&&) noexcept = default;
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

    std::int32_t Count() const { return static_cast<std::int32_t>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }

    std::int32_t FindIndex(std::uint32_t key, bool& found) const
    {
        return bihash::FindSortedIndex(m_sortedKeys.data(), Count(), key, found);
    }

    T* Find(const std::string& text) const
    {
        bool found = false;
        const std::int32_t at = FindIndex(bihash::KeyOf(text), found);
        return found ? m_sorted[at]->value.get() : nullptr;
    }

    // Puts the record under the text's key: an existing entry of that key
    // takes it (dropping its old record), else a new entry is made. A text
    // of 256 bytes or more is refused (false, logged), the record dropped.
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
        m_sorted.insert(m_sorted.begin() + at, entry.get());
        m_sortedKeys.insert(m_sortedKeys.begin() + at, key);
        m_entries.push_back(std::move(entry));
        return true;
    }

    // Drops the entry of the text's key with its record; false when none.
    bool Remove(const std::string& text)
    {
        bool found = false;
        const std::int32_t at = FindIndex(bihash::KeyOf(text), found);
        if (!found)
            return false;
        Entry* entry = m_sorted[at];
        m_sorted.erase(m_sorted.begin() + at);
        m_sortedKeys.erase(m_sortedKeys.begin() + at);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->get() == entry) {
                m_entries.erase(it);
                break;
            }
        return true;
    }

    void Clear()
    {
        m_sorted.clear();
        m_sortedKeys.clear();
        m_entries.clear();
    }

    // Insertion order.
    const Entry& At(std::int32_t i) const { return *m_entries[static_cast<std::size_t>(i)]; }
    T* ValueAt(std::int32_t i) const { return m_entries[static_cast<std::size_t>(i)]->value.get(); }
    // Sorted order.
    const Entry& SortedAt(std::int32_t i) const { return *m_sorted[static_cast<std::size_t>(i)]; }

private:
    void CopyFrom(const BiHashMap& other)
    {
        for (const auto& entry : other.m_entries)
            Insert(entry->name, entry->value ? std::make_unique<T>(*entry->value) : nullptr);
    }

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<Entry*> m_sorted;
    std::vector<std::uint32_t> m_sortedKeys;
};
