#pragma once

#include <QtGlobal>

class QDialog;
class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The mesh result screen's form "VexaShowMesh" (1031 x 642): the frame the
// render widget goes into beside the 3D-print banner, the texturing
// parameters, and the share row with its logo. The screen's command buttons
// live on the main window's form. Non-owning pointers; the Qt tree owns them.
class VexaShowMeshForm
{
public:
    QGridLayout* gridLayout = nullptr;
    QWidget* mainWidget = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QFrame* frame_main = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frameTop = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QFrame* outputFrame = nullptr;
    QGridLayout* mainLayout = nullptr;
    QFrame* frameBanner = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QToolButton* btn3DPrint = nullptr;
    QFrame* frame_TextureTune = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QSpinBox* spinBox_DataCost = nullptr;
    QSpinBox* spinBox_SmoothCost = nullptr;
    QSpinBox* spinBox_SmoothSteps = nullptr;
    QSpinBox* spinBox_OptimizationSteps = nullptr;
    QSpinBox* spinBox_iter = nullptr;
    QSpinBox* spinBox_res[6] = {};
    QDoubleSpinBox* spinBox_shift[6] = {};
    QLabel* label_DataCost = nullptr;
    QLabel* label_SmoothSteps = nullptr;
    QLabel* label_OptimizationSteps = nullptr;
    QLabel* label_SmoothCost = nullptr;
    QLabel* label_iter = nullptr;
    QLabel* label_res[6] = {};
    QLabel* label_shift[6] = {};
    QFrame* frameShare = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frameShareInner = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QToolButton* btnFacebook = nullptr;
    QToolButton* btnTwitter = nullptr;
    QToolButton* btnSketchfab = nullptr;
    QToolButton* btnEmail = nullptr;
    QToolButton* btnMore = nullptr;
    QToolButton* btnBack = nullptr;
    QLabel* labelIcon = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// Registers the form's pictures; safe to call any number of times.
void InitShowMeshFormResources();
