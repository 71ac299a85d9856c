/*
 * Feeds mask images through a PNG encoder into a container builder that writes to a new temporary
 * file. Whether the builder exists is the one piece of state: without it, Add and Finish do
 * nothing.
 */
#include "imageprocessing/vimagecontainer/AlphaImportWrapper.h"

#include "imageprocessing/vimagecodecs/CvCodecs.h"

namespace vimage {

AlphaImportWrapperImp::AlphaImportWrapperImp(std::shared_ptr<IImageEncoder> encoder,
                                             std::shared_ptr<vstreams::ITempFolder> tempFolder)
{
    if (!encoder || !tempFolder)
        return;
    std::shared_ptr<vstreams::IStream> stream = tempFolder->CreateTempFile("", false);
    // A missing stream needs no check here: the builder factory answers it with an empty builder.
    m_builder = CreateImageContainerBuilder(std::move(encoder), std::move(stream));
}

void AlphaImportWrapperImp::Add(std::shared_ptr<IImage> image)
{
    if (m_builder && image)
        m_builder->Add(std::move(image));
}

std::shared_ptr<IImageContainer> AlphaImportWrapperImp::Finish()
{
    return m_builder ? m_builder->Finish() : nullptr;
}

std::shared_ptr<IAlphaImportWrapper> CreateAlphaImportWrapper(std::shared_ptr<vstreams::ITempFolder> tempFolder)
{
    if (!tempFolder)
        return {};
    return std::make_shared<AlphaImportWrapperImp>(opencv::CreatePngEncoder(1), std::move(tempFolder));
}

} // namespace vimage
