/*
 * Compresses an image with libjpeg into a growing memory buffer, then copies the result to the
 * stream. The constructor creates one compressor and wires it to three destination callbacks,
 * which find their state through client_data. Encode renews the buffer, locks the image, lets
 * Compress run the library and writes the bytes only if that succeeded. Library errors return by
 * longjmp, so CreateCompressor and Compress each arm their own setjmp; a jump into a function that
 * has already returned would be undefined.
 */
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"

#include "imageprocessing/vimagecodecs/CodecStreams.h"
#include "imageprocessing/vimagecodecs/JpegErrorManager.h"
#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"

#include <jerror.h>

#include <new>

namespace vimage {
namespace libjpeg {

namespace {

// The first output buffer; it grows by a fifth whenever it is full.
constexpr size_t kInitialBufferSize = 3145728;

} // namespace

// Holds what the library keeps pointers to, at a heap address that stays put as long as the
// encoder lives. A copied encoder would still point into the first one's state and buffer.
struct JpegEncoderImp::CompressorState
{
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    jpeg_destination_mgr destination; // points into `buffer`
    std::vector<uint8_t>* buffer = nullptr;
    // Set once jpeg_create_compress has succeeded; Encode and the destructor touch cinfo only
    // then.
    bool created = false;
};

namespace {

using State = JpegEncoderImp::CompressorState;

State* StateOf(j_compress_ptr cinfo)
{
    return static_cast<State*>(cinfo->client_data);
}

void InitDestination(j_compress_ptr cinfo)
{
    State* state = StateOf(cinfo);
    state->destination.next_output_byte = state->buffer->data();
    state->destination.free_in_buffer = state->buffer->size();
}

// Called when the buffer is completely full, so its whole size counts as used. The first growth
// takes 3145728 bytes to 3774873; a buffer under 5 bytes would grow by 4096 instead of by nothing.
boolean GrowDestination(j_compress_ptr cinfo)
{
    State* state = StateOf(cinfo);
    std::vector<uint8_t>& buffer = *state->buffer;
    const size_t used = buffer.size();
    const size_t more = used / 5 > 0 ? used / 5 : 4096;
    bool grown = true;
    try {
        buffer.resize(used + more);
    } catch (const std::exception&) {
        // No exception may cross the library's C frames; the jump back to
        // the caller happens outside the handler.
        grown = false;
    }
    if (!grown) {
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    // The resize may have moved the storage, so the write pointer is taken afresh from the buffer.
    state->destination.next_output_byte = buffer.data() + used;
    state->destination.free_in_buffer = more;
    // TRUE lets the library go on; FALSE would ask it to suspend output.
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    State* state = StateOf(cinfo);
    // Cuts off the unused tail, after which the buffer's size is the exact length of the JPEG.
    state->buffer->resize(state->buffer->size() - state->destination.free_in_buffer);
}

// The EXT colour spaces let libjpeg-turbo read BGR and BGRA rows as they lie in memory; the alpha
// byte is ignored.
J_COLOR_SPACE ColourSpaceOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray: return JCS_GRAYSCALE;
    case PixelFormat::BGR: return JCS_EXT_BGR;
    case PixelFormat::BGRA: return JCS_EXT_BGRA;
    default: return JCS_UNKNOWN;
    }
}

// Creates the compressor; false when the library fails (out of memory).
bool CreateCompressor(State& state)
{
    // The error manager goes in first, because creating the compressor can already raise an error.
    state.cinfo.err = InstallJpegErrorManager(state.errors);
    if (setjmp(state.errors.jump))
        return false;
    jpeg_create_compress(&state.cinfo);
    return true;
}

} // namespace

JpegEncoderImp::JpegEncoderImp(const JpegParams& params)
    : m_params(params)
    , m_state(new (std::nothrow) CompressorState())
{
    if (!m_state)
        return;
    m_state->buffer = &m_buffer;
    m_state->created = CreateCompressor(*m_state);
    if (!m_state->created)
        return;
    m_state->cinfo.client_data = m_state.get();
    m_state->destination.init_destination = InitDestination;
    m_state->destination.empty_output_buffer = GrowDestination;
    m_state->destination.term_destination = TermDestination;
    // Set only after creation, which clears the structure and would wipe an earlier destination.
    m_state->cinfo.dest = &m_state->destination;
}

JpegEncoderImp::~JpegEncoderImp()
{
    if (m_state && m_state->created)
        jpeg_destroy_compress(&m_state->cinfo);
}

bool JpegEncoderImp::WriteTo(std::shared_ptr<vstreams::IStream> stream)
{
    vstreams::BinaryWriter writer(std::move(stream));
    writer.WriteUInt32(static_cast<uint32_t>(m_params.quality))
        .WriteBool(m_params.optimize)
        .WriteBool(m_params.progressive);
    return !writer.Failed();
}

bool JpegEncoderImp::ReadFrom(std::shared_ptr<vstreams::IStream> stream)
{
    int32_t quality = 0;
    bool optimize = false;
    bool progressive = false;
    vstreams::BinaryReader reader(std::move(stream));
    reader.ReadUInt32(quality).ReadBool(optimize).ReadBool(progressive);
    if (reader.Failed())
        return false;
    // Takes effect with the next Encode, since Compress applies the parameters afresh for each
    // image.
    m_params.quality = quality;
    m_params.optimize = optimize;
    m_params.progressive = progressive;
    return true;
}

const char* JpegEncoderImp::LastError() const
{
    return m_state ? m_state->errors.lastMessage : "";
}

bool JpegEncoderImp::Compress(const IImage& image, const uint8_t* pixels)
{
    jpeg_compress_struct& cinfo = m_state->cinfo;
    if (setjmp(m_state->errors.jump)) {
        // Back to the idle state, so the next image encodes.
        jpeg_abort_compress(&cinfo);
        return false;
    }
    m_state->errors.lastMessage[0] = '\0';
    cinfo.image_width = static_cast<JDIMENSION>(image.Width());
    cinfo.image_height = static_cast<JDIMENSION>(image.Height());
    cinfo.input_components = image.BytesPerPixel();
    cinfo.in_color_space = ColourSpaceOf(image.Format());

    // Needs the input colour space set above and resets the other settings, so each override has
    // to follow it. For colour images it would otherwise leave component 0 at 2x2 sampling, which
    // halves the chroma resolution.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, m_params.quality, TRUE);
    if (m_params.progressive)
        jpeg_simple_progression(&cinfo);
    if (m_params.dctMethod == 0)
        cinfo.dct_method = JDCT_ISLOW;
    else if (m_params.dctMethod == 1)
        cinfo.dct_method = JDCT_IFAST;
    cinfo.comp_info[0].v_samp_factor = m_params.vSampling;
    cinfo.comp_info[0].h_samp_factor = m_params.hSampling;
    cinfo.smoothing_factor = m_params.smoothing ? m_params.smoothingFactor : 0;
    cinfo.optimize_coding = m_params.optimize ? TRUE : FALSE;

    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = static_cast<size_t>(image.RowBytes());
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are stepped by RowBytes, so padding at their end is skipped. The cast only
        // satisfies the library's non-const row type; the compressor does not write to its input.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + rowBytes * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

size_t JpegEncoderImp::Encode(const IImage& image, std::shared_ptr<vstreams::IStream> stream)
{
    if (!stream || !m_state || !m_state->created)
        return 0;
    try {
        // The previous encode left the buffer cut to its own result, or grown; each image starts
        // again at the initial size. This precedes the lock, so a failed allocation returns with
        // nothing to undo.
        std::vector<uint8_t>(kInitialBufferSize).swap(m_buffer);
    } catch (const std::exception&) {
        return 0;
    }
    const int64_t start = stream->Position();
    // The image stays locked from the first row read until the bytes are out.
    const uint8_t* pixels = image.LockData();
    size_t written = 0;
    if (Compress(image, pixels)) {
        if (WriteExactly(*stream, m_buffer.data(), static_cast<int64_t>(m_buffer.size())))
            written = m_buffer.size();
        else
            stream->Seek(start);
    }
    // Reached after a library error too, because Compress turns the jump into a plain false and no
    // path between lock and unlock returns early.
    image.UnlockData();
    return written;
}

std::shared_ptr<IImageEncoder> CreateJpegEncoder(int quality, bool optimize, bool progressive)
{
    JpegParams params;
    params.quality = quality;
    params.optimize = optimize;
    params.progressive = progressive;
    return std::make_shared<JpegEncoderImp>(params);
}

} // namespace libjpeg
} // namespace vimage
