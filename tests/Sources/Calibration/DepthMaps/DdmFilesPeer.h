#pragma once

// The stdlib Python reader and writer of the ".ddm" layouts (ddm_files.py)
// as the outside peer of the depth-map files.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

namespace ddmtest {

inline std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the script with the arguments; its output, and whether it exited 0.
inline bool RunPeer(const std::string& arguments, std::string& output)
{
    output.clear();
    const std::string command = "python3 " + Quoted(VELMORA_DDM_FILES_PY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    return pclose(pipe) == 0;
}

// The file as the peer reads it; an empty object when it refuses the file
// (the reason in `problem`).
inline QJsonObject PeerRead(const std::string& path, std::string* problem = nullptr)
{
    std::string output;
    if (!RunPeer("read " + Quoted(path), output)) {
        if (problem)
            *problem = output;
        return QJsonObject();
    }
    return QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
}

inline bool PeerWriteDistortion(const std::string& path, int width, int height, const std::vector<float>& coefficients)
{
    std::string arguments = "write-distortion " + Quoted(path) + " " + std::to_string(width) + " " + std::to_string(height);
    char number[64];
    for (float c : coefficients) {
        std::snprintf(number, sizeof number, " %.9g", static_cast<double>(c));
        arguments += number;
    }
    std::string output;
    return RunPeer(arguments, output);
}

// cells and index as JSON lists: "[[[value, tangent, position], ...], ...]".
inline bool PeerWriteCells(const std::string& path, int width, int height, const std::string& cells,
                           const std::string& index)
{
    std::string output;
    return RunPeer("write-cells " + Quoted(path) + " " + std::to_string(width) + " " + std::to_string(height) + " "
                       + Quoted(cells) + " " + Quoted(index),
                   output);
}

} // namespace ddmtest
