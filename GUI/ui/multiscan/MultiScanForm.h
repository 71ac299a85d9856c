#pragma once

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The multi-device capture screen's form "MultiScan" (1035 x 762).
// Non-owning pointers; the Qt tree owns them.
class MultiScanForm
{
public:
    QGridLayout* gridLayout = nullptr;
    QWidget* fusionWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* frame_main = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frame_2 = nullptr;
    QVBoxLayout* verticalLayout_9 = nullptr;
    QLabel* scanHint = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QGridLayout* mainLayout = nullptr;
    QFrame* frameIcon = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* labelIcon = nullptr;

    void setupUi(QDialog* dialog);
    // Texts in the translation context "MultiScan".
    void retranslateUi(QDialog* dialog);
};
