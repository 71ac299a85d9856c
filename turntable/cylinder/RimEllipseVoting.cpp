/*
 * Follows the turntable rim over successive images by looking for ellipses that reappear in the
 * same place. Track reduces the image to green and red, cleans the edges between them and fits an
 * ellipse to each long contour. Its calls alternate between storing these ellipses and comparing
 * new ones with the stored ones. Matches become candidates, from which Vote picks a reference
 * after five successful comparisons; only a match close to that reference is reported. The phase,
 * the stored ellipses and the votes persist between calls and are guarded by one mutex.
 */
#include "turntable/cylinder/RimEllipseVoting.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kNear = 20;
constexpr int kMinContour = 200;

} // namespace

bool RimSizeNear(int size, int reference)
{
    // The test is not symmetric, since the margin scales with the reference: 860 is near 1000
    // (above 850), but 1000 is not near 860 (limit 989).
    return 0.85 * reference < size && size < 1.15 * reference;
}

bool RimPositionsNear(float ax, float ay, float bx, float by)
{
    // The distance is checked per axis, so the accepted area is a square; a difference of exactly
    // 20 pixels is already too far.
    return std::abs(ax - bx) < kNear && std::abs(ay - by) < kNear;
}

RimEllipseTracker& RimEllipseTracker::Shared()
{
    static RimEllipseTracker tracker;
    return tracker;
}

RimEllipseTracker::Reference RimEllipseTracker::GetReference() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reference;
}

int RimEllipseTracker::GetSuccesses() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_successes;
}

bool RimEllipseTracker::IsCollecting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_collecting;
}

size_t RimEllipseTracker::StoredCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stored.size();
}

// Runs with the mutex already held by Track, so it must not call the locking getters. Each
// candidate counts the candidates it is near to, itself included. Sizes 400, 410 and 900 at one
// spot get 2, 2 and 1 votes; the stable sort then makes the earliest, 400, the reference.
void RimEllipseTracker::Vote()
{
    for (Candidate& i : m_candidates) {
        i.votes = 0;
        for (const Candidate& j : m_candidates)
            if (RimSizeNear(i.size, j.size) && RimPositionsNear(float(i.x), float(i.y), float(j.x), float(j.y)))
                ++i.votes;
    }
    std::stable_sort(m_candidates.begin(), m_candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.votes > b.votes; });
    if (!m_candidates.empty())
        m_reference = {m_candidates.front().size, m_candidates.front().x, m_candidates.front().y};
    m_successes = 0;
    m_candidates.clear();
}

bool RimEllipseTracker::Track(cv::Mat& image, cv::RotatedRect& ellipse, std::vector<cv::Point>& rimPoints)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (image.empty() || image.type() != CV_8UC3)
        return false;
    // The caller's image is changed in place, and the reported ellipse and rim points are in the
    // coordinates of this reduced image: 640 x 480 becomes 480 x 360.
    cv::resize(image, image, cv::Size((image.cols * 3) / 4, (image.rows * 3) / 4), 0, 0, cv::INTER_LINEAR);
    // Erosion takes the minimum per channel, so a pixel can stay pure green only where green is at
    // full value throughout its 7 x 7 window. This trims the borders of green areas and removes
    // small specks.
    cv::erode(image, image, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(7, 7)));
    const cv::Vec3b green(0, 255, 0), red(0, 0, 255);
    image.forEach<cv::Vec3b>([&](cv::Vec3b& pixel, const int*) {
        if (pixel != green)
            pixel = red;
    });
    cv::Mat edges;
    cv::Canny(image, edges, 100, 150, 3, false);
    CleanEdges(edges);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    if (contours.empty())
        return false;
    // The canvas is taller than the image so that the part of an ellipse reaching below the bottom
    // edge can still be drawn and crossed.
    cv::Mat canvas = cv::Mat::zeros(static_cast<int>(image.rows * 1.4), image.cols, CV_8UC3);

    std::vector<Record> records;
    for (const std::vector<cv::Point>& contour : contours) {
        // The size counts the points left after straight runs are compressed, not the length in
        // pixels. At least 201 are needed, which also satisfies the five that fitEllipse requires.
        if (static_cast<int>(contour.size()) <= kMinContour)
            continue;
        Record record;
        long long sx = 0, sy = 0;
        for (const cv::Point& p : contour) {
            sx += p.x;
            sy += p.y;
        }
        const long long n = static_cast<long long>(contour.size());
        record.meanX = static_cast<int>(sx / n);
        record.meanY = static_cast<int>(sy / n);
        record.size = static_cast<int>(contour.size());
        record.ellipse = cv::fitEllipse(contour);
        const cv::Point2f c = record.ellipse.center;
        record.inside = c.x >= 0 && c.x <= image.cols && c.y >= 0 && c.y <= image.rows;
        records.push_back(record);
    }
    // A storing call never reports an ellipse. Past the limit the oldest records go first. An
    // image without contours returns earlier and leaves the phase as it was.
    if (m_collecting) {
        m_stored.insert(m_stored.end(), records.begin(), records.end());
        if (m_stored.size() > kMaxStoredEllipses)
            m_stored.erase(m_stored.begin(), m_stored.end() - static_cast<std::ptrdiff_t>(kMaxStoredEllipses));
        m_collecting = false;
        return false;
    }

    // Voting comes before the comparison, so this image is already judged by the new reference.
    if (m_successes == 5)
        Vote();
    bool reported = false;
    bool agreed = false;
    for (const Record& k : records) {
        for (const Record& s : m_stored) {
            if (!k.inside || !s.inside)
                continue;
            if (!RimPositionsNear(k.ellipse.center.x, k.ellipse.center.y, s.ellipse.center.x, s.ellipse.center.y) ||
                !RimPositionsNear(float(k.meanX), float(k.meanY), float(s.meanX), float(s.meanY)))
                continue;
            if (!reported && RimSizeNear(k.size, m_reference.size) &&
                RimPositionsNear(float(k.meanX), float(k.meanY), float(m_reference.x), float(m_reference.y))) {
                cv::ellipse(canvas, k.ellipse, cv::Scalar(255, 255, 255), 1);
                // The outline is drawn without antialiasing, so its pixels match pure white
                // exactly. The crossings are appended from top to bottom, and earlier content of
                // rimPoints stays.
                const std::vector<cv::Point> crossings =
                    ColumnCrossings(canvas, static_cast<int>(k.ellipse.center.x), cv::Vec3b(255, 255, 255));
                rimPoints.insert(rimPoints.end(), crossings.begin(), crossings.end());
                ellipse = k.ellipse;
                reported = true;
            }
            agreed = true;
            // Added once per matching stored ellipse: a contour that matches three of them enters
            // three times and weighs more in the vote.
            m_candidates.push_back({k.size, k.meanX, k.meanY, 0});
        }
    }
    // However many pairs matched, the call counts as one success. Without a match the stored
    // ellipses stay and the next storing call adds to them.
    if (agreed) {
        m_stored.clear();
        ++m_successes;
    }
    m_collecting = true;
    return reported;
}

