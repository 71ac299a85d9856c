#pragma once

#include <vector>

// A vector of n floats that glides towards a target: an input handler sets
// the value it wants, and every frame Step moves the current value a part of
// the way and returns the step for the caller to apply. The speed does not
// depend on the frame rate: at 60 steps per second each step covers `rate`
// of the remaining distance; a long pause jumps to the target.
//
// The object owns its three arrays. Free empties them (n becomes 0); a
// second Free, or destruction after it, does nothing.
class SmoothVector
{
public:
    SmoothVector(int n, float rate);

    void Free();
    // Zeroes current, target and delta; the next SetTarget jumps.
    void Reset();
    // current := target := values, no glide.
    void Set(const float* values);
    // The first target after construction or Reset is taken at once.
    void SetTarget(const float* values);
    void AddToTarget(const float* values);

    // dt: seconds since the previous step. Returns the step just applied.
    const std::vector<float>& Step(float dt);

    void SetRate(float rate) { m_rate = rate; }
    float Rate() const { return m_rate; }
    void SetLastInput(float value) { m_lastInput = value; }
    float LastInput() const { return m_lastInput; }
    bool IsUnset() const { return m_unset; }
    int Size() const { return m_n; }

    const std::vector<float>& Current() const { return m_current; }
    const std::vector<float>& Target() const { return m_target; }
    const std::vector<float>& Delta() const { return m_delta; }

private:
    std::vector<float> m_current;
    std::vector<float> m_target;
    std::vector<float> m_delta;
    float m_rate;
    int m_n;
    float m_lastInput = 0;
    bool m_unset = true;
};
