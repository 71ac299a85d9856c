// Reading and writing the studio's mesh files at scale, raced against
// tinyobjloader and assimp on the same files. Every reading benchmark
// reports faces per second and its speed as a multiple of tinyobjloader's
// on the same OBJ (x_tinyobj); STL readers report theirs as a fraction of a
// plain read of the file (x_plain_read, 1 = as fast as reading the bytes),
// and the processor time of all their threads as a fraction of the plain
// read's (x_plain_read_cpu), which a machine busy with other work changes
// far less than the wall-clock figure.
// Every benchmark of a studio OBJ reader also reads the file once more,
// untimed, and fails when the mesh differs from what tinyobjloader read:
// counts of positions, texture coordinates, normals, faces and corners,
// each corner's indices and every position (max_position_diff).
// BM_ObjReadPeakMemory reads an OBJ in a fresh process of this program and
// reports its peak resident memory against the size of the mesh it built.
// The writers are timed into the benchmark's folder and, for the
// formatting alone, into /dev/null.
// Times and rates are wall-clock: the readers and writers use all cores.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/Loaders/StlLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/MeshFiles/ParallelTasks.h"
#include "Sources/Mesh/MeshFiles/StlWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "bench/Sources/Mesh/MeshFiles/MeshFileWorkloads.h"
#include "bench/Sources/Mesh/MeshFiles/TinyObjReference.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QString>

#include <tiny_obj_loader.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

using meshbench::Files;
using meshbench::MeshFiles;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds per read of the yardsticks, by workload, from the benchmarks
// registered (and so run) first.
std::map<int, double>& TinyObjSeconds()
{
    static std::map<int, double> seconds;
    return seconds;
}
std::map<int, double>& PlainReadSeconds()
{
    static std::map<int, double> seconds;
    return seconds;
}
std::map<int, double>& PlainReadCpuSeconds()
{
    static std::map<int, double> seconds;
    return seconds;
}

// The processor time of all of this program's threads, which on a shared
// machine shows the work a read costs apart from how long its threads
// waited for a core.
double ProcessCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// All threads' processor seconds per read of the last TimeReads.
double& LastCpuSeconds()
{
    static double seconds = 0.0;
    return seconds;
}

// Runs read once per iteration and sets the rate counters; returns the
// mean seconds of one read.
template <typename Read>
double TimeReads(benchmark::State& state, const MeshFiles& files, Read read)
{
    if (files.mesh.Faces().empty()) {
        state.SkipWithError("mesh data missing");
        return 0.0;
    }
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    size_t faces = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = ProcessCpuSeconds();
        faces = read();
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (faces == 0)
            benchcheck::FailCheck(state, "read failed");
    }
    state.SetLabel(files.name);
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["faces_per_s"] =
        benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate);
    const double reads = std::max<double>(1.0, static_cast<double>(state.iterations()));
    LastCpuSeconds() = cpuSeconds / reads;
    state.counters["all_threads_cpu_ms"] = 1000.0 * cpuSeconds / reads;
    return state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
}

void SetRatio(benchmark::State& state, const char* name, const std::map<int, double>& reference, double seconds)
{
    const auto found = reference.find(static_cast<int>(state.range(0)));
    if (found != reference.end() && seconds > 0.0)
        state.counters[name] = found->second / seconds;
}

// One more read of the file by a studio reader (read(mesh) -> success),
// held to tinyobjloader's reading of it; a difference fails the benchmark.
template <typename Read>
void CheckAgainstTinyObj(benchmark::State& state, const MeshFiles& files, Read read)
{
    OrbTexturedMesh mesh;
    if (!read(mesh)) {
        benchcheck::FailCheck(state, "the check's read failed");
        return;
    }
    double maxDifference = 0.0;
    const std::string difference = meshbench::DifferenceFromTinyObj(
        mesh, meshbench::TinyObjReferenceOf(files.objPath, files.folder), maxDifference);
    if (!difference.empty()) {
        benchcheck::FailCheck(state, "not what tinyobjloader read: " + difference);
        return;
    }
    state.counters["max_position_diff"] = maxDifference;
}

// tinyobjloader's LoadObj on the file; its face count, 0 when it fails.
size_t TinyObjRead(const MeshFiles& files)
{
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, files.objPath.c_str(), files.folder.c_str()))
        return size_t(0);
    size_t faces = 0;
    for (const tinyobj::shape_t& shape : shapes)
        faces += shape.mesh.num_face_vertices.size();
    benchmark::DoNotOptimize(attrib.vertices.data());
    return faces;
}

void BM_TinyObjLoaderRead(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    TinyObjSeconds()[static_cast<int>(state.range(0))] = TimeReads(state, files, [&files] { return TinyObjRead(files); });
}

