#include "imageprocessing/vimagelegacy/LegacyArrays.h"

#include "imageprocessing/vimagecodecs/CvCodecs.h"

namespace vimage {
namespace legacy {

ImageActionArrayImp::ImageActionArrayImp(std::shared_ptr<ImageArray> source, std::shared_ptr<IImageAction> action)
    : m_source(std::move(source))
    , m_action(std::move(action))
{
}

size_t ImageActionArrayImp::Count()
{
    return m_source->Count();
}

bool ImageActionArrayImp::Append(std::shared_ptr<IImage> image)
{
    return m_source->Append(std::move(image));
}

std::shared_ptr<IImage> ImageActionArrayImp::GetImage(size_t position)
{
    const auto image = m_source->GetImage(position);
    if (!image)
        return {};
    return m_action->Apply(image.get());
}

bool ImageActionArrayImp::IsReadOnly()
{
    return m_source->IsReadOnly();
}

std::shared_ptr<IImage> ImageFileListArrayImp::GetImage(size_t position)
{
    if (position >= m_files.size())
        return {};
    return opencv::LoadImage(m_files[position]);
}

std::shared_ptr<ImageArray> CreateImageActionArray(std::shared_ptr<ImageArray> source,
                                                   std::shared_ptr<IImageAction> action)
{
    if (!source || !action)
        return {};
    return std::make_shared<ImageActionArrayImp>(std::move(source), std::move(action));
}

std::shared_ptr<ImageArray> CreateImageFileListArray(const std::vector<std::string>& paths)
{
    return std::make_shared<ImageFileListArrayImp>(paths);
}

} // namespace legacy
} // namespace vimage
