// The texturing of the rendered scene (20 480 sphere faces on a pedestal, 24
// shots with their own gains and a pixel or two out of register with their
// poses) through the fusion's entry, every step on, beside meshlabserver's
// "Parameterization + texturing from registered rasters" on the same mesh
// and shots given as a MeshLab project with their cameras.
//
// Both sides are timed over the texturing alone: ours from the mesh and
// shots in memory to the textured mesh in memory; MeshLab's from its
// filter's start to the end of its texture painting, read from its log as
// it runs, so its start-up, the reading of the project, shots and mesh and
// the writing of its texture and mesh stay out (meshlab_whole_s gives its
// whole run beside). Counters: both times and their ratio, both results'
// held-out PSNR against the true colours and mean colour jump across
// texture seams, and the PSNR of our held-out renders against MeshLab's
// (results_agree_psnr_db): when the two textures disagree on the colours
// of the held-out views (below kAgreementDb) the benchmark fails, and so
// it does when our PSNR or seam jump leaves its reference (the figures of
// the texturing before its phases went parallel, the same on one core and
// on eight): the speed of the texturing is measured, not what it makes.
// Every round runs both sides one after the other; both print the threads
// they may use, and each of our steps prints its seconds and the cores it
// kept busy.
#include "bench/support/BenchCheck.h"
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingRoad.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "bench/Sources/Mesh/Fusion/BenchGlContext.h"
#include "render/system/RenderSystem.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using vmesh::Float2;
using vmesh::Float3;
using namespace texturingscene;

namespace {

// The process's CPU seconds so far, all its threads (the GL driver's too).
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The run's progress reports with their times, so that each step's share
// of the wall time, and the cores it kept busy, can be read beside the
// totals.
struct StepMark
{
    std::string step;
    std::chrono::steady_clock::time_point wall;
    double cpu = 0.0;
};

struct StepClock
{
    std::mutex lock;
    bool listening = false;
    std::vector<StepMark> marks;
};

StepClock& TheStepClock()
{
    static StepClock clock;
    return clock;
}

void MarkStep(float, const char* text)
{
    StepClock& clock = TheStepClock();
    std::lock_guard<std::mutex> hold(clock.lock);
    if (clock.listening && text)
        clock.marks.push_back({text, std::chrono::steady_clock::now(), ProcessCpuSeconds()});
}

// The labelling's energy lines split its step: before them the costs are
// set up, between them the moves run.
void MarkEnergyLine(const QString& text, bool)
{
    if (!text.startsWith(QStringLiteral("Before")) && !text.startsWith(QStringLiteral("After")))
        return;
    const QString step = QStringLiteral("  then ") + text.left(text.lastIndexOf(' '));
    MarkStep(0.0f, step.toUtf8().constData());
}

// Each step's wall seconds summed over its reports (mode 2 repeats its
// labelling steps per stage) and the cores busy meanwhile on average (the
// process's CPU seconds over the wall seconds), printed on stderr.
void PrintSteps(int mode, std::chrono::steady_clock::time_point end)
{
    StepClock& clock = TheStepClock();
    const double endCpu = ProcessCpuSeconds();
    std::lock_guard<std::mutex> hold(clock.lock);
    std::map<std::string, std::pair<double, double>> seconds; // wall, CPU
    std::vector<std::string> order;
    for (size_t k = 0; k < clock.marks.size(); ++k) {
        const bool last = k + 1 == clock.marks.size();
        const auto until = last ? end : clock.marks[k + 1].wall;
        const double untilCpu = last ? endCpu : clock.marks[k + 1].cpu;
        const StepMark& mark = clock.marks[k];
        if (!seconds.count(mark.step))
            order.push_back(mark.step);
        seconds[mark.step].first += std::chrono::duration<double>(until - mark.wall).count();
        seconds[mark.step].second += untilCpu - mark.cpu;
    }
    for (const std::string& step : order) {
        const auto [wall, cpu] = seconds[step];
        std::fprintf(stderr, "mode %d  %-28s %7.3f s  %5.2f cores\n", mode, step.c_str(), wall,
                     wall > 0.0 ? cpu / wall : 0.0);
    }
    clock.marks.clear();
    clock.listening = false;
}

using benchgl::GlReady;

struct Fixture
{
    Scene scene;
    std::vector<Image> shots;
    Fixture()
    {
        Options options;
        options.perViewGains = true;
        scene = Build(options);
        shots = JitteredShots(scene);
    }
};

const Fixture& TheFixture()
{
    static const Fixture fixture;
    return fixture;
}

struct Result
{
    TexturedResult textured;
    double seconds = 0.0;      // the texturing alone
    double wholeSeconds = 0.0; // the program's whole run (MeshLab's)
    double busyCores = 0.0;    // ours: the process's CPU seconds over the texturing's
};

// Two textures of the same scene from the same shots that agree on the
// held-out views' colours to within an RMS of 10 % of the range.
constexpr double kAgreementDb = 20.0;

// Our result per mode (1, 2): held-out PSNR and mean seam jump, with how far
// a run may stray from them.
struct Reference
{
    double psnrDb;
    double seamJump;
};
constexpr Reference kReference[2] = {{26.0363, 4.01229}, {26.2431, 3.47013}};
constexpr double kPsnrToleranceDb = 0.05;
constexpr double kSeamJumpTolerance = 0.01; // relative

// Empty when the result holds its reference, else why not.
std::string AgainstReference(int mode, double psnrDb, double seamJump)
{
    const Reference& reference = kReference[mode == 2 ? 1 : 0];
    char why[160] = "";
    if (!(std::abs(psnrDb - reference.psnrDb) <= kPsnrToleranceDb))
        std::snprintf(why, sizeof(why), "held-out PSNR %.4f dB, not %.4f", psnrDb, reference.psnrDb);
    else if (!(std::abs(seamJump - reference.seamJump) <= kSeamJumpTolerance * reference.seamJump))
        std::snprintf(why, sizeof(why), "seam jump %.5f, not %.5f", seamJump, reference.seamJump);
    return why;
}

Result TextureOurs(int mode)
{
    const Fixture& fixture = TheFixture();
    fusiontest::SoupFusion fusion;
    fusion.SetPreset(EveryStepPreset(mode, 45)); // the shipped presets' band
    LoadFusion(fusion, fixture.scene, fixture.shots);
    static const bool listening = (LogHub::AddProgressListener(&MarkStep), LogHub::AddLogListener(&MarkEnergyLine), true);
    (void)listening;
    {
        std::lock_guard<std::mutex> hold(TheStepClock().lock);
        TheStepClock().marks.clear();
        TheStepClock().listening = true;
    }
    Result result;
    const auto start = std::chrono::steady_clock::now();
    const double startCpu = ProcessCpuSeconds();
    fusion.StartTexturing(false, nullptr);
    const auto end = std::chrono::steady_clock::now();
    result.seconds = std::chrono::duration<double>(end - start).count();
    result.busyCores = result.seconds > 0.0 ? (ProcessCpuSeconds() - startCpu) / result.seconds : 0.0;
    PrintSteps(mode, end);
    result.textured = TakeResult(fusion);
    return result;
}

// ---- MeshLab ----

QString Numbers(const std::vector<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'g', 10);
    return parts.join(' ');
}

bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream(&file) << text;
    return true;
}

bool WritePly(const OrbMesh& mesh, const QString& path)
{
    QString text;
    QTextStream out(&text);
    out << "ply\nformat ascii 1.0\nelement vertex " << mesh.Positions().size()
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << mesh.Faces().size()
        << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const Float3& p : mesh.Positions())
        out << QString::number(p.x, 'g', 9) << ' ' << QString::number(p.y, 'g', 9) << ' ' << QString::number(p.z, 'g', 9)
            << '\n';
    for (const OrbMesh::Face& f : mesh.Faces())
        out << "3 " << mesh.Vertices()[size_t(f.corner[0])].position << ' ' << mesh.Vertices()[size_t(f.corner[1])].position
            << ' ' << mesh.Vertices()[size_t(f.corner[2])].position << '\n';
    out.flush();
    return WriteText(path, text);
}

// One raster of the project. Our camera: p_c = R p + t, x right, y down,
// looking along +z. MeshLab's: rows of R with y and z negated (y up,
// looking along -z), the translation as minus the viewpoint, the principal
// point's row counted from the bottom.
QString RasterElement(const View& view, const QString& file)
{
    const auto& m = view.pose;
    double r[3][3], t[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r[i][j] = m[size_t(j * 4 + i)];
        t[i] = m[size_t(12 + i)];
    }
    std::vector<double> rotation;
    for (int i = 0; i < 3; ++i) {
        const double sign = i == 0 ? 1.0 : -1.0;
        rotation.insert(rotation.end(), {sign * r[i][0], sign * r[i][1], sign * r[i][2], 0.0});
    }
    rotation.insert(rotation.end(), {0.0, 0.0, 0.0, 1.0});
    // Minus the viewpoint: R^T t.
    std::vector<double> translation;
    for (int j = 0; j < 3; ++j)
        translation.push_back(r[0][j] * t[0] + r[1][j] * t[1] + r[2][j] * t[2]);
    translation.push_back(1.0);
    return QStringLiteral("  <MLRaster label=\"%1\">\n"
                          "   <VCGCamera TranslationVector=\"%2\" LensDistortion=\"0 0\" ViewportPx=\"%3 %4\""
                          " PixelSizeMm=\"1 1\" CenterPx=\"%5 %6\" FocalMm=\"%7\" RotationMatrix=\"%8\""
                          " CameraType=\"0\" BinaryData=\"0\"/>\n"
                          "   <Plane semantic=\"1\" fileName=\"%1\"/>\n"
                          "  </MLRaster>\n")
        .arg(file, Numbers(translation))
        .arg(kWidth)
        .arg(kHeight)
        .arg(QString::number((kWidth - 1) / 2.0), QString::number(kHeight - (kHeight - 1) / 2.0))
        .arg(QString::number(kFocal), Numbers(rotation));
}

