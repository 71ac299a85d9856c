#pragma once

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Files of CGAL's demo data set (libcgal-demo), unpacked once per process
// into a folder of its own (suites run as parallel processes), which is
// removed when the process ends. Shared by tests and benchmarks.
namespace cgaldemo {

inline const char* ArchivePath()
{
    return "/usr/share/doc/libcgal-dev/data.tar.gz";
}

// Path of the unpacked member (for example "data/points_3/kitten.xyz"), or
// an empty string when the archive or the member is missing.
struct UnpackFolder
{
    std::string path;
    UnpackFolder()
    {
        const char* temp = std::getenv("TMPDIR");
        path = std::string(temp && *temp ? temp : "/tmp") + "/velmora_cgaldemo_" + std::to_string(::getpid());
    }
    ~UnpackFolder()
    {
        const std::string command = "rm -rf '" + path + "'";
        if (std::system(command.c_str()) != 0) {
        }
    }
};

inline std::string Unpack(const std::string& member)
{
    static std::mutex mutex;
    static UnpackFolder unpackFolder;
    std::lock_guard<std::mutex> lock(mutex);
    const std::string& folder = unpackFolder.path;
    const std::string path = folder + "/" + member;
    if (std::ifstream(path).good())
        return path;
    const std::string command = "mkdir -p '" + folder + "' && tar -xzf " + ArchivePath() + " -C '" + folder
                                + "' '" + member + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return {};
    return std::ifstream(path).good() ? path : std::string();
}

// Six numbers a line: position and normal.
inline bool ReadXyzWithNormals(const std::string& path, std::vector<float>& values)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        float v[6];
        int n = 0;
        while (n < 6 && fields >> v[n])
            ++n;
        if (n == 6)
            values.insert(values.end(), v, v + 6);
    }
    return !values.empty();
}

// The vertex positions of an OFF file.
inline bool ReadOffVertices(const std::string& path, std::vector<float>& xyz)
{
    std::ifstream in(path);
    std::string magic;
    size_t vertices = 0, faces = 0, edges = 0;
    if (!(in >> magic) || magic != "OFF" || !(in >> vertices >> faces >> edges))
        return false;
    xyz.resize(vertices * 3);
    for (float& v : xyz) {
        if (!(in >> v))
            return false;
    }
    return true;
}

} // namespace cgaldemo
