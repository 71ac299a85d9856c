#include "Sources/Device/Canon/JpegDecompressor.h"

#include <jerror.h>

#include <new>

namespace {

[[noreturn]] void JumpBackOnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

// libjpeg reports damaged data as warnings and makes up the missing pixels.
// A frame with made-up pixels must not pass as a good one, so data that ends
// early or cannot be decoded is turned into a failure. Harmless oddities
// (extra bytes between markers, unusual JFIF versions) are tolerated.
void FailOnLostData(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace messages: nothing to do
    info->err->num_warnings++;
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
        JumpBackOnError(info);
    default:
        break;
    }
}

// Messages are not printed: callers report failures in their own words.
void KeepQuiet(j_common_ptr) {}

} // namespace

JpegDecompressor* CreateJpegDecompressor()
{
    JpegDecompressor* decompressor = new (std::nothrow) JpegDecompressor();
    if (!decompressor)
        return nullptr;
    decompressor->info.err = jpeg_std_error(&decompressor->errors.pub);
    decompressor->errors.pub.error_exit = JumpBackOnError;
    decompressor->errors.pub.emit_message = FailOnLostData;
    decompressor->errors.pub.output_message = KeepQuiet;
    if (setjmp(decompressor->errors.jump)) {
        jpeg_destroy_decompress(&decompressor->info);
        delete decompressor;
        return nullptr;
    }
    jpeg_create_decompress(&decompressor->info);
    return decompressor;
}

void DestroyJpegDecompressor(JpegDecompressor* decompressor)
{
    if (!decompressor)
        return;
    jpeg_destroy_decompress(&decompressor->info);
    delete decompressor;
}
