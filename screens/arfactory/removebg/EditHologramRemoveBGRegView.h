/*
 * Declares a dialog page whose clicks are connected privately and handed to a weakly held
 * presenter, with the form open to reading.
 */
#pragma once

#include "screens/arfactory/removebg/RemoveBGRegView.h"
#include "screens/arfactory/removebg/RemoveBGViewDelegates.h"
#include "screens/arfactory/removebg/RemoveBGViewForm.h"

#include <memory>

// The registration page of the edit-hologram flow: only Back.
class EditHologramRemoveBGRegView : public RemoveBGRegView
{
    Q_OBJECT
public:
    explicit EditHologramRemoveBGRegView(QWidget* parent);
    ~EditHologramRemoveBGRegView() override;

    void SetDelegate(std::weak_ptr<IEditHologramRemoveBGRegViewDelegate> delegate);
    RemoveBGRegistrationWidget* GetPageWidget() const override;
    void OnWindowClosed() override;
    void ApplyStyle() override;

    // The reference must not be kept longer than the view.
    const RemoveBGForm& Form() const { return m_form; }

private:
    void ConnectTriggers();

    RemoveBGForm m_form;
    // Not an owner: the presenter may go while the page is open.
    std::weak_ptr<IEditHologramRemoveBGRegViewDelegate> m_delegate;
};
