/*
 * Declares a dialog page that keeps its widgets in a RemoveBGForm, reaches its presenter through a
 * weak pointer, and offers the page's triggers as public slots.
 */
#pragma once

#include "screens/arfactory/removebg/RemoveBGMainView.h"
#include "screens/arfactory/removebg/RemoveBGViewDelegates.h"
#include "screens/arfactory/removebg/RemoveBGViewForm.h"

#include <memory>

// The service page of the create-hologram flow: step indicator, Back and
// "Create hologram".
class CreateHologramRemoveBGMainView : public RemoveBGMainView
{
    Q_OBJECT
public:
    explicit CreateHologramRemoveBGMainView(QWidget* parent);
    ~CreateHologramRemoveBGMainView() override;

    void SetDelegate(std::weak_ptr<ICreateHologramRemoveBGMainViewDelegate> delegate);
    RemoveBGMainWidget* GetPageWidget() const override;
    void OnWindowClosed() override;
    void ApplyStyle() override;

    // The reference points into the view and must not outlive it.
    const RemoveBGForm& Form() const { return m_form; }

public slots:
    void OnCreateHologramClicked();
    void OnBackClicked();
    void OnUpdateApiKeyClicked();
    void OnUseRemoveBGClicked();
    void OnResetAccountClicked();
    void OnAboutRemoveBGClicked();

private:
    void ConnectTriggers();

    RemoveBGForm m_form;
    // Weak, so the page does not keep its presenter alive; empty until SetDelegate is called.
    std::weak_ptr<ICreateHologramRemoveBGMainViewDelegate> m_delegate;
};
