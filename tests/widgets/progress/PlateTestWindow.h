#pragma once

#include "widgets/progress/ProgressPlate.h"

#include <QList>
#include <QWidget>

// A stand-in main window: a top-level widget with the slot the plate's
// presenter reports its visibility to. It builds the process-wide plate on
// itself and takes it down again.
class PlateTestWindow : public QWidget
{
    Q_OBJECT
public:
    PlateTestWindow()
    {
        setGeometry(100, 80, 800, 600);
        CreateProgressPlate(GetProgressPlate(), this);
    }
    ~PlateTestWindow() override { DestroyProgressPlate(GetProgressPlate()); }

    QList<bool> visibility;

public slots:
    void OnProgressPlateSetVisible(bool visible) { visibility << visible; }
};
