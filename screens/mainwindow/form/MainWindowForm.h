#pragma once

#include "viewmodes/host/IMainWindowForm.h"

class RevidovuzClass;

// The main window's generated form as the view-mode framework reads it.
class MainWindowForm : public IMainWindowForm
{
public:
    // The form must be built (setupUi) and outlive this object.
    explicit MainWindowForm(RevidovuzClass& form) : m_form(form) {}

    QStackedWidget* PageStack() const override;
    QMdiArea* PageArea(int page) const override;
    // The home screen's device settings and its three 3D frames.
    void SetMainButtonsEnabled(bool enabled) override;
    RevidovuzClass* Form() const override { return &m_form; }

private:
    RevidovuzClass& m_form;
};
