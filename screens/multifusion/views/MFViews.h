#pragma once

#include "screens/multifusion/views/ViewElements.h"

#include <memory>

namespace multifusion {

enum MFViewKind : int
{
    kNoView = 0,
    kLiveView = 1,
    kTimerView = 2,
    kDownloadingView = 3,
    kFusionView = 4,
    kMeshView = 5,
};

// One visual state of the capture screen: constructing it puts the
// elements into that state. A view keeps nothing and undoes nothing, so a
// switch never depends on the view before it.
class IMFView
{
public:
    virtual ~IMFView() = default;
};

class IMFViewImpl : public IMFView
{
protected:
    // Each does nothing for an empty element.
    static void ShowWidget(const std::shared_ptr<QWidget>& widget, bool shown);
    static void ShowPanel(const std::shared_ptr<IVexaToolBar>& panel, bool shown);
    static void EnableWidget(QWidget* widget, bool enabled);
    // The render system's one render widget.
    static void ShowRenderWidget(bool shown);
    // Applies one row of the state table, render widget first, title panel
    // last.
    static void Apply(const ViewElements& elements, bool render, bool countdown, bool status, bool start,
                      bool panel, bool title);
};

class MFLiveView : public IMFViewImpl
{
public:
    explicit MFLiveView(const std::shared_ptr<ViewElements>& elements);
};

class MFTimerView : public IMFViewImpl
{
public:
    explicit MFTimerView(const std::shared_ptr<ViewElements>& elements);
};

class MFDownloadingView : public IMFViewImpl
{
public:
    explicit MFDownloadingView(const std::shared_ptr<ViewElements>& elements);
};

class MFFusionView : public IMFViewImpl
{
public:
    explicit MFFusionView(const std::shared_ptr<ViewElements>& elements);
};

class MFMeshView : public IMFViewImpl
{
public:
    explicit MFMeshView(const std::shared_ptr<ViewElements>& elements);
};

// The view of a kind 1 to 5 over the elements; empty for any other kind or
// without elements.
std::unique_ptr<IMFView> MakeView(int kind, const std::shared_ptr<ViewElements>& elements);

} // namespace multifusion
