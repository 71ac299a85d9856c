#include "tests/Sources/Utils/Threads/RaceDetectorRoads.h"

#include "tests/support/SeenParallelLoops.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <opencv2/core.hpp>
#include <opencv2/core/parallel/parallel_backend.hpp>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/packet.h>
#include <libavutil/adler32.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

#include <glib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Outside libraries on the studio's roads: the code of ours they call back
// and what they do with our bytes. A suppression of the pass names only a
// library's own internals, so a race of ours through the library is still
// reported.
namespace {

using namespace racedetector;

// Where the reads of the roads go, so that none is left out.
std::atomic<int> g_seenThroughLibraries{0};

// ---------------------------------------------------------------- outside libraries' callbacks

// Our code that libavcodec calls back, such as a decoder's get_format, is
// seen whole on libavcodec's own threads. A few frames of MPEG-2,
// made here, are decoded on libavcodec's frame threads; the decoder asks the
// callback for its pixel format, and the callback reads the cargo. Racy, a
// thread that nothing orders writes it while the callback reads.
std::vector<AVPacket*> EncodedFrames()
{
    std::vector<AVPacket*> packets;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* context = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = av_frame_alloc();
    if (!context || !frame)
        return packets;
    context->width = 64;
    context->height = 64;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = {1, 25};
    context->gop_size = 1;
    context->max_b_frames = 0;
    frame->format = context->pix_fmt;
    frame->width = context->width;
    frame->height = context->height;
    if (avcodec_open2(context, encoder, nullptr) >= 0 && av_frame_get_buffer(frame, 0) >= 0) {
        auto drain = [&] {
            AVPacket* packet = av_packet_alloc();
            while (packet && avcodec_receive_packet(context, packet) >= 0) {
                packets.push_back(packet);
                packet = av_packet_alloc();
            }
            av_packet_free(&packet);
        };
        for (int i = 0; i < 6; ++i) {
            av_frame_make_writable(frame);
            for (int plane = 0; plane < 3; ++plane)
                for (int y = 0; y < (plane ? 32 : 64); ++y)
                    for (int x = 0; x < (plane ? 32 : 64); ++x)
                        frame->data[plane][y * frame->linesize[plane] + x] = static_cast<uint8_t>(x * 3 + y + i * 7);
            frame->pts = i;
            avcodec_send_frame(context, frame);
            drain();
        }
        avcodec_send_frame(context, nullptr);
        drain();
    }
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return packets;
}

AVPixelFormat FormatReadingTheCargo(AVCodecContext* context, const AVPixelFormat* offered)
{
    auto* meeting = static_cast<Meeting*>(context->opaque);
    meeting->BeforeRead();
    g_seenThroughLibraries.fetch_add(meeting->cargo.value, std::memory_order_relaxed);
    return avcodec_default_get_format(context, offered);
}

void DecodersFormatCallbackReadsTheCargo(bool racy)
{
    std::vector<AVPacket*> packets = EncodedFrames();
    auto meeting = std::make_unique<Meeting>(racy);
    meeting->cargo.value = 13;
    std::thread rogue;
    if (racy)
        rogue = std::thread([&] { meeting->WriteWhileRead(14); });
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    AVFrame* frame = av_frame_alloc();
    context->thread_count = 4;
    context->thread_type = FF_THREAD_FRAME;
    context->opaque = meeting.get();
    context->get_format = &FormatReadingTheCargo;
    int decoded = 0;
    if (avcodec_open2(context, decoder, nullptr) >= 0) {
        for (AVPacket* packet : packets) {
            avcodec_send_packet(context, packet);
            while (avcodec_receive_frame(context, frame) >= 0)
                ++decoded;
        }
        avcodec_send_packet(context, nullptr);
        while (avcodec_receive_frame(context, frame) >= 0)
            ++decoded;
    }
    av_frame_free(&frame);
    avcodec_free_context(&context);
    for (AVPacket*& packet : packets)
        av_packet_free(&packet);
    if (rogue.joinable())
        rogue.join();
    // A road that decoded nothing proves nothing: it fails either way.
    if (decoded == 0)
        std::exit(3);
}

TEST_F(RaceDetector, ARaceInADecodersFormatCallbackIsReported)
{
    ExpectReportedAt(DecodersFormatCallbackReadsTheCargo, "FormatReadingTheCargo");
}

TEST_F(RaceDetector, ADecodersFormatCallbackReadingWhatWasWrittenBeforeRunsClean)
{
    ExpectClean(DecodersFormatCallbackReadsTheCargo);
}

// A body of OpenCV's parallel loop that oneTBB (not built with the
// detector) runs on its workers is our code and must be seen. A caller
// thread runs the loop; the one stripe a TBB worker takes first reads the
// cargo, and racy, the main thread writes it meanwhile. The report must
// name the body: TBB hands the loop's end back to the caller through
// atomics the detector does not see, so what a worker's stripe touched is
// reported again at the caller after the loop (this road has no clean twin
// for that reason, and the pass's suites run OpenCV's loops on threads the
// detector sees instead, below).
bool OnASeenLoopThread()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return std::strcmp(name, velmoratest::kSeenLoopThreadName) == 0;
}

