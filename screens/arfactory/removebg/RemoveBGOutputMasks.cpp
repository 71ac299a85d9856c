#include "screens/arfactory/removebg/RemoveBGOutputMasks.h"

#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/ImageLimits.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int64_t kMaxMaskEntryBytes = int64_t(64) << 20;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// At most limit + 1 bytes of the entry, so an oversized one shows itself.
bool ReadEntry(vzip::IZipArchive& archive, const std::string& name, QByteArray& bytes)
{
    const std::shared_ptr<vzip::IZipFileStream> entry = archive.OpenEntry(name, std::string());
    if (!entry || !entry->IsOpen())
        return false;
    bytes.clear();
    char chunk[65536];
    while (bytes.size() <= kMaxMaskEntryBytes) {
        const int64_t read = entry->Read(chunk, sizeof(chunk));
        if (read < 0)
            return false;
        if (read == 0)
            break;
        bytes.append(chunk, static_cast<int>(read));
    }
    return true;
}

} // namespace

std::string FindEntryWithSuffix(const std::vector<std::string>& names, const std::string& suffix)
{
    const std::string lowerSuffix = Lower(suffix);
    for (const std::string& name : names) {
        const std::string lowerName = Lower(name);
        if (lowerName.size() >= lowerSuffix.size()
            && lowerName.compare(lowerName.size() - lowerSuffix.size(), lowerSuffix.size(), lowerSuffix) == 0)
            return name;
    }
    return std::string();
}

bool ReadReplyMaskPng(const QByteArray& reply, QByteArray& bytes, QString& failure)
{
    failure.clear();
    bytes.clear();
    const std::shared_ptr<vstreams::IStream> stream = vstreams::MakeMemoryStream(std::make_shared<QByteArray>(reply));
    const std::shared_ptr<vzip::IZipArchive> archive = stream ? vzip::OpenArchiveStream(stream) : nullptr;
    if (!archive) {
        failure = QStringLiteral("the service's reply is not a ZIP archive");
        return false;
    }
    const std::string name = FindEntryWithSuffix(archive->EntryNames(), ".png");
    if (name.empty()) {
        failure = QStringLiteral("the service's reply holds no mask");
        return false;
    }
    if (!ReadEntry(*archive, name, bytes)) {
        failure = QStringLiteral("the service's mask cannot be read");
        bytes.clear();
        return false;
    }
    if (bytes.size() > kMaxMaskEntryBytes) {
        failure = QStringLiteral("the service's mask is larger than 64 MiB");
        bytes.clear();
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (vimage::ReadEncodedSize(header, static_cast<size_t>(bytes.size()), width, height) != vimage::EncodedFormat::Png
        || !vimage::IsPlausibleImageSize(width, height, static_cast<size_t>(bytes.size()), vimage::kPngPixelsPerByte)) {
        failure = QStringLiteral("the service's mask is not a readable PNG image");
        bytes.clear();
        return false;
    }
    return true;
}

std::shared_ptr<vimage::IImage> DecodeReplyMask(const QByteArray& reply, QString& failure)
{
    QByteArray bytes;
    if (!ReadReplyMaskPng(reply, bytes, failure))
        return {};
    const auto size = static_cast<size_t>(bytes.size());
    const std::shared_ptr<vstreams::IStream> pngStream = vstreams::MakeMemoryStream(std::make_shared<QByteArray>(bytes));
    std::shared_ptr<vimage::IImage> mask = pngStream ? vimage::opencv::CreatePngDecoder()->Decode(pngStream, size) : nullptr;
    if (!mask)
        failure = QStringLiteral("the service's mask is not a readable PNG image");
    return mask;
}

RemoveBGOutputMasksArrayImp::RemoveBGOutputMasksArrayImp(std::vector<std::shared_ptr<QByteArray>> replies)
    : m_replies(std::move(replies))
{
}

size_t RemoveBGOutputMasksArrayImp::Count()
{
    return m_replies.size();
}

std::shared_ptr<vimage::IImage> RemoveBGOutputMasksArrayImp::GetImage(size_t index)
{
    if (index >= m_replies.size() || !m_replies[index])
        return {};
    QString failure;
    return DecodeReplyMask(*m_replies[index], failure);
}

std::shared_ptr<vimage::IImageArray> CreateRemoveBGOutputMasksArray(const std::vector<std::shared_ptr<QByteArray>>& replies)
{
    if (replies.empty())
        return {};
    return std::make_shared<RemoveBGOutputMasksArrayImp>(replies);
}
