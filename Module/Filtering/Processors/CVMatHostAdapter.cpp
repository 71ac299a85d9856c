/*
 * Presents a matrix's pixels as a host image without copying them.
 */
#include "Module/Filtering/Processors/CVMatHostAdapter.h"

namespace orbq::filters {

namespace {

bool Usable(const cv::Mat& matrix)
{
    return matrix.dims > 0 && matrix.data && matrix.isContinuous();
}

} // namespace

CVMatHostAdapter::CVMatHostAdapter(const cv::Mat& matrix)
    : m_matrix(matrix)
{
}

FilterImageDesc CVMatHostAdapter::GetDescription() const
{
    // An empty description marks the matrix as unusable; the data getters do not check this
    // themselves.
    if (!Usable(m_matrix))
        return {};
    FilterImageDesc desc;
    desc.width = m_matrix.cols;
    desc.height = m_matrix.rows;
    desc.channels = m_matrix.channels();
    // 640 columns of 3 bytes give a stride of 1920. The product is formed in 64 bits and then
    // narrowed.
    desc.stride = int(std::int64_t(m_matrix.cols) * std::int64_t(m_matrix.elemSize()));
    return desc;
}

void* CVMatHostAdapter::GetMutableData()
{
    return m_matrix.data;
}

const void* CVMatHostAdapter::GetData() const
{
    return m_matrix.data;
}

std::uint64_t CVMatHostAdapter::GetDataSize() const
{
    // The same test as in GetDescription keeps size and description in agreement.
    if (!Usable(m_matrix))
        return 0;
    return std::uint64_t(m_matrix.total()) * m_matrix.elemSize();
}

} // namespace orbq::filters
