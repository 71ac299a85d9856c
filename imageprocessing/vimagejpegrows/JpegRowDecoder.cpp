/*
 * Turns JPEG bytes in memory into pixel rows in two steps. The header step makes a fresh
 * decompressor, checks the declared size and renews the EXIF data; the row step then starts that
 * same decompressor and reads line by line into the caller's buffer. Both work on one State, which
 * the member functions pass to the helpers. A libjpeg error jumps back into the helper that made
 * the call, which returns false, and its caller then discards the decompressor. After a successful
 * decode it is kept, so the size getters still answer.
 */
#include "imageprocessing/vimagejpegrows/JpegRowDecoder.h"

#include "imageprocessing/vimagecodecs/ImageLimits.h"
#include "imageprocessing/vimagecodecs/JpegErrorManager.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <cstdint>
#include <limits>
#include <new>
#include <utility>

namespace vimage {
namespace libjpeg {

// The decompressor and the EXIF record are owned through raw pointers and must be released by
// hand; exifReader is borrowed. The error manager has to outlive the decompressor that reports
// through it.
struct JpegRowDecoder::State
{
    jpeg_decompress_struct* decompressor = nullptr;
    ExifData* exif = nullptr;
    JpegErrorManager errors{};
    IJpegExif* exifReader = nullptr;
};

namespace {

using State = JpegRowDecoder::State;

// Clearing the pointer makes a repeated call harmless and lets the getters see that no
// decompressor is left.
void DestroyDecompressor(State& state)
{
    if (!state.decompressor)
        return;
    jpeg_destroy_decompress(state.decompressor);
    delete state.decompressor;
    state.decompressor = nullptr;
}

// The steps below call libjpeg, whose failures jump back to their setjmp,
// so they hold no objects with destructors.

bool CreateDecompressor(jpeg_decompress_struct* decompressor, JpegErrorManager& errors)
{
    // Installed before creation, because jpeg_create_decompress itself reports failure through
    // err.
    decompressor->err = InstallJpegErrorManager(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(decompressor);
        return false;
    }
    jpeg_create_decompress(decompressor);
    return true;
}

bool ReadHeaderFromMemory(jpeg_decompress_struct* decompressor, JpegErrorManager& errors,
                          const unsigned char* bytes, int32_t length)
{
    // Every step sets its own jump point: a jump into a function that has already returned is
    // undefined behaviour.
    if (setjmp(errors.jump))
        return false;
    // Cleared so that LastError does not repeat a message from an earlier JPEG.
    errors.lastMessage[0] = '\0';
    // A negative length counts as 0, which libjpeg rejects as empty input by way of the jump.
    jpeg_mem_src(decompressor, bytes, static_cast<unsigned long>(length > 0 ? length : 0));
    if (jpeg_read_header(decompressor, TRUE) != JPEG_HEADER_OK)
        return false;
    // Fills in the output size now, so it can be queried before decompression starts.
    jpeg_calc_output_dimensions(decompressor);
    // Starting a progressive image allocates all its coefficients: a few
    // bytes declaring gigapixels are refused here.
    return IsPlausibleImageSize(decompressor->image_width, decompressor->image_height,
                                        static_cast<size_t>(length > 0 ? length : 0), kJpegPixelsPerByte);
}

// size: output height x width x components, below 2 GB.
bool StartRows(jpeg_decompress_struct* decompressor, JpegErrorManager& errors, int32_t& size)
{
    if (setjmp(errors.jump))
        return false;
    if (!jpeg_start_decompress(decompressor))
        return false;
    // Computed in 64 bits: 40000 x 40000 x 3 is 4,800,000,000, which would wrap in 32 bits and
    // pass the limit below as a smaller number.
    const uint64_t total = uint64_t(decompressor->output_width) * uint64_t(decompressor->output_components)
                         * decompressor->output_height;
    if (total == 0 || total >= uint64_t(std::numeric_limits<int32_t>::max()))
        return false;
    size = static_cast<int32_t>(total);
    return true;
}

bool ReadRowsAndFinish(jpeg_decompress_struct* decompressor, JpegErrorManager& errors, unsigned char* pixels)
{
    if (setjmp(errors.jump))
        return false;
    const std::size_t rowBytes = std::size_t(decompressor->output_width) * std::size_t(decompressor->output_components);
    while (decompressor->output_scanline < decompressor->output_height) {
        // libjpeg advances output_scanline after each line, which moves the target and ends the
        // loop. With 100 pixels of 3 bytes, row 2 starts at byte 600.
        JSAMPROW row = pixels + rowBytes * decompressor->output_scanline;
        if (jpeg_read_scanlines(decompressor, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(decompressor);
    return true;
}

// Looks for at least one directory with an entry; a record without any is treated by the caller as
// no EXIF data.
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
    // Any other capacity is taken as a failed allocation; `pixels` still has its old block and
    // contents then.
    if (grown.Capacity() != n)
        return false;
    if (pixels.Length() > 0 && !grown.Append(pixels.Data(), pixels.Length()))
        return false;
    pixels = std::move(grown);
    return true;
}

// The same for a plain byte buffer, which needs no terminator and so is built with n itself.
bool MakeRoom(BiBuffer<unsigned char>& pixels, int32_t n)
{
    if (pixels.Capacity() >= n)
        return true;
    BiBuffer<unsigned char> grown(n);
    if (grown.Capacity() != n)
        return false;
    if (pixels.Length() > 0 && !grown.Append(pixels.Data(), pixels.Length()))
        return false;
    pixels = std::move(grown);
    return true;
}

bool RecreateDecompressor(State& state)
{
    DestroyDecompressor(state);
    // The parentheses zero the structure, so cleanup after a failed creation meets null pointers
    // and not random ones.
    auto* decompressor = new (std::nothrow) jpeg_decompress_struct();
    if (!decompressor)
        return false;
    if (!CreateDecompressor(decompressor, state.errors)) {
        // CreateDecompressor has already released what libjpeg held; only the structure itself
        // remains.
        delete decompressor;
        return false;
    }
    state.decompressor = decompressor;
    return true;
}

bool ReadHeaderFrom(State& state, const unsigned char* bytes, int32_t length)
{
    if (!RecreateDecompressor(state))
        return false;
    if (!ReadHeaderFromMemory(state.decompressor, state.errors, bytes, length)) {
        LogHub::LogCString("Data does not seem to be a normal JPEG", false);
        DestroyDecompressor(state);
        return false;
    }
    // Reached only after a valid header, so a rejected JPEG leaves the earlier EXIF data in place.
    if (state.exif)
        exif_data_unref(state.exif);
    state.exif = exif_data_new_from_data(bytes, static_cast<unsigned int>(length));
    // libexif answers an empty record when the file has no EXIF block.
    if (state.exif && !HasEntries(state.exif)) {
        exif_data_unref(state.exif);
        state.exif = nullptr;
    }
    if (state.exifReader)
        state.exifReader->ReadFocalValues(state.exif);
    return true;
}

template <typename Buffer>
bool DecodeRowsInto(State& state, Buffer& pixels)
{
    int32_t size = 0;
    // The order matters: the size is known only once decompression has started, and the buffer
    // must have that room before any row is written.
    bool ok = state.decompressor && StartRows(state.decompressor, state.errors, size) && MakeRoom(pixels, size);
    if (ok) {
        // The rows are written straight through Data(), so the length has to be set separately.
        pixels.SetLength(size);
        ok = ReadRowsAndFinish(state.decompressor, state.errors, reinterpret_cast<unsigned char*>(pixels.Data()));
    }
    if (!ok) {
        // A failed decompressor is left mid-image: drop it, and the partial rows.
        DestroyDecompressor(state);
        pixels.SetLength(0);
    }
    return ok;
}

} // namespace

JpegRowDecoder::JpegRowDecoder()
    : m_state(std::make_unique<State>())
{
}

JpegRowDecoder::~JpegRowDecoder()
{
    // Deleting State would not release what its raw pointers own, so both are released here first.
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
    // The new decompressor has no bytes attached: DecodeRows fails until ReadHeader has succeeded.
    return RecreateDecompressor(*m_state);
}

void JpegRowDecoder::ReleaseDecompressor()
{
    DestroyDecompressor(*m_state);
}

bool JpegRowDecoder::ReadHeader(const BiString* jpegBytes)
{
    return jpegBytes
        && ReadHeaderFrom(*m_state, reinterpret_cast<const unsigned char*>(jpegBytes->Data()), jpegBytes->Length());
}

bool JpegRowDecoder::ReadHeader(const BiBuffer<unsigned char>& jpegBytes)
{
    return ReadHeaderFrom(*m_state, jpegBytes.Data(), jpegBytes.Length());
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
    // The header is read again even right after Load, so the rows come from these bytes on a fresh
    // decompressor. If the header fails, DecodeRows is not called and `pixels` keeps its old
    // contents.
    m_ok = ReadHeader(&jpegBytes) && DecodeRows(pixels);
    return m_ok;
}

bool JpegRowDecoder::DecodeRows(BiString& pixels)
{
    return DecodeRowsInto(*m_state, pixels);
}

bool JpegRowDecoder::DecodeRows(BiBuffer<unsigned char>& pixels)
{
    return DecodeRowsInto(*m_state, pixels);
}

const ExifData* JpegRowDecoder::Exif() const
{
    // The next valid header read gives this record up, so callers must not keep the pointer beyond
    // it.
    return m_state->exif;
}

int JpegRowDecoder::OutputWidth() const
{
    return m_state->decompressor ? static_cast<int>(m_state->decompressor->output_width) : 0;
}

int JpegRowDecoder::OutputHeight() const
{
    return m_state->decompressor ? static_cast<int>(m_state->decompressor->output_height) : 0;
}

int JpegRowDecoder::OutputComponents() const
{
    return m_state->decompressor ? m_state->decompressor->output_components : 0;
}

const jpeg_decompress_struct* JpegRowDecoder::Decompressor() const
{
    return m_state->decompressor;
}

const char* JpegRowDecoder::LastError() const
{
    // Points into the shared error state, whose text the next header read overwrites; copy it to
    // keep it.
    return m_state->errors.lastMessage;
}

} // namespace libjpeg
} // namespace vimage