bool TrackRimEllipse(cv::Mat& image, cv::RotatedRect& ellipse, std::vector<cv::Point>& rimPoints)
{
    return RimEllipseTracker::Shared().Track(image, ellipse, rimPoints);
}

std::vector<cv::Point> ColumnCrossings(const cv::Mat& canvas, int column, const cv::Vec3b& colour)
{
    std::vector<cv::Point> points;
    if (column < 0 || column >= canvas.cols)
        return points;
    for (int row = 0; row < canvas.rows; ++row)
        if (canvas.at<cv::Vec3b>(row, column) == colour)
            points.emplace_back(column, row);
    return points;
}

// Thins the edges in place, in row order, so later pixels see the neighbours as already cleaned.
// Any non-zero value remains an edge; 200 only marks end points and the surroundings of removed
// junctions.
void CleanEdges(cv::Mat& edges)
{
    if (edges.empty() || edges.type() != CV_8UC1)
        return;
    const int rows = edges.rows, cols = edges.cols;
    auto at = [&](int r, int c) -> uchar {
        return (r < 0 || c < 0 || r >= rows || c >= cols) ? uchar(0) : edges.at<uchar>(r, c);
    };
    // The ring of eight neighbours in circular order.
    static const int ring[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uchar& p = edges.at<uchar>(r, c);
            if (!p)
                continue;
            // Breaks up filled corners of a 2 x 2 block while keeping a diagonal or straight
            // connection: with all four set, for instance, only the upper two remain.
            if (r + 1 < rows && c + 1 < cols) {
                uchar& R = edges.at<uchar>(r, c + 1);
                uchar& D = edges.at<uchar>(r + 1, c);
                uchar& DR = edges.at<uchar>(r + 1, c + 1);
                if (!R && D && DR) {
                    D = 0;
                } else if (R && D && DR) {
                    D = 0;
                    DR = 0;
                } else if (R && D && !DR) {
                    p = 0;
                }
            }
            if (!p)
                continue;
            // Counts switches between set and unset around the pixel: 0 means isolated, 2 one
            // group of neighbours as at a line's end, 4 a line passing through, which stays as it
            // is, and 6 or more a junction, which is removed.
            int changes = 0;
            for (int i = 0; i < 8; ++i) {
                const bool a = at(r + ring[i][0], c + ring[i][1]) != 0;
                const bool b = at(r + ring[(i + 1) % 8][0], c + ring[(i + 1) % 8][1]) != 0;
                changes += a != b;
            }
            if (changes == 0) {
                p = 0;
            } else if (changes == 2) {
                p = 200;
            } else if (changes > 5) {
                p = 0;
                // These four neighbours were scanned before this pixel, so the loop will not
                // revisit them and their mark must be set here.
                static const int visited[4][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}};
                for (const auto& v : visited) {
                    const int rr = r + v[0], cc = c + v[1];
                    if (rr >= 0 && cc >= 0 && cc < cols && edges.at<uchar>(rr, cc) == 255)
                        edges.at<uchar>(rr, cc) = 200;
                }
            }
        }
    }
}
