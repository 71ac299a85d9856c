/*
 * Replaces the base class's DSLR pages with five numbered pictures without text.
 */
#include "screens/tutorial/VexaDSLRTutorial.h"

void VexaDSLRTutorial::LoadDslrScanPages()
{
    constexpr int kPages = 5;
    BeginPages(kPages);
    for (int n = 1; n <= kPages; ++n)
        AddPage(QString(), QStringLiteral(":/resources/icons/dslr_tutorial_%1.png").arg(n));
}
