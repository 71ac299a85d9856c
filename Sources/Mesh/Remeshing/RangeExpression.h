/*
 * Lets range-based for loops walk part of an array, with the iterator type deciding what each step
 * yields. The iterator base holds the position and routes the !=, * and ++ operators to virtual
 * methods, of which derived iterators must supply Dereference. The range classes hold two
 * iterators by value and hand out copies, so a loop advances its own copy and the same range can
 * be walked again.
 */
#pragma once
// Light adjacency ranges: a begin and an end position into a contiguous array,
// walked through virtual operations. A range never owns its array and is valid
// only while that array is unchanged.
#include <type_traits>
#include <utility>

namespace fuhrmann_remeshing_property {

template <class Position, class Value>
class RangeExpressionIteratorBase {
public:
    using value_type = Value;
    explicit RangeExpressionIteratorBase(Position position) : m_position(position) {}
    RangeExpressionIteratorBase(const RangeExpressionIteratorBase& other) = default;
    RangeExpressionIteratorBase& operator=(const RangeExpressionIteratorBase& other) = default;
    virtual ~RangeExpressionIteratorBase() = default;

    // The walk ends on equality, not on order, so end must be reachable from begin by increments;
    // a begin past the end would not stop there.
    virtual bool NotEqual(const RangeExpressionIteratorBase& other) const
    {
        return m_position != other.m_position;
    }
    virtual Value Dereference() const = 0;
    virtual void Increment() { ++m_position; }

    Position GetPosition() const { return m_position; }

    // Range-for support on top of the virtual operations.
    bool operator!=(const RangeExpressionIteratorBase& other) const { return NotEqual(other); }
    Value operator*() const { return Dereference(); }
    // Returns the abstract base, so the result of ++it cannot initialise a new iterator; a
    // range-based for loop ignores it.
    RangeExpressionIteratorBase& operator++()
    {
        Increment();
        return *this;
    }

protected:
    Position m_position;
};

// The pointer is stripped before the const: const int* becomes const int, then int. The other way
// round, the const would stay, as it belongs to the pointee.
template <class Position>
class RangeExpressionIterator
    : public RangeExpressionIteratorBase<Position,
                                         std::remove_cv_t<std::remove_pointer_t<Position>>> {
    using Base =
        RangeExpressionIteratorBase<Position, std::remove_cv_t<std::remove_pointer_t<Position>>>;

public:
    explicit RangeExpressionIterator(Position position) : Base(position) {}
    // The base depends on a template parameter, so m_position is found only through this->. The
    // element is returned as a copy, and a loop cannot change the array through it.
    typename Base::value_type Dereference() const override { return *this->m_position; }
};

// Over an array of int pairs: yields the first member of each pair.
template <class Position>
class FirstInPairIterator : public RangeExpressionIteratorBase<Position, int> {
public:
    explicit FirstInPairIterator(Position position)
        : RangeExpressionIteratorBase<Position, int>(position) {}
    int Dereference() const override { return this->m_position->first; }
};

// Iterator is the concrete type, not the base, so storing and returning it by value slices nothing
// off and the overridden Dereference still applies.
template <class Iterator>
class RangeExpressionBase {
public:
    RangeExpressionBase(const Iterator& begin, const Iterator& end) : m_begin(begin), m_end(end) {}
    virtual ~RangeExpressionBase() = default;

    Iterator begin() const { return m_begin; }
    Iterator end() const { return m_end; }
    // Equal positions mean empty, which includes a range made from two null pointers.
    bool IsEmpty() const { return !m_begin.NotEqual(m_end); }

protected:
    Iterator m_begin;
    Iterator m_end;
};

template <class Position>
class RangeExpression : public RangeExpressionBase<RangeExpressionIterator<Position>> {
    using Iterator = RangeExpressionIterator<Position>;

public:
    // Wraps raw positions, since the iterator's constructor is explicit; the overload below takes
    // iterators already made, such as those from another range's begin() and end().
    RangeExpression(Position begin, Position end)
        : RangeExpressionBase<Iterator>(Iterator(begin), Iterator(end)) {}
    RangeExpression(const Iterator& begin, const Iterator& end)
        : RangeExpressionBase<Iterator>(begin, end) {}
};

// Over the pairs (4, 9) and (7, 2) a loop sees 4 and then 7, while RangeExpression over the same
// array yields the whole pairs.
template <class Position>
class FirstInPairRangeExpression : public RangeExpressionBase<FirstInPairIterator<Position>> {
    using Iterator = FirstInPairIterator<Position>;

public:
    FirstInPairRangeExpression(Position begin, Position end)
        : RangeExpressionBase<Iterator>(Iterator(begin), Iterator(end)) {}
    FirstInPairRangeExpression(const Iterator& begin, const Iterator& end)
        : RangeExpressionBase<Iterator>(begin, end) {}
};

using IntPair = std::pair<int, int>;
using IntRange = RangeExpression<const int*>;
using IntPairRange = RangeExpression<const IntPair*>;
using FirstOfPairRange = FirstInPairRangeExpression<const IntPair*>;

} // namespace fuhrmann_remeshing_property
