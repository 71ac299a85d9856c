/*
 * Swaps the capture screen's view when a new kind is asked for; an unknown kind is remembered too,
 * with no view behind it.
 */
#include "screens/multifusion/views/MFViewSwitcher.h"

namespace multifusion {

MFViewSwitcher::MFViewSwitcher(std::unique_ptr<ViewElements> elements)
    : m_elements(std::move(elements))
{
}

MFViewSwitcher::~MFViewSwitcher() = default;

void MFViewSwitcher::SetView(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    std::unique_ptr<IMFView> next = MakeView(kind, m_elements);
    m_view = std::move(next);
}

} // namespace multifusion
