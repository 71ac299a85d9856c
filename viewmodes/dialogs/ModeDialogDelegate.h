#pragma once

#include "viewmodes/dialogs/IModeDialogDelegate.h"

class ModeDialogPresenter;

// Passes the view's continue and back actions to the presenter; the
// concrete delegate decides what closing means.
class ModeDialogDelegate : public IModeDialogDelegate
{
public:
    // The presenter is not owned and may be null (then nothing is passed).
    explicit ModeDialogDelegate(ModeDialogPresenter* presenter);

    void OnContinue() override;
    void OnBack() override;

protected:
    ModeDialogPresenter* GetPresenter() const { return m_presenter; }

private:
    ModeDialogPresenter* m_presenter;
};
