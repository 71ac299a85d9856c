#pragma once

#include "viewmodes/core/ITransmittedContainer.h"

#include <QDialog>

class QEvent;

// The passive view of a presenter-driven mode screen. Built without parent
// or window flags; its presenter forwards the mode's requests to it.
class IModeView : public QDialog
{
    Q_OBJECT
public:
    IModeView() : QDialog(nullptr) {}
    ~IModeView() override = default;

    // The widget the mode places in its page.
    virtual QWidget* ViewWidget() = 0;
    virtual void Open(SharedTransmittedContainer data) = 0;
    virtual void Close() = 0;
    virtual void Reshow() = 0;
    virtual void Hide() = 0;
    virtual void BeforeOpen() = 0;
    virtual void AfterOpen() = 0;
    virtual void BeforeClose() = 0;
    virtual void ChangeEvent(QEvent* event) = 0;
    virtual void Resize() = 0;
    virtual void EnableButtons(bool enabled) = 0;
};
