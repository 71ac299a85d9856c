#pragma once

namespace vutil {

// Told the progress of long work; handed to workers, which call it from
// their own thread. The int form carries a percentage 0..100.
template <class T>
class IProgressObserver
{
public:
    virtual ~IProgressObserver() = default;
    virtual void OnProgress(T value) = 0;
};

} // namespace vutil
