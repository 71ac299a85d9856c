#pragma once

// What the file-order dialog reports to its controller. A dialog without a
// live delegate handles each button itself.
class IFilesSortViewDelegate
{
public:
    virtual ~IFilesSortViewDelegate() = default;
    // Continue, or the dialog accepted.
    virtual void OnContinue() = 0;
    // Cancel, or the dialog rejected (Esc, window close).
    virtual void OnCancel() = 0;
    virtual void OnAddFiles() = 0;
    virtual void OnRemoveFiles() = 0;
    virtual void OnMoveUp() = 0;
    virtual void OnMoveDown() = 0;
    // After a language change put the form's texts back; a controller
    // restores a title of its own here.
    virtual void OnRetranslate() = 0;
    // Yes in the dialog's yes/no box.
    virtual void OnConfirmed() = 0;
};
