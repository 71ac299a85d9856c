#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace triangulator {

// A list of plain records whose first InlineCapacity entries live inside the
// list itself. A triangulation vertex holds a handful of neighbours and
// triangles, so with the capacity set near the common degree most vertices
// never touch the heap: a million of them are built, filled and freed
// without millions of small blocks, and a vertex's lists share its cache
// lines. Longer lists move to one heap block that doubles as it fills.
template <typename T, uint32_t InlineCapacity>
class InlineList
{
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "entries are moved as bytes");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    InlineList() = default;
    InlineList(const InlineList& other) { CopyFrom(other); }
    InlineList(InlineList&& other) noexcept { TakeFrom(other); }
    InlineList& operator=(const InlineList& other)
    {
        if (this != &other) {
            m_size = 0;
            CopyFrom(other);
        }
        return *this;
    }
    InlineList& operator=(InlineList&& other) noexcept
    {
        if (this != &other) {
            FreeHeap();
            TakeFrom(other);
        }
        return *this;
    }
    ~InlineList() { FreeHeap(); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const { return m_capacity; }
    T* data() { return m_heap ? m_heap : InlineData(); }
    const T* data() const { return m_heap ? m_heap : InlineData(); }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& back() { return data()[m_size - 1]; }
    const T& back() const { return data()[m_size - 1]; }

    // Keeps the capacity, as std::vector does.
    void clear() { m_size = 0; }
    void pop_back() { --m_size; }
    void reserve(size_t count)
    {
        if (count > m_capacity)
            Grow(count);
    }
    void push_back(const T& value)
    {
        // A copy first: value may be an entry of this list, which growing moves.
        const T copy = value;
        if (m_size == m_capacity)
            Grow(size_t(m_size) + 1);
        new (data() + m_size) T(copy);
        ++m_size;
    }
    // Inserts before index position (0 .. size).
    void insert(size_t position, const T& value)
    {
        const T copy = value;
        if (m_size == m_capacity)
            Grow(size_t(m_size) + 1);
        T* entries = data();
        std::memmove(static_cast<void*>(entries + position + 1), static_cast<const void*>(entries + position),
                     (m_size - position) * sizeof(T));
        new (entries + position) T(copy);
        ++m_size;
    }

private:
    T* InlineData() { return reinterpret_cast<T*>(m_inline); }
    const T* InlineData() const { return reinterpret_cast<const T*>(m_inline); }

    void Grow(size_t atLeast)
    {
        size_t capacity = size_t(m_capacity) * 2;
        if (capacity < atLeast)
            capacity = atLeast;
        T* grown = static_cast<T*>(std::malloc(capacity * sizeof(T)));
        if (!grown)
            throw std::bad_alloc();
        if (m_size > 0)
            std::memcpy(static_cast<void*>(grown), static_cast<const void*>(data()), m_size * sizeof(T));
        FreeHeap();
        m_heap = grown;
        m_capacity = static_cast<uint32_t>(capacity);
    }
    void FreeHeap()
    {
        std::free(m_heap);
        m_heap = nullptr;
        m_capacity = InlineCapacity;
    }
    void CopyFrom(const InlineList& other)
    {
        reserve(other.m_size);
        if (other.m_size > 0)
            std::memcpy(static_cast<void*>(data()), static_cast<const void*>(other.data()), other.m_size * sizeof(T));
        m_size = other.m_size;
    }
    // Expects no heap block of its own.
    void TakeFrom(InlineList& other)
    {
        m_size = other.m_size;
        if (other.m_heap) {
            m_heap = other.m_heap;
            m_capacity = other.m_capacity;
            other.m_heap = nullptr;
            other.m_capacity = InlineCapacity;
        } else if (other.m_size > 0) {
            std::memcpy(static_cast<void*>(InlineData()), static_cast<const void*>(other.InlineData()),
                        other.m_size * sizeof(T));
        }
        other.m_size = 0;
    }

    uint32_t m_size = 0;
    uint32_t m_capacity = InlineCapacity;
    T* m_heap = nullptr;
    alignas(T) unsigned char m_inline[InlineCapacity * sizeof(T)];
};

} // namespace triangulator