size_t AssimpRead(const std::string& path)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    if (scene == nullptr)
        return 0;
    size_t faces = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m)
        faces += scene->mMeshes[m]->mNumFaces;
    return faces;
}

void BM_AssimpObjRead(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const double seconds = TimeReads(state, files, [&files] { return AssimpRead(files.objPath); });
    SetRatio(state, "x_tinyobj", TinyObjSeconds(), seconds);
}

// LoadObj on range(1) threads (0: one per core).
void BM_LoadObj(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const vmesh::ObjReadOptions options{static_cast<unsigned>(state.range(1)), vmesh::ObjReadOptions().chunkBytes};
    const auto read = [&](OrbMesh& mesh) { return vmesh::LoadObjWith(mesh, files.objPath, options); };
    const double seconds = TimeReads(state, files, [&] {
        OrbMesh mesh;
        if (!read(mesh))
            return size_t(0);
        benchmark::DoNotOptimize(mesh.Faces().data());
        return mesh.Faces().size();
    });
    SetRatio(state, "x_tinyobj", TinyObjSeconds(), seconds);
    CheckAgainstTinyObj(state, files, read);
}

// The one-thread reader, as LoadObj read before it ran on all cores.
void BM_LoadObjSerial(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const auto read = [&](OrbMesh& mesh) { return vmesh::LoadObjSerial(mesh, files.objPath); };
    const double seconds = TimeReads(state, files, [&] {
        OrbMesh mesh;
        if (!read(mesh))
            return size_t(0);
        benchmark::DoNotOptimize(mesh.Faces().data());
        return mesh.Faces().size();
    });
    SetRatio(state, "x_tinyobj", TinyObjSeconds(), seconds);
    CheckAgainstTinyObj(state, files, read);
}

// The import's OBJ loader on range(1) threads (0: one per core).
void BM_LoadObjFile(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const QFileInfo file(QString::fromStdString(files.objPath));
    const ObjLoader::ChunkOptions options{static_cast<unsigned>(state.range(1)), ObjLoader::ChunkOptions().chunkBytes};
    const auto read = [&](OrbTexturedMesh& mesh) { return !LoadObjFileWith(file, &mesh, options).meshReadFailed; };
    const double seconds = TimeReads(state, files, [&] {
        OrbTexturedMesh mesh;
        read(mesh);
        benchmark::DoNotOptimize(mesh.Faces().data());
        return mesh.Faces().size();
    });
    SetRatio(state, "x_tinyobj", TinyObjSeconds(), seconds);
    CheckAgainstTinyObj(state, files, read);
}

// tinyobjloader's LoadObj, the studio's LoadObj and the import's loader on
// the same file in turn each round, so that all three meet the same load;
// range(1) threads for the studio's two (tinyobjloader reads on one).
// Counters: each side's median seconds, the import loader's time over each
// peer's (wall and processor time), and each side's threads.
void BM_ObjReadersInTurn(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    if (files.mesh.Faces().empty()) {
        state.SkipWithError("mesh data missing");
        return;
    }
    const unsigned threads = static_cast<unsigned>(state.range(1));
    const QFileInfo file(QString::fromStdString(files.objPath));
    // Wall seconds; the processor seconds of all threads go to cpu.
    const auto seconds = [](const auto& read, std::vector<double>& cpu) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = ProcessCpuSeconds();
        const size_t faces = read();
        cpu.push_back(ProcessCpuSeconds() - cpuStart);
        return faces == 0 ? -1.0 : std::chrono::duration<double>(Clock::now() - start).count();
    };
    const auto readStudio = [&](OrbMesh& mesh) {
        return vmesh::LoadObjWith(mesh, files.objPath, vmesh::ObjReadOptions{threads, vmesh::ObjReadOptions().chunkBytes});
    };
    const auto readImport = [&](OrbTexturedMesh& mesh) {
        return !LoadObjFileWith(file, &mesh, ObjLoader::ChunkOptions{threads, ObjLoader::ChunkOptions().chunkBytes})
                    .meshReadFailed;
    };
    std::vector<double> tiny, studio, import, tinyCpu, studioCpu, importCpu;
    for (auto _ : state) {
        tiny.push_back(seconds([&files] { return TinyObjRead(files); }, tinyCpu));
        studio.push_back(seconds([&] {
            OrbMesh mesh;
            return readStudio(mesh) ? mesh.Faces().size() : size_t(0);
        }, studioCpu));
        import.push_back(seconds([&] {
            OrbTexturedMesh mesh;
            return readImport(mesh) ? mesh.Faces().size() : size_t(0);
        }, importCpu));
        if (tiny.back() < 0 || studio.back() < 0 || import.back() < 0)
            benchcheck::FailCheck(state, "read failed");
    }
    CheckAgainstTinyObj(state, files, readStudio);
    CheckAgainstTinyObj(state, files, readImport);
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    const double t = median(tiny), s = median(studio), i = median(import);
    state.SetLabel(files.name);
    state.counters["tinyobj_s"] = t;
    state.counters["loadobj_s"] = s;
    state.counters["loadobjfile_s"] = i;
    state.counters["file_over_loadobj"] = s > 0 ? i / s : 0.0;
    state.counters["file_over_tinyobj"] = t > 0 ? i / t : 0.0;
    // Processor time, which a machine busy with other work changes less.
    const double sc = median(studioCpu), ic = median(importCpu), tc = median(tinyCpu);
    state.counters["file_over_loadobj_cpu"] = sc > 0 ? ic / sc : 0.0;
    state.counters["file_over_tinyobj_cpu"] = tc > 0 ? ic / tc : 0.0;
    state.counters["tinyobj_threads"] = 1;
    state.counters["loadobj_threads"] = vmesh::WorkerCount(threads, 1 << 20);
    state.counters["loadobjfile_threads"] = vmesh::WorkerCount(threads, 1 << 20);
}