void ParallelBodyReadsTheCargo(bool racy)
{
    // The pass's test mains run OpenCV's loops on threads of their own (see
    // below); this road is about OpenCV's own back end, which the program
    // runs on.
    cv::parallel::setParallelForBackend(std::shared_ptr<cv::parallel::ParallelForAPI>());
    auto meeting = std::make_unique<Meeting>(racy);
    meeting->cargo.value = 30;
    std::atomic<bool> taken{false};
    std::atomic<bool> onAWorker{false};
    std::thread caller([&] {
        const std::thread::id callerId = std::this_thread::get_id();
        cv::parallel_for_(cv::Range(0, 64), [&](const cv::Range& stripes) {
            for (int i = stripes.start; i < stripes.end; ++i) {
                if (std::this_thread::get_id() != callerId && !OnASeenLoopThread() && !taken.exchange(true)) {
                    onAWorker.store(true, std::memory_order_relaxed);
                    meeting->BeforeRead();
                    g_seenThroughLibraries.fetch_add(meeting->cargo.value, std::memory_order_relaxed);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        }, 64);
    });
    if (racy)
        meeting->WriteWhileRead(31);
    caller.join();
    // A loop that no worker took part in proves nothing: it fails either way.
    if (!onAWorker.load())
        std::exit(3);
}

TEST_F(RaceDetector, ARaceInAParallelLoopsBodyOnATbbWorkerIsReported)
{
    ExpectReportedAt(ParallelBodyReadsTheCargo, "ParallelBodyReadsTheCargo");
}

// The pass's test mains run OpenCV's loops on a pool of plain threads whose
// locks the detector sees (tests/support/SeenParallelLoops.h), so a suite
// whose loops run bodies of ours can join it: a race of a body with another
// thread is reported, and what the bodies wrote reaches the caller after
// the loop clean. Racy, the main thread writes the cargo while the first
// stripe a worker takes reads it; clean, every stripe writes its own slot
// of what the caller then sums.
void ParallelBodyOnASeenWorkerReadsTheCargo(bool racy)
{
    auto meeting = std::make_unique<Meeting>(racy);
    meeting->cargo.value = 40;
    std::vector<int> stripes(64, 0);
    std::atomic<bool> taken{false};
    std::atomic<bool> onAWorker{false};
    std::thread caller([&] {
        cv::parallel_for_(cv::Range(0, 64), [&](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i) {
                if (OnASeenLoopThread() && !taken.exchange(true)) {
                    onAWorker.store(true, std::memory_order_relaxed);
                    meeting->BeforeRead();
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                stripes[i] = meeting->cargo.value + i;
            }
        }, 64);
        int sum = 0;
        for (int value : stripes)
            sum += value;
        g_seenThroughLibraries.fetch_add(sum, std::memory_order_relaxed);
    });
    if (racy)
        meeting->WriteWhileRead(41);
    caller.join();
    if (!onAWorker.load())
        std::exit(3);
}

TEST_F(RaceDetector, ARaceInAParallelLoopsBodyOnASeenWorkerIsReported)
{
    ExpectReportedAt(ParallelBodyOnASeenWorkerReadsTheCargo, "ParallelBodyOnASeenWorkerReadsTheCargo");
}

TEST_F(RaceDetector, AParallelLoopsBodiesOnSeenWorkersHandTheirStripesBackClean)
{
    ExpectClean(ParallelBodyOnASeenWorkerReadsTheCargo);
}

// Mesa's software driver calls the debug callback of a context with
// synchronous debug output inside its own frames, on the thread that made
// the GL call: the renderer's logger (render/core/Logger.cpp) takes that
// road through Qt to Logger::MessageLogged. The driver is not built with
// the detector, and no suppression names it, so a racy read in such a
// callback must be reported. A context of the driver with no surface at
// all (Mesa's surfaceless platform) needs no X server; the road checks that
// the driver is the one the program loads on a display.
struct SurfacelessGl
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    PFNGLDEBUGMESSAGEINSERTPROC insert = nullptr;
};

void GLAPIENTRY DebugMessageReadingTheCargo(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*, const void* data)
{
    auto* meeting = static_cast<Meeting*>(const_cast<void*>(data));
    meeting->BeforeRead();
    g_seenThroughLibraries.fetch_add(meeting->cargo.value, std::memory_order_relaxed);
}

bool SoftwareGlDriverIsLoaded()
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    char line[1024];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps))
        found = std::strstr(line, "/swrast_dri.so") != nullptr;
    std::fclose(maps);
    return found;
}

