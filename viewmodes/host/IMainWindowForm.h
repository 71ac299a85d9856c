#pragma once

class QMdiArea;
class QStackedWidget;
class RevidovuzClass;

// The part of the main window's form that the view-mode framework reads:
// the page stack, the page area of each component and the main screen's
// own controls. The main window implements it over its generated form.
class IMainWindowForm
{
public:
    virtual ~IMainWindowForm() = default;

    // The stack of mode pages ("stackedWidget"); never null once built.
    virtual QStackedWidget* PageStack() const = 0;
    // The page area of page k (k: component id); null for a page without
    // one (0, 3 and ids above 24).
    virtual QMdiArea* PageArea(int page) const = 0;
    // Enables or disables the main screen's own buttons and frames, which
    // belong to no mode screen.
    virtual void SetMainButtonsEnabled(bool enabled) = 0;
    // The generated form record itself (bars, frames, buttons); null where
    // the window has none.
    virtual RevidovuzClass* Form() const { return nullptr; }
};
