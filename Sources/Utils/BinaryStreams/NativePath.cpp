/*
 * Turns backslashes into forward slashes; a null path becomes an empty one.
 */
#include "Sources/Utils/BinaryStreams/NativePath.h"

#include <algorithm>

std::string ToNativePath(const char* path)
{
    std::string native = path ? path : "";
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}
