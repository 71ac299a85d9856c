#pragma once

// What the folder dialog asks of whoever drives it.
class IChooseFolderViewDelegate
{
public:
    virtual ~IChooseFolderViewDelegate() = default;
    virtual void OnBrowse() = 0;
};