// The same loader taking its lines through Qt's readLine, as it read before.
void BM_LoadObjFileByLines(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const QFileInfo file(QString::fromStdString(files.objPath));
    const auto read = [&](OrbTexturedMesh& mesh) { return !LoadObjFileByLines(file, &mesh).meshReadFailed; };
    const double seconds = TimeReads(state, files, [&] {
        OrbTexturedMesh mesh;
        read(mesh);
        benchmark::DoNotOptimize(mesh.Faces().data());
        return mesh.Faces().size();
    });
    SetRatio(state, "x_tinyobj", TinyObjSeconds(), seconds);
    CheckAgainstTinyObj(state, files, read);
}

// The bytes of the STL file into memory, nothing more: one buffer, reused
// (so already mapped), takes the copy from the page cache alone.
void BM_PlainReadStl(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    std::vector<char> bytes;
    PlainReadSeconds()[static_cast<int>(state.range(0))] = TimeReads(state, files, [&] {
        const int fd = ::open(files.stlPath.c_str(), O_RDONLY);
        if (fd < 0)
            return size_t(0);
        bytes.resize(static_cast<size_t>(::lseek(fd, 0, SEEK_END)));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
        return done == bytes.size() ? (bytes.size() - 84) / 50 : size_t(0);
    });
    PlainReadCpuSeconds()[static_cast<int>(state.range(0))] = LastCpuSeconds();
}

void BM_LoadStlFile(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const QFileInfo file(QString::fromStdString(files.stlPath));
    const double seconds = TimeReads(state, files, [&] {
        OrbTexturedMesh mesh;
        const ImportResultFlags flags = LoadStlFile(file, &mesh);
        benchmark::DoNotOptimize(mesh.Faces().data());
        return flags.meshReadFailed ? size_t(0) : mesh.Faces().size();
    });
    SetRatio(state, "x_plain_read", PlainReadSeconds(), seconds);
    SetRatio(state, "x_plain_read_cpu", PlainReadCpuSeconds(), LastCpuSeconds());
}

void BM_AssimpStlRead(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const double seconds = TimeReads(state, files, [&files] { return AssimpRead(files.stlPath); });
    SetRatio(state, "x_plain_read", PlainReadSeconds(), seconds);
    SetRatio(state, "x_plain_read_cpu", PlainReadCpuSeconds(), LastCpuSeconds());
}

void BM_SaveObj(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const QString path = QString::fromStdString(files.folder + "written.obj");
    TimeReads(state, files, [&] { return vmesh::SaveObj(files.mesh, path, false, true) ? files.mesh.Faces().size() : 0; });
}

void BM_SaveStlBinary(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const QString path = QString::fromStdString(files.folder + "written.stl");
    TimeReads(state, files, [&] { return vmesh::SaveStlBinary(files.mesh, path) ? files.mesh.Faces().size() : 0; });
}

// The same writers into /dev/null (through a link, so the OBJ's library
// still lands beside it): the formatting and the hand-over without the
// file system, which is slow on shared machines.
std::string NullLink(const MeshFiles& files, const char* name)
{
    const std::string link = files.folder + name;
    ::unlink(link.c_str());
    return ::symlink("/dev/null", link.c_str()) == 0 ? link : std::string();
}

void BM_SaveObjFormatting(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const QString path = QString::fromStdString(NullLink(files, "formatted.obj"));
    TimeReads(state, files, [&] { return vmesh::SaveObj(files.mesh, path, false, true) ? files.mesh.Faces().size() : 0; });
}