// A context of the driver, made current on this thread, until
// CloseSurfacelessContext.
bool OpenSurfacelessContext(SurfacelessGl& road, bool debug)
{
    auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!platformDisplay)
        return false;
    road.display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (road.display == EGL_NO_DISPLAY || !eglInitialize(road.display, &major, &minor) ||
        !eglBindAPI(EGL_OPENGL_API))
        return false;
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_DEBUG, debug ? EGL_TRUE : EGL_FALSE, EGL_NONE};
    road.context = eglCreateContext(road.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    return road.context != EGL_NO_CONTEXT &&
           eglMakeCurrent(road.display, EGL_NO_SURFACE, EGL_NO_SURFACE, road.context) && SoftwareGlDriverIsLoaded();
}

void CloseSurfacelessContext(SurfacelessGl& road)
{
    eglMakeCurrent(road.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(road.display, road.context);
    eglTerminate(road.display);
}

bool OpenGlDebugRoad(SurfacelessGl& road, Meeting* meeting)
{
    if (!OpenSurfacelessContext(road, true))
        return false;
    auto enable = reinterpret_cast<void(GLAPIENTRY*)(GLenum)>(eglGetProcAddress("glEnable"));
    auto callback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKPROC>(eglGetProcAddress("glDebugMessageCallback"));
    road.insert = reinterpret_cast<PFNGLDEBUGMESSAGEINSERTPROC>(eglGetProcAddress("glDebugMessageInsert"));
    if (!enable || !callback || !road.insert)
        return false;
    enable(GL_DEBUG_OUTPUT);
    enable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    callback(&DebugMessageReadingTheCargo, meeting);
    return true;
}

void GlDebugCallbackReadsTheCargo(bool racy)
{
    auto meeting = std::make_unique<Meeting>(racy);
    meeting->cargo.value = 50;
    SurfacelessGl road;
    // A road that never reached the driver's callback proves nothing: it
    // fails either way.
    if (!OpenGlDebugRoad(road, meeting.get()))
        std::exit(3);
    std::thread rogue;
    if (racy)
        rogue = std::thread([&] { meeting->WriteWhileRead(51); });
    const int before = g_seenThroughLibraries.load();
    road.insert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 1, GL_DEBUG_SEVERITY_NOTIFICATION, -1,
                "a frame was drawn");
    if (rogue.joinable())
        rogue.join();
    const bool called = g_seenThroughLibraries.load() != before;
    CloseSurfacelessContext(road);
    if (!called)
        std::exit(3);
}

