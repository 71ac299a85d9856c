#pragma once

namespace vutil {

// Receives progress values (the GUI log mirror hands out percentages).
template <class T>
class IProgressObserver
{
public:
    virtual ~IProgressObserver() = default;
    virtual void SetProgress(T value) = 0;
};

} // namespace vutil
