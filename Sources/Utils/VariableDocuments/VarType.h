#pragma once

#include <cstdint>

namespace vvar {

// The kind of a variable; the numbers are also the kind bytes of the binary
// document form.
enum class VarType : int32_t
{
    None = 0, // no variable: the invalid handle
    Bool = 1,
    Double = 2,
    String = 3,
    Array = 4,
    Object = 5,
};

// A variable's identity inside its document: its kind and its position in
// the tables of that kind.
struct VarRef
{
    VarType type = VarType::None;
    int32_t index = -1;
};

inline bool operator==(const VarRef& a, const VarRef& b)
{
    return a.type == b.type && a.index == b.index;
}

inline bool IsScalar(VarType type)
{
    return type == VarType::Bool || type == VarType::Double || type == VarType::String;
}

} // namespace vvar
