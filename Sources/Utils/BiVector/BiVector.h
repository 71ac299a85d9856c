#pragma once

#include "Sources/Utils/BiVector/MemoryAllocator.h"

#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

// A growable array whose storage comes from MemoryAllocator. Capacity grows
// by a step that starts at the vector's own value (10 unless the creator
// gives another) and becomes one and a half times itself after each growth,
// up to 2,000 elements, so long vectors grow in bounded chunks and a step of
// 1 keeps storage exact. Every element up to the capacity exists: the ones
// past the count are default-valued (zero for plain types). Operations that
// need storage return false when the heap is exhausted. Not thread-safe.
template <typename T>
class BiVector
{
public:
    static constexpr int32_t kDefaultStep = 10;
    static constexpr int32_t kMaxStep = 2000;

    // `count` default-valued elements in storage of exactly that size. A step
    // below 1 counts as 1: a vector must be able to grow.
    explicit BiVector(int32_t count = 0, int32_t step = kDefaultStep)
        : m_growStep(step < 1 ? 1 : step)
        , m_initialStep(m_growStep)
    {
        if (count > 0 && Reallocate(count, 0))
            m_count = count;
    }

    BiVector(const BiVector& other)
        : m_growStep(other.m_growStep)
        , m_initialStep(other.m_initialStep)
    {
        if (other.m_capacity > 0 && Allocate(other.m_capacity, other.m_items, other.m_count))
            m_count = other.m_count;
    }

    BiVector(BiVector&& other) noexcept { Swap(other); }

    BiVector& operator=(const BiVector& other)
    {
        if (this != &other) {
            BiVector copy(other);
            Swap(copy);
        }
        return *this;
    }

    BiVector& operator=(BiVector&& other) noexcept
    {
        if (this != &other) {
            BiVector taken(std::move(other));
            Swap(taken);
        }
        return *this;
    }

    ~BiVector() { ReleaseStorage(); }

    void Swap(BiVector& other) noexcept
    {
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_items, other.m_items);
        std::swap(m_growStep, other.m_growStep);
        std::swap(m_initialStep, other.m_initialStep);
    }

    // n = 0 or n = count changes nothing (resizing to 0 does not empty the
    // vector). Otherwise storage of exactly n elements keeps the first
    // min(n, count) and default-values the rest. False for a negative n or
    // when no storage could be had (the vector is then unchanged).
    bool Resize(int32_t n)
    {
        if (n < 0)
            return false;
        if (n == 0 || n == m_count)
            return true;
        if (!Reallocate(n, m_count < n ? m_count : n))
            return false;
        m_count = n;
        return true;
    }

    bool PushBack(const T& x)
    {
        if (m_count < m_capacity) {
            m_items[m_count++] = x;
            return true;
        }
        T value(x); // x may live in the storage that the growth releases
        if (!Grow())
            return false;
        m_items[m_count++] = std::move(value);
        return true;
    }

    // Appends x; the new element's index, or -1 when no storage could be had.
    int32_t Push(const T& x) { return PushBack(x) ? m_count - 1 : -1; }

    // Storage of exactly n elements (n > 0) keeping the first min(n, count)
    // and default-valuing the rest; the count stays (cut to n when larger).
    // False for n < 1 or when no storage could be had (nothing changes).
    bool Reserve(int32_t n)
    {
        if (n < 1)
            return false;
        const int32_t keep = m_count < n ? m_count : n;
        if (!Reallocate(n, keep))
            return false;
        m_count = keep;
        return true;
    }

    // Writes x into every element of the count.
    void Fill(const T& x)
    {
        for (int32_t i = 0; i < m_count; ++i)
            m_items[i] = x;
    }

    // For vectors of owned pointers: deletes every non-null element, then
    // empties the vector as Clear does.
    void DeleteOwned()
    {
        static_assert(std::is_pointer<T>::value, "DeleteOwned needs owned pointers");
        for (int32_t i = 0; i < m_count; ++i)
            delete m_items[i];
        Clear();
    }

    // Stores x at i (0..count), moving the elements from i one place up.
    bool InsertAt(int32_t i, const T& x)
    {
        if (i < 0 || i > m_count)
            return false;
        T value(x);
        if (m_count >= m_capacity && !Grow())
            return false;
        for (int32_t j = m_count; j > i; --j)
            m_items[j] = std::move(m_items[j - 1]);
        m_items[i] = std::move(value);
        ++m_count;
        return true;
    }

    // Removes the element at i (0..count-1), moving the later ones down by
    // one; the capacity stays. False for an index outside the count.
    bool EraseAt(int32_t i)
    {
        if (i < 0 || i >= m_count)
            return false;
        for (int32_t j = i; j + 1 < m_count; ++j)
            m_items[j] = std::move(m_items[j + 1]);
        m_items[--m_count] = T();
        return true;
    }

    // Replaces the last element equal to x by the last element (order is not
    // kept). False when there is none.
    bool RemoveValue(const T& x)
    {
        for (int32_t i = m_count - 1; i >= 0; --i) {
            if (!(m_items[i] == x))
                continue;
            const int32_t last = m_count - 1;
            if (i != last)
                m_items[i] = std::move(m_items[last]);
            m_items[last] = T();
            m_count = last;
            return true;
        }
        return false;
    }

    // No elements, no storage, both steps back to the default.
    void Clear()
    {
        ReleaseStorage();
        m_growStep = kDefaultStep;
        m_initialStep = kDefaultStep;
    }

    // Replaces the contents by a copy of other in storage of exactly its
    // count, with both steps back to the default: what the calibration
    // records use, so a copy never inherits a list's widened growth. An
    // empty source leaves this vector empty and without storage.
    void AssignExact(const BiVector& other)
    {
        if (this == &other)
            return;
        ReleaseStorage();
        m_growStep = kDefaultStep;
        m_initialStep = kDefaultStep;
        if (other.m_count > 0 && Allocate(other.m_count, other.m_items, other.m_count))
            m_count = other.m_count;
    }

    // Destroys every allocated element (the whole capacity) and frees the
    // storage, keeping the growth steps. Count and capacity drop to 0 with
    // the storage, so the vector stays usable afterwards.
    void FreeBuffers() { ReleaseStorage(); }

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }
    int32_t GrowStep() const { return m_growStep; }
    int32_t InitialStep() const { return m_initialStep; }
    bool IsEmpty() const { return m_count == 0; }

    T& operator[](int32_t i) { return m_items[i]; }
    const T& operator[](int32_t i) const { return m_items[i]; }
    T* Data() { return m_items; }
    const T* Data() const { return m_items; }
    T* begin() { return m_items; }
    T* end() { return m_items + m_count; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_count; }

