#pragma once

#include "Sources/Utils/BiVector/MemoryAllocator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <utility>

// Allocator of the own containers' tree nodes: storage from MemoryAllocator,
// so map nodes come from the same place as BiVector storage.
template <typename T>
class BiAllocator
{
public:
    using value_type = T;

    BiAllocator() noexcept = default;
    template <typename U>
    BiAllocator(const BiAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / sizeof(T))
            throw std::bad_alloc();
        void* block = MemoryAllocator::Instance().Allocate(static_cast<int32_t>(n * sizeof(T)),
                                                           "Sources/Utils/BiVector/BiMap.h", __LINE__, false);
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { MemoryAllocator::Instance().Free(block, false); }

    template <typename U>
    bool operator==(const BiAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const BiAllocator<U>&) const noexcept
    {
        return false;
    }
};

// A sorted map (a red-black tree) whose nodes come from MemoryAllocator.
// Values are default-made on first lookup (find-or-insert); Find only
// looks. Not thread-safe.
template <typename K, typename V, typename Less = std::less<K>>
class BiMap
{
public:
    using Tree = std::map<K, V, Less, BiAllocator<std::pair<const K, V>>>;

    // The key's value, made default when the key is new.
    V& FindOrInsert(const K& key) { return m_tree[key]; }
    // The key's value or null.
    V* Find(const K& key)
    {
        auto it = m_tree.find(key);
        return it == m_tree.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const
    {
        auto it = m_tree.find(key);
        return it == m_tree.end() ? nullptr : &it->second;
    }
    bool Contains(const K& key) const { return m_tree.find(key) != m_tree.end(); }
    // True when the key was there.
    bool Remove(const K& key) { return m_tree.erase(key) > 0; }
    void Clear() { m_tree.clear(); }
    int32_t Count() const { return static_cast<int32_t>(m_tree.size()); }
    bool IsEmpty() const { return m_tree.empty(); }

    // In key order.
    typename Tree::iterator begin() { return m_tree.begin(); }
    typename Tree::iterator end() { return m_tree.end(); }
    typename Tree::const_iterator begin() const { return m_tree.begin(); }
    typename Tree::const_iterator end() const { return m_tree.end(); }

private:
    Tree m_tree;
};
