#include "imageprocessing/VexaImgProc/engine/LegacyBinder.h"

namespace VexaImgProc {

LegacyBinder::LegacyBinder(QObject* parent)
    : QObject(parent)
{
}

void LegacyBinder::UpdatePreview()
{
    ++m_previewUpdates;
    emit SignalImageChanged();
}

} // namespace VexaImgProc