TEST_F(RaceDetector, ARaceInAGlDebugCallbackCalledFromTheSoftwareDriverIsReported)
{
    ExpectReportedAt(GlDebugCallbackReadsTheCargo, "DebugMessageReadingTheCargo");
}

TEST_F(RaceDetector, AGlDebugCallbackCalledFromTheSoftwareDriverRunsClean)
{
    ExpectClean(GlDebugCallbackReadsTheCargo);
}

// ---------------------------------------------------------------- what outside libraries do with our bytes

// Bytes of ours that an outside library reads or copies. Racy, a thread of
// ours writes a byte of them while the library reads them; clean, a thread
// of ours wrote them and was joined before.
struct ReadBytes
{
    explicit ReadBytes(bool racy) : meeting(racy), source(kSize, 1) {}
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 16;
    static constexpr int kSize = kWidth * kHeight;
    static constexpr int kWritten = kSize / 2 + 3;

    // Starts the writer of the source's byte: racy, it writes as the
    // library reads; clean, it is done before this returns.
    std::thread StartWriter()
    {
        std::thread writer([this] {
            if (meeting.racy)
                meeting.WhileRead([this] { source[kWritten] = 9; });
            else
                source[kWritten] = 9;
        });
        if (!meeting.racy)
            writer.join();
        return writer;
    }
    // What the library made of the bytes, once the writer is done.
    static void Seen(std::thread& writer, int made)
    {
        if (writer.joinable())
            writer.join();
        g_seenThroughLibraries.fetch_add(made, std::memory_order_relaxed);
    }

    Meeting meeting;
    std::vector<uint8_t> source;
};

// FFmpeg copies a picture of ours plane by plane (the converter's and the
// exporter's frames). The pass loads FFmpeg built with the detector, and no
// suppression names what it does with our bytes, so a write of ours during
// the copy is reported at the copy.
void PictureCopiedByFfmpeg(bool racy)
{
    auto bytes = std::make_unique<ReadBytes>(racy);
    std::vector<uint8_t> copy(ReadBytes::kSize, 0);
    std::thread writer = bytes->StartWriter();
    bytes->meeting.BeforeRead();
    av_image_copy_plane(copy.data(), ReadBytes::kWidth, bytes->source.data(), ReadBytes::kWidth, ReadBytes::kWidth,
                        ReadBytes::kHeight);
    ReadBytes::Seen(writer, copy[ReadBytes::kWritten]);
}

TEST_F(RaceDetector, AWriteOfOursWhileFfmpegCopiesOurPictureIsReported)
{
    ExpectReportedAt(PictureCopiedByFfmpeg, "av_image_copy_plane");
}

TEST_F(RaceDetector, FfmpegCopyingAPictureWrittenBeforeRunsClean)
{
    ExpectClean(PictureCopiedByFfmpeg);
}

// A packet whose bytes are ours (no buffer of FFmpeg's owns them): a
// reference to it is a copy of them into a buffer of FFmpeg's own.
void PacketReferencedByFfmpeg(bool racy)
{
    auto bytes = std::make_unique<ReadBytes>(racy);
    AVPacket* ours = av_packet_alloc();
    AVPacket* reference = av_packet_alloc();
    if (!ours || !reference)
        std::exit(3);
    ours->data = bytes->source.data();
    ours->size = ReadBytes::kSize;
    std::thread writer = bytes->StartWriter();
    bytes->meeting.BeforeRead();
    const int referenced = av_packet_ref(reference, ours);
    // A packet that was not copied proves nothing: it fails either way.
    if (referenced < 0 || !reference->buf || reference->data == ours->data)
        std::exit(3);
    ReadBytes::Seen(writer, reference->data[ReadBytes::kWritten]);
    av_packet_free(&reference);
    av_packet_free(&ours);
}

TEST_F(RaceDetector, AWriteOfOursWhileFfmpegCopiesOurPacketIsReported)
{
    ExpectReportedAt(PacketReferencedByFfmpeg, "av_packet_ref");
}

TEST_F(RaceDetector, FfmpegCopyingAPacketWrittenBeforeRunsClean)
{
    ExpectClean(PacketReferencedByFfmpeg);
}