private:
    // Adds the step to a full vector's capacity, then widens the step.
    bool Grow()
    {
        const int64_t newCapacity = static_cast<int64_t>(m_capacity) + m_growStep;
        if (newCapacity > std::numeric_limits<int32_t>::max()
            || !Reallocate(static_cast<int32_t>(newCapacity), m_count))
            return false;
        if (m_growStep < kMaxStep) {
            const int32_t widened = m_growStep + m_growStep / 2;
            m_growStep = widened < kMaxStep ? widened : kMaxStep;
        }
        return true;
    }

    // Moves the first `keep` elements into new storage of `capacity`.
    bool Reallocate(int32_t capacity, int32_t keep)
    {
        T* old = m_items;
        const int32_t oldCapacity = m_capacity;
        if (!Allocate(capacity, old, keep, true))
            return false;
        DestroyAndFree(old, oldCapacity);
        return true;
    }

    // New storage of `capacity` elements: the first `keep` built from
    // source (moved when `move` is set and moving cannot throw), the rest
    // default-valued.
    bool Allocate(int32_t capacity, T* source, int32_t keep, bool move = false)
    {
        if (capacity <= 0 || static_cast<uint64_t>(capacity) * sizeof(T) > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return false;
        void* block = MemoryAllocator::Instance().Allocate(
            static_cast<int32_t>(capacity * sizeof(T)), "Sources/Utils/BiVector/BiVector.h", __LINE__, false);
        if (!block)
            return false;
        T* items = static_cast<T*>(block);
        for (int32_t i = 0; i < keep; ++i) {
            if (move)
                new (items + i) T(std::move_if_noexcept(source[i]));
            else
                new (items + i) T(source[i]);
        }
        for (int32_t i = keep; i < capacity; ++i)
            new (items + i) T();
        m_items = items;
        m_capacity = capacity;
        return true;
    }

    static void DestroyAndFree(T* items, int32_t capacity)
    {
        if (!items)
            return;
        if (!std::is_trivially_destructible<T>::value) {
            for (int32_t i = 0; i < capacity; ++i)
                items[i].~T();
        }
        MemoryAllocator::Instance().Free(items, false);
    }

    void ReleaseStorage()
    {
        DestroyAndFree(m_items, m_capacity);
        m_items = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    T* m_items = nullptr;
    int32_t m_growStep = kDefaultStep;
    int32_t m_initialStep = kDefaultStep;
};
