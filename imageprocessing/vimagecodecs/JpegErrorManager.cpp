#include "imageprocessing/vimagecodecs/JpegErrorManager.h"

#include <jerror.h>

namespace vimage {
namespace libjpeg {

namespace {

void KeepMessage(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->lastMessage);
}

[[noreturn]] void JumpBack(j_common_ptr cinfo)
{
    KeepMessage(cinfo);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// Any warning not known to be harmless counts as lost data, so that a
// warning added by a later library version fails rather than passes.
bool LosesNoPixels(int messageCode)
{
    switch (messageCode) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

void FailOnLostData(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    cinfo->err->num_warnings++;
    if (!LosesNoPixels(cinfo->err->msg_code))
        JumpBack(cinfo);
    KeepMessage(cinfo);
}

} // namespace

jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager& manager)
{
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = JumpBack;
    manager.pub.emit_message = FailOnLostData;
    manager.pub.output_message = KeepMessage;
    manager.lastMessage[0] = '\0';
    return &manager.pub;
}

} // namespace libjpeg
} // namespace vimage