void BM_SaveStlBinaryFormatting(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    const QString path = QString::fromStdString(NullLink(files, "formatted.stl"));
    TimeReads(state, files, [&] { return vmesh::SaveStlBinary(files.mesh, path) ? files.mesh.Faces().size() : 0; });
}

// ---- Peak memory of one read, in a process of its own ----

constexpr const char* kPeakVariable = "VELMORA_MESHFILES_PEAK_OBJ";

size_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return static_cast<size_t>(std::strtoull(line.c_str() + prefix.size(), nullptr, 10)) * 1024;
    }
    return 0;
}

// Started again with the variable set, this program reads that OBJ, prints
// "<resident before> <peak resident> <mesh bytes> <faces>" and ends before
// any benchmark runs.
const bool kPeakChild = [] {
    const char* path = std::getenv(kPeakVariable);
    if (path == nullptr)
        return false;
    const size_t before = StatusBytes("VmRSS");
    OrbMesh mesh;
    const bool read = vmesh::LoadObj(mesh, path);
    std::printf("%zu %zu %zu %zu\n", before, StatusBytes("VmHWM"), meshbench::MeshBytes(mesh),
                read ? mesh.Faces().size() : size_t(0));
    std::fflush(stdout);
    std::_Exit(0);
}();

void BM_ObjReadPeakMemory(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) {
        state.SkipWithError("cannot find this program");
        return;
    }
    size_t before = 0, peak = 0, meshBytes = 0, faces = 0;
    for (auto _ : state) {
        const std::string command = std::string(kPeakVariable) + "='" + files.objPath + "' '" + self + "'";
        std::FILE* child = ::popen(command.c_str(), "r");
        if (child == nullptr || std::fscanf(child, "%zu %zu %zu %zu", &before, &peak, &meshBytes, &faces) != 4 ||
            faces == 0)
            benchcheck::FailCheck(state, "child read failed");
        if (child != nullptr)
            ::pclose(child);
    }
    state.SetLabel(files.name);
    const double mib = 1024.0 * 1024.0;
    state.counters["mesh_MiB"] = meshBytes / mib;
    state.counters["peak_MiB"] = peak / mib;
    state.counters["peak_over_start_MiB"] = (peak - before) / mib;
    state.counters["peak_per_mesh"] = meshBytes > 0 ? double(peak - before) / double(meshBytes) : 0.0;
}

void BM_Cleanup(benchmark::State& state)
{
    const MeshFiles& files = Files(static_cast<int>(state.range(0)));
    OrbMesh loaded;
    vmesh::LoadObj(loaded, files.objPath);
    for (auto _ : state) {
        state.PauseTiming();
        OrbMesh mesh(loaded);
        state.ResumeTiming();
        mesh.Cleanup(OrbMesh::ProgressCallback());
        benchmark::DoNotOptimize(mesh.Faces().data());
    }
    state.counters["faces_per_s"] = benchmark::Counter(static_cast<double>(loaded.Faces().size()),
                                                       benchmark::Counter::kIsIterationInvariantRate);
}

void Workloads(benchmark::internal::Benchmark* b)
{
    for (int w : {meshbench::Grid1M, meshbench::Grid5M, meshbench::ArmadilloScan, meshbench::TexturedScan})
        b->Arg(w);
}

void WorkloadsAndThreads(benchmark::internal::Benchmark* b)
{
    for (int w : {meshbench::Grid1M, meshbench::Grid5M, meshbench::ArmadilloScan, meshbench::TexturedScan}) {
        for (int threads : {1, 8, 0})
            b->Args({w, threads});
    }
}

} // namespace

// The yardsticks first: the ratios of the others are taken against them.
BENCHMARK(BM_TinyObjLoaderRead)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadStl)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadObj)->Apply(WorkloadsAndThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadObjSerial)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadObjFile)->Apply(WorkloadsAndThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjReadersInTurn)
    ->Args({meshbench::Grid5M, 1})
    ->Args({meshbench::ArmadilloScan, 1})
    ->Args({meshbench::ArmadilloScan, 8})
    ->Args({meshbench::TexturedScan, 1})
    ->Args({meshbench::TexturedScan, 8})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadObjFileByLines)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AssimpObjRead)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadStlFile)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AssimpStlRead)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveObj)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveStlBinary)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveObjFormatting)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveStlBinaryFormatting)->Apply(Workloads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjReadPeakMemory)->Arg(meshbench::Grid5M)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cleanup)->Arg(meshbench::Grid1M)->Unit(benchmark::kMillisecond)->UseRealTime();
