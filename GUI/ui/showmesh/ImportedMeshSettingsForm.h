#pragma once

class QFrame;
class QHBoxLayout;
class QPushButton;

// The form "VexaImportedMeshSettings" (804 x 65): a white strip with the
// flip and set-vertical buttons between two spacers. Non-owning pointers.
class ImportedMeshSettingsForm
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnFlipX = nullptr;
    QPushButton* btnFlipY = nullptr;
    QPushButton* btnFlipZ = nullptr;
    QPushButton* btnVerticalX = nullptr;
    QPushButton* btnVerticalZ = nullptr;

    void setupUi(QFrame* frame);
    void retranslateUi(QFrame* frame);
};
