#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/Indexers/IIndexer.h"

#include <cstdint>
#include <memory>
#include <vector>

// Arrays that hold or wrap other arrays. None takes a lock of its own: the
// indexed array is read-only; the memory array is filled before it is read;
// an out-of-crop array makes its fill image on first use and serves one
// thread at a time.
namespace vimage {

// An array of images appended to it.
class IMemoryImageArray : public IImageArray
{
public:
    // Stores the pointer as it is, an empty one included.
    virtual void Append(std::shared_ptr<IImage> image) = 0;
};

// Reorders or repeats a source array: position i shows the source image at
// the indexer's index for i.
class IndexedImageArrayImp : public IImageArray
{
public:
    IndexedImageArrayImp(std::shared_ptr<IImageArray> source, vutil::IndexerPtr indexer);
    size_t Count() override;
    std::shared_ptr<IImage> GetImage(size_t index) override;

private:
    std::shared_ptr<IImageArray> m_source;
    vutil::IndexerPtr m_indexer;
};

// Returns the held pointers themselves, not clones.
class MemoryImageArrayImp : public IMemoryImageArray
{
public:
    size_t Count() override;
    std::shared_ptr<IImage> GetImage(size_t index) override;
    void Append(std::shared_ptr<IImage> image) override;

private:
    std::vector<std::shared_ptr<IImage>> m_images;
};

// A rectangle as fractions of an image's width and height.
struct RelativeRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Keeps a rectangle of each source image and paints everything else with a
// colour (bytes as vimage::opencv::FillImage). The painted image is made
// once, from the first image read; an image of another layout later gives
// an empty pointer.
class OutOfCropFillArrayImp : public IImageArray
{
public:
    OutOfCropFillArrayImp(std::shared_ptr<IImageArray> source, uint32_t colour, ImageRect rect);
    size_t Count() override;
    std::shared_ptr<IImage> GetImage(size_t index) override;

protected:
    virtual ImageRect RectFor(const IImage& image) const;

private:
    std::shared_ptr<IImageArray> m_source;
    uint32_t m_colour;
    ImageRect m_rect;
    std::shared_ptr<IImage> m_fill;
};

// As OutOfCropFillArrayImp with the rectangle in fractions of each image:
// the corner rounded from (size - 1) x fraction, the size truncated from
// size x fraction.
class OutOfCropFillArrayRelativeImp : public OutOfCropFillArrayImp
{
public:
    OutOfCropFillArrayRelativeImp(std::shared_ptr<IImageArray> source, uint32_t colour, RelativeRect rect);

protected:
    ImageRect RectFor(const IImage& image) const override;

private:
    RelativeRect m_relative;
};

// Empty when either is empty.
std::shared_ptr<IImageArray> CreateIndexedImageArray(std::shared_ptr<IImageArray> source, vutil::IndexerPtr indexer);
std::shared_ptr<IMemoryImageArray> CreateMemoryImageArray();
// Empty when the source is empty.
std::shared_ptr<IImageArray> CreateOutOfCropFillArray(std::shared_ptr<IImageArray> source, uint32_t colour,
                                                      ImageRect rect);
std::shared_ptr<IImageArray> CreateOutOfCropFillArrayRelative(std::shared_ptr<IImageArray> source, uint32_t colour,
                                                              RelativeRect rect);

} // namespace vimage
