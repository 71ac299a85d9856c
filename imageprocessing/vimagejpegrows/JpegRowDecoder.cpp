#include "imageprocessing/vimagejpegrows/JpegRowDecoder.h"

#include "imageprocessing/vimagecodecs/JpegErrorManager.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <limits>
#include <new>

namespace vimage {
namespace libjpeg {

struct JpegRowDecoder::State
{
    jpeg_decompress_struct* decompressor = nullptr;
    ExifData* exif = nullptr;
    JpegErrorManager errors{};
    IJpegExif* exifReader = nullptr;
};

namespace {

void DestroyDecompressor(JpegRowDecoder::State& state)
{
    if (!state.decompressor)
        return;
    jpeg_destroy_decompress(state.decompressor);
    delete state.decompressor;
    state.decompressor = nullptr;
}

bool CreateDecompressor(jpeg_decompress_struct* decompressor, JpegErrorManager& errors)
{
    decompressor->err = InstallJpegErrorManager(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(decompressor);
        return false;
    }
    jpeg_create_decompress(decompressor);
    return true;
}

bool ReadHeaderFromMemory(jpeg_decompress_struct* decompressor, JpegErrorManager& errors, const BiString& bytes)
{
    if (setjmp(errors.jump)) {
        jpeg_abort_decompress(decompressor);
        return false;
    }
    errors.lastMessage[0] = '\0';
    jpeg_mem_src(decompressor, reinterpret_cast<const unsigned char*>(bytes.Data()),
                 static_cast<unsigned long>(bytes.Length() > 0 ? bytes.Length() : 0));
    return jpeg_read_header(decompressor, TRUE) == JPEG_HEADER_OK;
}

bool HasEntries(const ExifData* exif)
{
    for (int i = 0; i < EXIF_IFD_COUNT; ++i) {
        if (exif->ifd[i] && exif->ifd[i]->count > 0)
            return true;
    }
    return false;
}

// Gives `pixels` room for n bytes: a block of exactly n with a growth step
// of n / 4 + 1 when it is smaller, the old bytes copied over.
bool MakeRoom(BiString& pixels, int32_t n)
{
    if (pixels.Capacity() >= n)
        return true;
    BiString grown(n - 1); // room for n - 1 characters and a terminator: n bytes
    if (grown.Capacity() != n)
        return false;
    if (pixels.Length() > 0 && !grown.Append(pixels.Data(), pixels.Length()))
        return false;
    pixels = std::move(grown);
    return true;
}

} // namespace

JpegRowDecoder::JpegRowDecoder()
    : m_state(std::make_unique<State>())
{
}

JpegRowDecoder::~JpegRowDecoder()
{
    DestroyDecompressor(*m_state);
    if (m_state->exif)
        exif_data_unref(m_state->exif);
}

void JpegRowDecoder::SetExifReader(IJpegExif* reader)
{
    m_state->exifReader = reader;
}

bool JpegRowDecoder::ResetDecompressor()
{
    DestroyDecompressor(*m_state);
    auto* decompressor = new (std::nothrow) jpeg_decompress_struct();
    if (!decompressor)
        return false;
    if (!CreateDecompressor(decompressor, m_state->errors)) {
        delete decompressor;
        return false;
    }
    m_state->decompressor = decompressor;
    return true;
}

bool JpegRowDecoder::ReadHeader(const BiString* jpegBytes)
{
    if (!jpegBytes || !ResetDecompressor())
        return false;
    if (!ReadHeaderFromMemory(m_state->decompressor, m_state->errors, *jpegBytes)) {
        LogHub::LogCString("Data does not seem to be a normal JPEG", false);
        return false;
    }
    if (m_state->exif)
        exif_data_unref(m_state->exif);
    m_state->exif = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(jpegBytes->Data()),
                                            static_cast<unsigned int>(jpegBytes->Length()));
    if (m_state->exif && !HasEntries(m_state->exif)) {
        exif_data_unref(m_state->exif);
        m_state->exif = nullptr;
    }
    if (m_state->exifReader)
        m_state->exifReader->ReadFocalValues(m_state->exif);
    return true;
}

bool JpegRowDecoder::Load(const BiString* jpegBytes)
{
    m_ok = ReadHeader(jpegBytes);
    return m_ok;
}

bool JpegRowDecoder::Decompress(const BiString& jpegBytes, BiString& pixels)
{
    if (!m_ok)
        return false;
    m_ok = ReadHeader(&jpegBytes) && DecodeRows(jpegBytes, pixels);
    return m_ok;
}

bool JpegRowDecoder::DecodeRows(const BiString&, BiString& pixels)
{
    jpeg_decompress_struct* decompressor = m_state->decompressor;
    if (setjmp(m_state->errors.jump)) {
        jpeg_abort_decompress(decompressor);
        return false;
    }
    // The library only warns about damaged or missing entropy data and fills
    // the gap with grey; rows with invented pixels are a failure here.
    const long warningsAtStart = decompressor->err->num_warnings;
    jpeg_start_decompress(decompressor);
    const uint64_t rowBytes = uint64_t(decompressor->output_width) * uint64_t(decompressor->output_components);
    const uint64_t total = rowBytes * decompressor->output_height;
    if (total == 0 || total >= uint64_t(std::numeric_limits<int32_t>::max())
        || !MakeRoom(pixels, static_cast<int32_t>(total))) {
        jpeg_abort_decompress(decompressor);
        return false;
    }
    pixels.SetLength(static_cast<int32_t>(total));
    unsigned char* const base = reinterpret_cast<unsigned char*>(pixels.Data());
    while (decompressor->output_scanline < decompressor->output_height) {
        JSAMPROW row = base + rowBytes * decompressor->output_scanline;
        jpeg_read_scanlines(decompressor, &row, 1);
    }
    jpeg_finish_decompress(decompressor);
    return decompressor->err->num_warnings == warningsAtStart;
}

const ExifData* JpegRowDecoder::Exif() const
{
    return m_state->exif;
}

const char* JpegRowDecoder::LastError() const
{
    return m_state->errors.lastMessage;
}

} // namespace libjpeg
} // namespace vimage
