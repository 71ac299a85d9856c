/*
 * Declares a dialog page that owns its form data, holds its presenter weakly and hands clicks on
 * without public slots of its own.
 */
#pragma once

#include "screens/arfactory/removebg/RemoveBGRegView.h"
#include "screens/arfactory/removebg/RemoveBGViewDelegates.h"
#include "screens/arfactory/removebg/RemoveBGViewForm.h"

#include <memory>

// The registration page of the create-hologram flow: step indicator, Back
// and "Create hologram".
class CreateHologramRemoveBGRegView : public RemoveBGRegView
{
    Q_OBJECT
public:
    explicit CreateHologramRemoveBGRegView(QWidget* parent);
    ~CreateHologramRemoveBGRegView() override;

    void SetDelegate(std::weak_ptr<ICreateHologramRemoveBGRegViewDelegate> delegate);
    RemoveBGRegistrationWidget* GetPageWidget() const override;
    void OnWindowClosed() override;
    void ApplyStyle() override;

    // Valid only while the view lives.
    const RemoveBGForm& Form() const { return m_form; }

private:
    void ConnectTriggers();

    RemoveBGForm m_form;
    // Weak, so an open page does not keep its presenter alive.
    std::weak_ptr<ICreateHologramRemoveBGRegViewDelegate> m_delegate;
};
