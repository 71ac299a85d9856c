/*
 * Moves a current vector towards a target by a fraction per Step. Set and SetTarget supply values,
 * and m_unset decides whether SetTarget glides or jumps.
 */
#include "render/smooth/SmoothVector.h"

#include <algorithm>

SmoothVector::SmoothVector(int n, float rate)
    : m_rate(rate)
    , m_n(std::max(0, n))
{
    m_current.assign(static_cast<std::size_t>(m_n), 0.0f);
    m_target.assign(static_cast<std::size_t>(m_n), 0.0f);
    m_delta.assign(static_cast<std::size_t>(m_n), 0.0f);
}

void SmoothVector::Free()
{
    // Swapping with an empty temporary gives the memory back, which clear() would not promise.
    std::vector<float>().swap(m_current);
    std::vector<float>().swap(m_target);
    std::vector<float>().swap(m_delta);
    m_n = 0;
}

void SmoothVector::Reset()
{
    std::fill(m_current.begin(), m_current.end(), 0.0f);
    std::fill(m_target.begin(), m_target.end(), 0.0f);
    std::fill(m_delta.begin(), m_delta.end(), 0.0f);
    m_unset = true;
}

void SmoothVector::Set(const float* values)
{
    if (m_n > 0) {
        std::copy(values, values + m_n, m_current.begin());
        std::copy(values, values + m_n, m_target.begin());
    }
    m_unset = false;
}

void SmoothVector::SetTarget(const float* values)
{
    if (m_n > 0) {
        // Current starts equal to the first target, so the next Step yields zero instead of a
        // sweep up from zero.
        if (m_unset)
            std::copy(values, values + m_n, m_current.begin());
        std::copy(values, values + m_n, m_target.begin());
    }
    m_unset = false;
}

void SmoothVector::AddToTarget(const float* values)
{
    for (int i = 0; i < m_n; ++i)
        m_target[static_cast<std::size_t>(i)] += values[i];
}

const std::vector<float>& SmoothVector::Step(float dt)
{
    // With rate 0.1, dt 1/60 gives 0.1 and dt 1/30 gives 0.2; dt 0.5 would give 3, and the cap at
    // 1 prevents overshooting.
    const float factor = std::min(1.0f, dt * m_rate * 60.0f);
    for (std::size_t i = 0; i < m_delta.size(); ++i) {
        m_delta[i] = (m_target[i] - m_current[i]) * factor;
        m_current[i] += m_delta[i];
    }
    return m_delta;
}