// The threads each side may run: ours runs its loops on the mesh engines'
// pool, sized by the cores this process may use; meshlabserver's OpenMP
// loops are held to the same count.
unsigned OurThreads()
{
    return static_cast<unsigned>(vexathread::MeshWorkers().Size());
}

std::optional<Result> TextureWithMeshLab(QString& error)
{
    const Fixture& fixture = TheFixture();
    static QTemporaryDir folder;
    const QDir dir(folder.path());
    if (!WritePly(fixture.scene.mesh, dir.filePath("scene.ply"))) {
        error = "cannot write the mesh";
        return std::nullopt;
    }
    QString rasters;
    for (size_t v = 0; v < fixture.shots.size(); ++v) {
        const QString name = QStringLiteral("shot_%1.png").arg(v, 2, 10, QChar('0'));
        const Image& shot = fixture.shots[v];
        // B, G, R, A bytes are QImage's ARGB32 on a little-endian host.
        QImage(shot.bgra.data(), shot.width, shot.height, QImage::Format_ARGB32).save(dir.filePath(name));
        rasters += RasterElement(fixture.scene.views[v], name);
    }
    const QString project = QStringLiteral("<!DOCTYPE MeshLabDocument>\n<MeshLabProject>\n <MeshGroup>\n"
                                           "  <MLMesh label=\"scene.ply\" filename=\"scene.ply\">\n"
                                           "   <MLMatrix44>\n1 0 0 0 \n0 1 0 0 \n0 0 1 0 \n0 0 0 1 \n</MLMatrix44>\n"
                                           "  </MLMesh>\n </MeshGroup>\n <RasterGroup>\n")
                          + rasters + QStringLiteral(" </RasterGroup>\n</MeshLabProject>\n");
    // meshlabserver wants every parameter; these are the filter's defaults
    // but for a 4096 texture (our result keeps the full shots).
    const QString script = QStringLiteral(
        "<!DOCTYPE FilterScript>\n<FilterScript>\n"
        " <filter name=\"Parameterization + texturing from registered rasters\">\n"
        "  <Param type=\"RichInt\" value=\"4096\" name=\"textureSize\"/>\n"
        "  <Param type=\"RichString\" value=\"meshlab_texture.png\" name=\"textureName\"/>\n"
        "  <Param type=\"RichBool\" value=\"true\" name=\"colorCorrection\"/>\n"
        "  <Param type=\"RichInt\" value=\"1\" name=\"colorCorrectionFilterSize\"/>\n"
        "  <Param type=\"RichBool\" value=\"true\" name=\"useDistanceWeight\"/>\n"
        "  <Param type=\"RichBool\" value=\"true\" name=\"useImgBorderWeight\"/>\n"
        "  <Param type=\"RichBool\" value=\"false\" name=\"useAlphaWeight\"/>\n"
        "  <Param type=\"RichBool\" value=\"true\" name=\"cleanIsolatedTriangles\"/>\n"
        "  <Param type=\"RichBool\" value=\"false\" name=\"stretchingAllowed\"/>\n"
        "  <Param type=\"RichInt\" value=\"4\" name=\"textureGutter\"/>\n"
        " </filter>\n</FilterScript>\n");
    WriteText(dir.filePath("scene.mlp"), project);
    WriteText(dir.filePath("texturing.mlx"), script);
    // Its output line by line as it comes (stdbuf), each line timed on
    // arrival and kept in meshlab.log.
    const QString command = QStringLiteral("cd '%1' && OMP_NUM_THREADS=%2 xvfb-run -a stdbuf -oL -eL meshlabserver "
                                           "-p scene.mlp -s texturing.mlx -o result.obj -m wt 2>&1")
                                .arg(folder.path())
                                .arg(OurThreads());
    Result result;
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> filterStart, paintingEnd;
    QFile log(dir.filePath("meshlab.log"));
    log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    std::FILE* output = ::popen(command.toLocal8Bit().constData(), "r");
    if (output) {
        char line[4096];
        while (std::fgets(line, sizeof(line), output)) {
            const auto now = std::chrono::steady_clock::now();
            log.write(line);
            const QByteArray text(line);
            if (!filterStart && text.contains("filter: Parameterization + texturing from registered rasters"))
                filterStart = now;
            if (filterStart && !paintingEnd && text.startsWith("LOG: 2 TEXTURE PAINTING"))
                paintingEnd = now;
        }
    }
    const int status = output ? ::pclose(output) : -1;
    log.close();
    result.wholeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0 || !vmesh::LoadObj(result.textured.mesh, dir.filePath("result.obj").toStdString())) {
        error = "meshlabserver failed, see " + dir.filePath("meshlab.log");
        folder.setAutoRemove(false);
        return std::nullopt;
    }
    if (!filterStart || !paintingEnd) {
        error = "meshlabserver's log shows no start or end of its texturing, see " + dir.filePath("meshlab.log");
        folder.setAutoRemove(false);
        return std::nullopt;
    }
    result.seconds = std::chrono::duration<double>(*paintingEnd - *filterStart).count();
    QImage texture(dir.filePath("meshlab_texture.png"));
    if (texture.isNull()) {
        error = "no texture from meshlabserver";
        folder.setAutoRemove(false);
        return std::nullopt;
    }
    texture = texture.convertToFormat(QImage::Format_ARGB32);
    Image image;
    image.width = texture.width();
    image.height = texture.height();
    image.bgra.resize(size_t(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        std::copy_n(texture.constScanLine(y), size_t(image.width) * 4, &image.bgra[size_t(y) * image.width * 4]);
    result.textured.images.push_back(std::move(image));
    OrbMesh& mesh = result.textured.mesh;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        bool textured = true;
        for (int k = 0; k < 3; ++k)
            textured = textured && mesh.Vertices()[size_t(mesh.Faces()[f].corner[k])].texCoord >= 0;
        mesh.SetFaceTag(f, textured ? 0 : -1);
    }
    return result;
}

