/*
 * Declares a dialog page that combines a form built from a layout, a weakly held presenter and
 * public slots that stand for the user's actions on the page.
 */
#pragma once

#include "screens/arfactory/removebg/RemoveBGMainView.h"
#include "screens/arfactory/removebg/RemoveBGViewDelegates.h"
#include "screens/arfactory/removebg/RemoveBGViewForm.h"

#include <memory>

// The service page of the edit-hologram flow: only Back.
class EditHologramRemoveBGMainView : public RemoveBGMainView
{
    Q_OBJECT
public:
    explicit EditHologramRemoveBGMainView(QWidget* parent);
    ~EditHologramRemoveBGMainView() override;

    void SetDelegate(std::weak_ptr<IEditHologramRemoveBGMainViewDelegate> delegate);
    RemoveBGMainWidget* GetPageWidget() const override;
    void OnWindowClosed() override;
    void ApplyStyle() override;

    // Gives read access to the widgets; the reference ends with the view.
    const RemoveBGForm& Form() const { return m_form; }

public slots:
    void OnBackClicked();
    void OnUpdateApiKeyClicked();
    void OnUseRemoveBGClicked();
    void OnResetAccountClicked();
    void OnAboutRemoveBGClicked();

private:
    void ConnectTriggers();

    RemoveBGForm m_form;
    // Weak, so the view never extends the presenter's life; empty until SetDelegate.
    std::weak_ptr<IEditHologramRemoveBGMainViewDelegate> m_delegate;
};
