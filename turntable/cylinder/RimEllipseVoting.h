#pragma once

#include <opencv2/core.hpp>

#include <mutex>
#include <vector>

// Follows the turntable's rim through the depth-band images of successive
// frames: calls alternate between collecting the frame's large ellipses and
// matching them with the collected ones. Agreeing pairs vote; after five
// successful matching calls the vote fixes a reference contour (size and
// mean point), and from then on a matching call that meets a steady ellipse
// like the reference reports it with the points where its outline crosses
// its centre column.
//
// The program keeps one tracker for the whole process (Shared), which every
// cylinder set-up uses and nobody resets; a call holds its lock throughout,
// so two set-ups detecting at once do not interleave.
class RimEllipseTracker
{
public:
    // The newest collected records kept while no matching call succeeds.
    static constexpr size_t kMaxStoredEllipses = 64;

    static RimEllipseTracker& Shared();

    // The image (BGR, green where something is within reach) is resized in
    // place to three quarters; ellipse and rim points are in that size.
    bool Track(cv::Mat& image, cv::RotatedRect& ellipse, std::vector<cv::Point>& rimPoints);

    struct Reference
    {
        int size = 0, x = 0, y = 0;
    };
    Reference GetReference() const;
    int GetSuccesses() const;
    bool IsCollecting() const;
    size_t StoredCount() const;

private:
    struct Record
    {
        cv::RotatedRect ellipse;
        int meanX = 0, meanY = 0;
        int size = 0;
        bool inside = false;
    };
    struct Candidate
    {
        int size = 0, x = 0, y = 0, votes = 0;
    };
    void Vote();

    mutable std::mutex m_mutex;
    bool m_collecting = true;
    std::vector<Record> m_stored;
    std::vector<Candidate> m_candidates;
    int m_successes = 0;
    Reference m_reference;
};

// Contour sizes agree within 15 % of the reference, bounds excluded.
bool RimSizeNear(int size, int reference);
// Two positions agree when they differ by less than 20 pixels in x and y.
bool RimPositionsNear(float ax, float ay, float bx, float by);

// One call on the process-wide tracker.
bool TrackRimEllipse(cv::Mat& image, cv::RotatedRect& ellipse, std::vector<cv::Point>& rimPoints);

// Thins an 8-bit edge image in place: 2 x 2 clumps lose pixels, isolated
// pixels go, end points become 200 and junctions are cut so that the
// branches meeting there become separate curves.
void CleanEdges(cv::Mat& edges);

// The points (column, row), top to bottom, where the canvas holds `colour`
// on the given column; none when the column lies outside it.
std::vector<cv::Point> ColumnCrossings(const cv::Mat& canvas, int column, const cv::Vec3b& colour);
