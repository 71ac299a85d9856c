#pragma once

#include "Sources/Utils/ToneCurves/Histograms.h"
#include "widgets/tone/LevelsWidget.h"

#include <QObject>
#include <QPointer>

class QLayout;

namespace revidovuz {
namespace widgets {

// Ties a levels editor to the engine's levels. The editor numbers its
// channels 0 all, 1 red, 2 green, 3 blue; the engine keys them -1, 0, 1, 2.
class LevelsWidgetBinder : public QObject
{
    Q_OBJECT
public:
    explicit LevelsWidgetBinder(QObject* parent = nullptr);
    // Deletes the editor only while no layout or parent has taken it.
    ~LevelsWidgetBinder() override;

    vexawidgets::LevelsWidget* Widget() const { return m_widget; }
    // Neutral levels in the editor and the engine, with one signal.
    void ResetLevels();
    // Copies the engine's four records into the editor; emits nothing.
    void ReloadLevelsFromEngine();
    void Retranslate();
    void SelectAllChannels();
    void AddToLayout(QLayout* layout);
    void ShowWidget();
    void HideWidget();

public slots:
    void OnUpdateHistogram(vfilter::Histograms histograms);

signals:
    void SignalLevelsChanged();

private slots:
    void OnChangeEvent();
    void OnUserInputInvalid(int minimum, int maximum);

private:
    void ApplyStyle();

    QPointer<vexawidgets::LevelsWidget> m_widget;
};

} // namespace widgets
} // namespace revidovuz
