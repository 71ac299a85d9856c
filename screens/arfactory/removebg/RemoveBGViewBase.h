#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class QCloseEvent;

// The background-removal pages as their presenters see them. The pages
// never close themselves: Esc, Cancel and the window's close button report
// OnWindowClosed, and closing is the presenter's decision; while the
// presenter has disabled the page, the close button does nothing.
class RemoveBGViewBase : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit RemoveBGViewBase(QWidget* parent);
    ~RemoveBGViewBase() override;

    virtual void SetBalances(double total, double subscription, double payAsYouGo) = 0;
    virtual void SetRequiredCredits(double credits) = 0;
    virtual void SetApiKey(const QString& key) = 0;
    virtual QString GetApiKey() const = 0;
    virtual void SetEnabled(bool enabled);
    virtual void OnWindowClosed() = 0;
    virtual void OnCancelClicked();

    // Esc and Cancel end here: reported, not closed.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The plain dialog reject, for a page whose presenter has gone.
    void CloseDialog();

    // Calls the delegate's operation while the delegate lives; false when
    // it has gone.
    template <class Delegate>
    static bool Forward(const std::weak_ptr<Delegate>& delegate, void (Delegate::*operation)())
    {
        const std::shared_ptr<Delegate> alive = delegate.lock();
        if (!alive)
            return false;
        (alive.get()->*operation)();
        return true;
    }
};
