#pragma once

#include "Sources/Utils/ToneCurves/Histograms.h"
#include "widgets/tone/CurvesWidget.h"

#include <QObject>
#include <QPointer>

class QLayout;

namespace revidovuz {
namespace widgets {

// Ties a curves editor to the engine's tone curve: user drags go into the
// engine and redraw the preview, engine changes reload the editor.
class CurvesWidgetBinder : public QObject
{
    Q_OBJECT
public:
    explicit CurvesWidgetBinder(QObject* parent = nullptr);
    // Deletes the editor only while no layout or parent has taken it.
    ~CurvesWidgetBinder() override;

    vexawidgets::CurvesWidget* Widget() const { return m_widget; }
    // The identity curve in the editor and the engine, with one signal.
    void ResetCurves();
    // Copies the engine's points into the editor; emits nothing.
    void ReloadCurvesFromEngine();
    void AddToLayout(QLayout* layout);
    void ShowWidget();
    void HideWidget();

public slots:
    void OnUpdateHistogram(vfilter::Histograms histograms);

signals:
    void SignalCurveChanged();

private slots:
    void OnChangeEvent();

private:
    QPointer<vexawidgets::CurvesWidget> m_widget;
};

} // namespace widgets
} // namespace revidovuz
