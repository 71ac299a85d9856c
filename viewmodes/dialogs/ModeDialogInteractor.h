#pragma once

// The base of the interactors of presenter-driven screens (the work behind
// the screen); the presenter owns it.
class ModeDialogInteractor
{
public:
    virtual ~ModeDialogInteractor() = default;
};
