#pragma once

#include "screens/multifusion/views/MFViews.h"

#include <memory>

namespace multifusion {

// Owns the capture screen's current view and the elements the views act on.
class MFViewSwitcher
{
public:
    // The builder's record (empty when the builder had an element missing).
    explicit MFViewSwitcher(std::unique_ptr<ViewElements> elements);
    ~MFViewSwitcher();

    // Nothing for the current kind, so a state changed by hand since stays.
    // Any other kind is stored; kinds 1 to 5 build their view (which applies
    // its state) before the previous view goes; others leave no view.
    void SetView(int kind);
    int GetView() const { return m_kind; }
    const std::shared_ptr<ViewElements>& Elements() const { return m_elements; }

private:
    int m_kind = kNoView;
    std::unique_ptr<IMFView> m_view;
    std::shared_ptr<ViewElements> m_elements;
};

} // namespace multifusion
