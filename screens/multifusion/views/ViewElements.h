#pragma once

#include "viewmodes/host/IVexaToolBar.h"

#include <QLabel>
#include <QLCDNumber>
#include <QWidget>

#include <memory>

namespace multifusion {

// The screen's elements that the capture views show, hide, enable or
// disable. The two shared widgets are the screen's children; the start
// button and the title panel belong to their forms.
struct ViewElements
{
    std::shared_ptr<QLCDNumber> countdownDisplay;
    std::shared_ptr<QLabel> statusLabel;
    QWidget* startButton = nullptr;
    std::shared_ptr<IVexaToolBar> buttonPanel;
    QWidget* titlePanel = nullptr;
};

// Collects the five elements; Build hands the record over only when every
// one of them was set (the views rely on a complete record).
class ViewElementsBuilder
{
public:
    ViewElementsBuilder& SetCountdownDisplay(std::shared_ptr<QLCDNumber> display);
    ViewElementsBuilder& SetStatusLabel(std::shared_ptr<QLabel> label);
    ViewElementsBuilder& SetStartButton(QWidget* button);
    ViewElementsBuilder& SetButtonPanel(std::shared_ptr<IVexaToolBar> panel);
    ViewElementsBuilder& SetTitlePanel(QWidget* panel);

    // Empty while an element is missing; the builder keeps (and frees) the
    // incomplete record then.
    std::unique_ptr<ViewElements> Build();

private:
    ViewElements& Record();

    std::unique_ptr<ViewElements> m_record;
    bool m_hasCountdown = false;
    bool m_hasStatus = false;
    bool m_hasStart = false;
    bool m_hasPanel = false;
    bool m_hasTitle = false;
};

} // namespace multifusion
