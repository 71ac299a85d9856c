/*
 * Gathers the screen's elements through chained setters and gives them away as one record. Record
 * creates the storage on first use, so after a successful Build the same builder can collect a
 * fresh set.
 */
#include "screens/multifusion/views/ViewElements.h"

namespace multifusion {

ViewElements& ViewElementsBuilder::Record()
{
    if (!m_record)
        m_record = std::make_unique<ViewElements>();
    return *m_record;
}

ViewElementsBuilder& ViewElementsBuilder::SetCountdownDisplay(std::shared_ptr<QLCDNumber> display)
{
    Record().countdownDisplay = std::move(display);
    m_hasCountdown = true;
    return *this;
}

ViewElementsBuilder& ViewElementsBuilder::SetStatusLabel(std::shared_ptr<QLabel> label)
{
    Record().statusLabel = std::move(label);
    m_hasStatus = true;
    return *this;
}

ViewElementsBuilder& ViewElementsBuilder::SetStartButton(QWidget* button)
{
    Record().startButton = button;
    m_hasStart = true;
    return *this;
}

ViewElementsBuilder& ViewElementsBuilder::SetButtonPanel(std::shared_ptr<IVexaToolBar> panel)
{
    Record().buttonPanel = std::move(panel);
    m_hasPanel = true;
    return *this;
}

ViewElementsBuilder& ViewElementsBuilder::SetTitlePanel(QWidget* panel)
{
    Record().titlePanel = panel;
    m_hasTitle = true;
    return *this;
}

std::unique_ptr<ViewElements> ViewElementsBuilder::Build()
{
    // The flags count calls, not pointers: SetStartButton(nullptr) still marks the button as set,
    // so a record can hold empty elements.
    if (!(m_hasCountdown && m_hasStatus && m_hasStart && m_hasPanel && m_hasTitle))
        return nullptr;
    // The flags are cleared together with the move, so a second Build without new setter calls
    // returns empty.
    m_hasCountdown = m_hasStatus = m_hasStart = m_hasPanel = m_hasTitle = false;
    return std::move(m_record);
}

} // namespace multifusion