// FFmpeg's own code, not only its calls of the C library, is seen: its
// checksum reads our bytes with plain loads, which only a build with the
// detector records. A pass that loaded Debian's FFmpeg would miss this.
void BytesSummedByFfmpeg(bool racy)
{
    auto bytes = std::make_unique<ReadBytes>(racy);
    std::thread writer = bytes->StartWriter();
    bytes->meeting.BeforeRead();
    const AVAdler sum = av_adler32_update(1, bytes->source.data(), ReadBytes::kSize);
    ReadBytes::Seen(writer, static_cast<int>(sum & 0xff));
}

TEST_F(RaceDetector, AWriteOfOursWhileFfmpegsOwnCodeReadsOurBytesIsReported)
{
    ExpectReportedAt(BytesSummedByFfmpeg, "av_adler32_update");
}

TEST_F(RaceDetector, FfmpegsOwnCodeReadingBytesWrittenBeforeRunsClean)
{
    ExpectClean(BytesSummedByFfmpeg);
}

// GLib (under Qt's event loop, and libavcodec's picture decoders) is not
// built with the detector, and no suppression names it: its copy of our
// bytes, a C library call, is still seen.
void BytesCopiedByGlib(bool racy)
{
    auto bytes = std::make_unique<ReadBytes>(racy);
    std::thread writer = bytes->StartWriter();
    bytes->meeting.BeforeRead();
    auto* copy = static_cast<uint8_t*>(g_memdup2(bytes->source.data(), ReadBytes::kSize));
    ReadBytes::Seen(writer, copy[ReadBytes::kWritten]);
    g_free(copy);
}

TEST_F(RaceDetector, AWriteOfOursWhileGlibCopiesOurBytesIsReported)
{
    ExpectReportedAt(BytesCopiedByGlib, "g_memdup2");
}

TEST_F(RaceDetector, GlibCopyingBytesWrittenBeforeRunsClean)
{
    ExpectClean(BytesCopiedByGlib);
}

// The software OpenGL driver copies the vertices of a buffer we hand it
// (the renderer's meshes); not built with the detector and named by no
// suppression, its copy is seen as a C library call of the driver's.
void VerticesCopiedByTheGlDriver(bool racy)
{
    auto bytes = std::make_unique<ReadBytes>(racy);
    SurfacelessGl road;
    if (!OpenSurfacelessContext(road, false))
        std::exit(3);
    auto generate = reinterpret_cast<PFNGLGENBUFFERSPROC>(eglGetProcAddress("glGenBuffers"));
    auto bind = reinterpret_cast<PFNGLBINDBUFFERPROC>(eglGetProcAddress("glBindBuffer"));
    auto data = reinterpret_cast<PFNGLBUFFERDATAPROC>(eglGetProcAddress("glBufferData"));
    auto read = reinterpret_cast<PFNGLGETBUFFERSUBDATAPROC>(eglGetProcAddress("glGetBufferSubData"));
    if (!generate || !bind || !data || !read)
        std::exit(3);
    GLuint buffer = 0;
    generate(1, &buffer);
    bind(GL_ARRAY_BUFFER, buffer);
    std::thread writer = bytes->StartWriter();
    bytes->meeting.BeforeRead();
    data(GL_ARRAY_BUFFER, ReadBytes::kSize, bytes->source.data(), GL_STATIC_DRAW);
    if (writer.joinable())
        writer.join();
    uint8_t copied = 0;
    read(GL_ARRAY_BUFFER, ReadBytes::kWritten, 1, &copied);
    ReadBytes::Seen(writer, copied);
    CloseSurfacelessContext(road);
}

TEST_F(RaceDetector, AWriteOfOursWhileTheGlDriverCopiesOurVerticesIsReported)
{
    ExpectReportedAt(VerticesCopiedByTheGlDriver, "swrast_dri.so");
}

TEST_F(RaceDetector, TheGlDriverCopyingVerticesWrittenBeforeRunsClean)
{
    ExpectClean(VerticesCopiedByTheGlDriver);
}
} // namespace