// The PSNR of MeshLab's held-out renders against ours, over the pixels
// ours covers, averaged over the held-out views.
double HeldOutAgreementPsnr(const TexturedResult& ours, const TexturedResult& theirs, const Scene& scene)
{
    const auto shots = [](const TexturedResult& result) {
        std::vector<const Image*> images;
        for (const Image& image : result.images)
            images.push_back(&image);
        return images;
    };
    double sum = 0.0;
    for (const View& view : scene.heldOut)
        sum += Psnr(RenderTextured(ours.mesh, view, shots(ours)), RenderTextured(theirs.mesh, view, shots(theirs)));
    return sum / double(scene.heldOut.size());
}

void TexturingBesideMeshLab(benchmark::State& state)
{
    if (!GlReady()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    const int mode = int(state.range(0));
    const Scene& scene = TheFixture().scene;
    state.counters["ours_threads"] = OurThreads();
    state.counters["meshlab_threads"] = OurThreads();
    // Each round times both sides, ours first, so that both meet the same
    // load; the round's ratio is the figure to read.
    for (auto _ : state) {
        const std::optional<Result> ours = TextureOurs(mode);
        state.SetIterationTime(ours->seconds);
        state.counters["ours_s"] = ours->seconds;
        state.counters["ours_busy_cores"] = ours->busyCores;
        const double psnr = MeanHeldOutPsnr(ours->textured, scene), seamJump = MeanSeamJump(ours->textured);
        state.counters["ours_psnr_db"] = psnr;
        state.counters["ours_seam_jump"] = seamJump;
        if (const std::string why = AgainstReference(mode, psnr, seamJump); !why.empty()) {
            benchcheck::FailCheck(state, "our texture left its reference: " + why);
            break;
        }
        QString meshLabError;
        const std::optional<Result> meshLab = TextureWithMeshLab(meshLabError);
        if (!meshLab) {
            state.SetLabel(meshLabError.toStdString());
            continue;
        }
        state.counters["meshlab_s"] = meshLab->seconds;
        state.counters["meshlab_whole_s"] = meshLab->wholeSeconds;
        state.counters["time_ratio_ours_to_meshlab"] = ours->seconds / meshLab->seconds;
        state.counters["meshlab_psnr_db"] = MeanHeldOutPsnr(meshLab->textured, scene);
        state.counters["meshlab_seam_jump"] = MeanSeamJump(meshLab->textured);
        const double agreement = HeldOutAgreementPsnr(ours->textured, meshLab->textured, scene);
        state.counters["results_agree_psnr_db"] = agreement;
        if (agreement < kAgreementDb) {
            benchcheck::FailCheck(state, "our texture and MeshLab's disagree on the held-out views' colours");
            break;
        }
    }
}

} // namespace

// One round per repetition: --benchmark_repetitions gives the rounds, each
// with both sides, and the aggregates over them (a count set here would
// override the flag).
BENCHMARK(TexturingBesideMeshLab)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
