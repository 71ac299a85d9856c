#pragma once
// The neighbours of one working vertex, ordered by vertex index, each with a
// value (the edge that joins them). A vertex has about six, so a short sorted
// array inside the vertex's record answers the map's questions with a scan of
// one or two cache lines, and a topology rebuild fills every vertex's map
// without a heap block per entry; longer lists move to the heap.
#include "Sources/Mesh/Triangulator/InlineList.h"

#include <cstddef>
#include <stdexcept>

namespace fuhrmann_remeshing_property {

template <class Value, unsigned InlineCapacity>
class NeighbourMap {
public:
    struct Entry {
        int first;    // neighbour vertex
        Value second; // what goes with it
    };
    using value_type = Entry;
    using iterator = Entry*;
    using const_iterator = const Entry*;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    iterator find(int key) { return Found(LowerBound(key), key); }
    const_iterator find(int key) const { return Found(LowerBound(key), key); }
    std::size_t count(int key) const { return find(key) == end() ? 0 : 1; }

    Value& at(int key) { return Checked(find(key))->second; }
    const Value& at(int key) const { return Checked(find(key))->second; }

    // The value of key, a default one put in its place when it is missing.
    Value& operator[](int key)
    {
        const std::size_t position = LowerBound(key);
        if (position == size() || m_entries[position].first != key)
            m_entries.insert(position, Entry{key, Value{}});
        return m_entries[position].second;
    }

    // Puts (key, value) in unless key is there; the hint is the end or the
    // place key belongs, as for an ordered map, and is only a shortcut.
    iterator emplace_hint(const_iterator hint, int key, const Value& value)
    {
        std::size_t position = static_cast<std::size_t>(hint - begin());
        const bool hintFits = (position == 0 || m_entries[position - 1].first < key)
                              && (position == size() || key < m_entries[position].first);
        if (!hintFits) {
            position = LowerBound(key);
            if (position < size() && m_entries[position].first == key)
                return begin() + position;
        }
        m_entries.insert(position, Entry{key, value});
        return begin() + position;
    }

    std::size_t erase(int key)
    {
        const std::size_t position = LowerBound(key);
        if (position == size() || m_entries[position].first != key)
            return 0;
        Entry* entries = m_entries.begin();
        for (std::size_t i = position + 1; i < size(); ++i)
            entries[i - 1] = entries[i];
        m_entries.pop_back();
        return 1;
    }

private:
    // A handful of entries: a forward scan beats halving them.
    std::size_t LowerBound(int key) const
    {
        std::size_t position = 0;
        while (position < size() && m_entries[position].first < key)
            ++position;
        return position;
    }
    iterator Found(std::size_t position, int key)
    {
        return position < size() && m_entries[position].first == key ? begin() + position : end();
    }
    const_iterator Found(std::size_t position, int key) const
    {
        return position < size() && m_entries[position].first == key ? begin() + position : end();
    }
    template <class Iterator>
    Iterator Checked(Iterator it) const
    {
        // As an ordered map's at(): asking for a missing neighbour is a caller's fault.
        if (it == end())
            throw std::out_of_range("NeighbourMap::at");
        return it;
    }

    triangulator::InlineList<Entry, InlineCapacity> m_entries;
};

} // namespace fuhrmann_remeshing_property
