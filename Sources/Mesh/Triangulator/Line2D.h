#pragma once

namespace triangulator {

// The line a*x + b*y + c = 0.
struct Line2D
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;

    // "Line: <a>x + <b>y + <c> = 0" as an ordinary log line.
    void Log() const;
};

} // namespace triangulator
