#pragma once

#include <QList>

class QCheckBox;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpacerItem;
class QToolButton;
class QWidget;

// The export options form: a white panel of rows, each a label frame beside
// a rounded frame of exclusive tool buttons, the polycount slider, the fit
// check box and the button row. Texts are translated in the form's context
// "VexaExportOptions"; the widgets keep the object names callers address.
class VexaExportOptionsForm
{
public:
    // Builds the form into the dialog, which takes the form's object name,
    // size, title and style sheet.
    void SetupUi(QDialog* form);

    QFrame* mainWidget = nullptr;

    QFrame* frameFormatLabel = nullptr;
    QFrame* frameFormat = nullptr;
    QToolButton* btnStl = nullptr;
    QToolButton* btnWrl = nullptr;
    QToolButton* btnObj = nullptr;

    QFrame* frameMeshDetailsLabel = nullptr;
    QFrame* frameMeshDetails = nullptr;
    QToolButton* btnVeryLow = nullptr;
    QToolButton* btnLow = nullptr;
    QToolButton* btnMiddle = nullptr;
    QToolButton* btnHigh = nullptr;
    QToolButton* btnVeryHigh = nullptr;
    QToolButton* btnRetex = nullptr;

    QFrame* frameVertexBudgetLabel = nullptr;
    QLabel* vertexBudgetValue = nullptr;
    QFrame* frameVertexBudget = nullptr;
    QFrame* frRecommended = nullptr;
    QHBoxLayout* recommendedLayout = nullptr;
    QSpacerItem* recommendedSpacer = nullptr;
    QLabel* lblRecommended = nullptr;
    QSlider* sliderVertexBudget = nullptr;

    QFrame* frameTextureSizeLabel = nullptr;
    QFrame* frameTextureSize = nullptr;
    QToolButton* btn2K = nullptr;
    QToolButton* btn4K = nullptr;
    QToolButton* btn8K = nullptr;

    QFrame* frameTextureQualityLabel = nullptr;
    QFrame* frameTextureQuality = nullptr;
    QToolButton* btnNormalQuality = nullptr;
    QToolButton* btnHighQuality = nullptr;
    QToolButton* btnUltraQuality = nullptr;

    QFrame* frameTextureAligmentLabel = nullptr;
    QFrame* frameTextureAligment = nullptr;
    QToolButton* btnTextureAligmentOn = nullptr;
    QToolButton* btnTextureAligmentOff = nullptr;

    QFrame* frameTextureDenoisingLabel = nullptr;
    QFrame* frameTextureDenoising = nullptr;
    QToolButton* btnTextureDenoisingOn = nullptr;
    QToolButton* btnTextureDenoisingOff = nullptr;

    QFrame* framePedestalLabel = nullptr;
    QFrame* framePedestal = nullptr;
    QToolButton* btnPedestalOn = nullptr;
    QToolButton* btnPedestalOff = nullptr;

    QFrame* frameFitInTextureSize = nullptr;
    QCheckBox* checkFitInTextureSize = nullptr;

    QFrame* frameBtns = nullptr;
    QPushButton* btnCut = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
};
