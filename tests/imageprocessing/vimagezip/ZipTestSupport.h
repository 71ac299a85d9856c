#pragma once

#include "imageprocessing/vimage/IImageArray.h"

#include <string>
#include <vector>

namespace ziptest {

// Gray 2 x 2 images whose pixels hold base + index; positions in `holes`
// give no image.
class NumberedArray : public vimage::IImageArray
{
public:
    explicit NumberedArray(size_t count, std::vector<size_t> holes = {});
    size_t Count() override { return m_count; }
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override;

private:
    size_t m_count;
    std::vector<size_t> m_holes;
};

int ValueOf(const std::shared_ptr<vimage::IImage>& image);
// Writes a PNG of NumberedArray's kind holding `value` to the path.
void WritePng(const std::string& path, int value);

// Runs a program with arguments in a folder; its exit code and output.
struct ToolResult
{
    int exitCode = -1;
    std::string output;
};
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder = std::string());

} // namespace ziptest
