#pragma once

#include "Sources/Utils/FileDialogs/FileFilterBase.h"

#include <memory>

// The file-type filter the dialogs take, rendered in the filter syntax
// "Name (*.a *.b)|*.a;*.b|" the callers and the dialogs share.
class WinFilter : public FileFilterBase
{
public:
    // A new filter without entries; the caller owns it.
    static std::unique_ptr<IFileFilter> Create();

    QString ToFilterString() const override;
};
