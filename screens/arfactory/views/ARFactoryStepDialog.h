#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <functional>
#include <memory>

class HologramStepsWidget;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The frame every AR factory step dialog shares: a body above a row of
// buttons. A close request is refused while the dialog is disabled (an
// export or import runs); an accepted one and Escape report the closing.
class ARFactoryStepDialog : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit ARFactoryStepDialog(QWidget* parent);

    void SetClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }
    QVBoxLayout* Body() const { return m_body; }
    // The wizard's two-step header at the top; the active step is marked.
    HologramStepsWidget* AddStepsHeader(int activeStep);
    QPushButton* AddButton(const char* objectName, const QString& text, std::function<void()> onClick);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ReportClosed();

    QVBoxLayout* m_body = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    std::function<void()> m_closed;
};

// Calls the delegate operation while the delegate lives.
template <class Delegate>
void CallDelegate(const std::weak_ptr<Delegate>& delegate, void (Delegate::*operation)())
{
    if (auto alive = delegate.lock())
        ((*alive).*operation)();
}
