/*
 * Opens a container over a stream and a decoder for its first video stream. MediaInput::Open wraps
 * the stream in a StreamIO, lets libavformat probe it through that, then passes the codec
 * parameters to VideoDecoder::Open. Each step that fails undoes the earlier ones, so an object is
 * either fully open or empty. In hardware mode the chosen pixel format travels through a shared
 * atomic to the callback that the decoder calls.
 */
#include "video/ffmpeg/MediaInput.h"

#include "Sources/Utils/vstreams/IStream.h"

extern "C" {
#include <libavutil/hwcontext.h>
}

#include <atomic>
#include <string>

namespace vvideo {

namespace {

constexpr AVHWDeviceType kHardwareDeviceType = AV_HWDEVICE_TYPE_D3D11VA;
// Written by every hardware open with the format of the configuration it
// chose (the same each time, as the device type is fixed); read by
// get_format on the decoder's threads.
std::atomic<int> g_hardwarePixelFormat{AV_PIX_FMT_D3D11};

// The offered list ends with AV_PIX_FMT_NONE. Answering NONE when the wanted format is absent
// makes decoding fail instead of passing to a software format.
AVPixelFormat PickHardwareFormat(AVCodecContext*, const AVPixelFormat* offered)
{
    const int wanted = g_hardwarePixelFormat.load();
    for (const AVPixelFormat* format = offered; *format != AV_PIX_FMT_NONE; ++format)
        if (*format == wanted)
            return *format;
    return AV_PIX_FMT_NONE;
}

} // namespace

VideoDecoder::~VideoDecoder()
{
    Release();
}

void VideoDecoder::Release()
{
    // Both calls accept null and clear the pointer, so Release can run after a partial open and
    // again in the destructor.
    avcodec_free_context(&m_context);
    av_buffer_unref(&m_hardwareDevice);
}

AVDictionary* VideoDecoder::ThreadOptions(int threads)
{
    if (threads < 0)
        return nullptr;
    AVDictionary* options = nullptr;
    // A count of 0 gives "auto" and 4 gives "4". av_dict_set copies the text, so the temporary
    // string may go away; the caller frees the dictionary.
    av_dict_set(&options, "threads", threads == 0 ? "auto" : std::to_string(threads).c_str(), 0);
    return options;
}

bool VideoDecoder::Open(const AVCodecParameters* parameters, int threads, bool hardware)
{
    Release();
    if (!parameters)
        return false;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        return false;
    if (hardware) {
        bool found = false;
        // The list of configurations ends with a null. The format must be stored before
        // avcodec_open2, since get_format reads it once decoding is under way.
        for (int i = 0;; ++i) {
            const AVCodecHWConfig* config = avcodec_get_hw_config(decoder, i);
            if (!config)
                break;
            if ((config->methods & AV_CODEC_HW_CONFIG_METHOD_HW_DEVICE_CTX) && config->device_type == kHardwareDeviceType) {
                g_hardwarePixelFormat = config->pix_fmt;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    m_context = avcodec_alloc_context3(decoder);
    if (!m_context || avcodec_parameters_to_context(m_context, parameters) < 0) {
        Release();
        return false;
    }
    AVDictionary* options = nullptr;
    if (hardware) {
        m_context->get_format = &PickHardwareFormat;
        if (av_hwdevice_ctx_create(&m_hardwareDevice, kHardwareDeviceType, nullptr, nullptr, 0) < 0) {
            Release();
            return false;
        }
        // The codec context owns and later frees the reference it is given, so it gets a second
        // one beside m_hardwareDevice.
        m_context->hw_device_ctx = av_buffer_ref(m_hardwareDevice);
        if (!m_context->hw_device_ctx) {
            Release();
            return false;
        }
    } else {
        options = ThreadOptions(threads);
    }
    const bool opened = avcodec_open2(m_context, decoder, options ? &options : nullptr) >= 0;
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (!opened)
        Release();
    return opened;
}

MediaInput::~MediaInput()
{
    Close();
}

void MediaInput::Close()
{
    // The decoder and the container go before the I/O, because closing a container may still touch
    // the context that StreamIO owns.
    m_decoder.reset();
    if (m_format)
        avformat_close_input(&m_format);
    m_io.reset();
    m_streamIndex = -1;
}

bool MediaInput::Open(std::shared_ptr<vstreams::IStream> stream, int decoderThreads, bool hardware)
{
    Close();
    if (!stream || !stream->IsOpen() || stream->Size() <= 0 || stream->Position() != 0)
        return false;
    m_io = StreamIO::Create(stream, true);
    m_format = m_io ? avformat_alloc_context() : nullptr;
    if (!m_format) {
        Close();
        return false;
    }
    // The I/O context must be in place before avformat_open_input, which gets no file name here.
    // The flag keeps FFmpeg from closing a context that belongs to m_io.
    m_format->pb = m_io->Context();
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context and clears the pointer.
    if (avformat_open_input(&m_format, nullptr, nullptr, nullptr) < 0
        || avformat_find_stream_info(m_format, nullptr) < 0 || m_format->nb_streams == 0) {
        Close();
        return false;
    }
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVStream* candidate = m_format->streams[i];
        if (!candidate->codecpar || candidate->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        // Only the first video stream is tried.
        m_decoder = std::make_unique<VideoDecoder>();
        if (!m_decoder->Open(candidate->codecpar, decoderThreads, hardware)) {
            Close();
            return false;
        }
        m_streamIndex = int(i);
        return true;
    }
    Close();
    return false;
}

} // namespace vvideo
