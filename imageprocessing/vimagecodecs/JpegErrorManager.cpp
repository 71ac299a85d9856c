#include "imageprocessing/vimagecodecs/JpegErrorManager.h"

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

} // namespace

jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager& manager)
{
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = JumpBack;
    manager.pub.output_message = KeepMessage;
    manager.lastMessage[0] = '\0';
    return &manager.pub;
}

} // namespace libjpeg
} // namespace vimage
