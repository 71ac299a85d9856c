#pragma once

#include "screens/tutorial/VexaTutorialDialog.h"

// The DSLR camera calibration's own tutorial: five pages that carry only an
// illustration, read through the page accessors.
class VexaDSLRTutorial : public VexaTutorialDialog
{
    Q_OBJECT
public:
    using VexaTutorialDialog::VexaTutorialDialog;

    void LoadDslrScanPages() override;
};
