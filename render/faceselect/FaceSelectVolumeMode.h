#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// The face volume selection mode (render mode 4) as far as the face
// processor feeds it: the latest mask, one byte a colour pixel (non-zero:
// inside the scan volume). SetMask is called on a device's stream thread,
// the mode reads the mask on the GUI thread; one copy under a lock.
class FaceSelectVolumeMode
{
public:
    // The mode of the process's render system.
    static FaceSelectVolumeMode& Instance();

    // Keeps a copy of width x height bytes; a null or empty mask clears it.
    void SetMask(const std::uint8_t* bytes, int width, int height);
    // The last mask and its size; false (nothing written) before the first.
    bool GetMask(std::vector<std::uint8_t>& bytes, int& width, int& height) const;
    // How many masks arrived since construction.
    long long MaskCount() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::uint8_t> m_mask;
    int m_width = 0;
    int m_height = 0;
    long long m_count = 0;
};
