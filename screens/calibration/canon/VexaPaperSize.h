#pragma once

#include "GUI/ui/papersize/PaperSizeForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <cstdint>

class QSignalMapper;

// Asks which paper the calibration board is printed on. The choice is kept
// as a number (0 A4, 1 B4, 2 custom size); the custom sizes are shown but
// not read.
class VexaPaperSize : public IVexaDialogWidget
{
    Q_OBJECT
public:
    enum Paper : int32_t
    {
        A4 = 0,
        B4 = 1,
        CustomSize = 2,
    };

    VexaPaperSize();

    int32_t GetPaper() const { return m_paper; }
    const PaperSizeForm& Form() const { return m_ui; }

public slots:
    void OnClickCS();
    void OnMapped(int paper);

private:
    void ConnectSignals();

    PaperSizeForm m_ui;
    int32_t m_paper = B4;
    QSignalMapper* m_mapper = nullptr;
};
