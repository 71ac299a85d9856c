#pragma once

#include "viewmodes/core/ITransmittedContainer.h"

class QWidget;

// What a mode calls on a presenter-driven screen where it would call a mode
// dialog.
class IModeDialogPresenter
{
public:
    virtual ~IModeDialogPresenter() = default;
    virtual QWidget* ViewWidget() = 0;
    virtual void Open(SharedTransmittedContainer data) = 0;
    virtual void Close() = 0;
    virtual void Reshow() = 0;
    virtual void Hide() = 0;
    virtual void BeforeClose() = 0;
    virtual void BeforeOpen() = 0;
    virtual void AfterOpen() = 0;
};
