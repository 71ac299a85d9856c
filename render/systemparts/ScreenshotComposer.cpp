#include "render/systemparts/ScreenshotComposer.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "render/systemparts/ImageFiles.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include <mutex>
#include <vector>

namespace {

const char* const kSection = "VexaScreenshot";

struct Part
{
    bool solid = false;
    bool textured = false;
    bool wireframe = false;
    bool lighted = false;
    QSize resolution;
    QRect region;
};

struct Composition
{
    QString background;
    std::vector<Part> parts;
};

bool ValidSide(int side) { return side > 0 && side <= ScreenshotComposer::kMaxSide; }

// False when the composition is missing or a value is out of range.
bool ReadComposition(SettingsStore& store, const QString& name, Composition& out)
{
    if (!SettingsNode::IsValidName(name))
        return false;
    std::lock_guard<std::recursive_mutex> hold(store.TreeMutex());
    const SettingsNode& node = store.FindNode(QString::fromLatin1(kSection) + QLatin1Char('/') + name);
    if (node.IsNull())
        return false;
    out.background = node.GetString();
    const int count = node.Child(QStringLiteral("PartCount")).GetInt();
    if (count < 0 || count > ScreenshotComposer::kMaxParts)
        return false;
    const SettingsNode& parts = node.Child(QStringLiteral("Parts"));
    for (int i = 0; i < count; ++i) {
        const SettingsNode& p = parts.Child(QStringLiteral("ScreenShotPart%1").arg(i));
        if (p.IsNull())
            return false;
        Part part;
        part.solid = p.Child(QStringLiteral("Solid")).GetBool();
        part.textured = p.Child(QStringLiteral("Textured")).GetBool();
        part.wireframe = p.Child(QStringLiteral("Wireframe")).GetBool();
        part.lighted = p.Child(QStringLiteral("Lighted")).GetBool();
        part.resolution = QSize(p.Child(QStringLiteral("ResX")).GetInt(), p.Child(QStringLiteral("ResY")).GetInt());
        part.region = QRect(p.Child(QStringLiteral("RegionX")).GetInt(), p.Child(QStringLiteral("RegionY")).GetInt(),
                            p.Child(QStringLiteral("RegionWidth")).GetInt(),
                            p.Child(QStringLiteral("RegionHeight")).GetInt());
        if (!ValidSide(part.resolution.width()) || !ValidSide(part.resolution.height())
            || !ValidSide(part.region.width()) || !ValidSide(part.region.height()) || part.region.x() < 0
            || part.region.y() < 0 || part.region.right() >= ScreenshotComposer::kMaxSide
            || part.region.bottom() >= ScreenshotComposer::kMaxSide)
            return false;
        out.parts.push_back(part);
    }
    return true;
}

QImage Canvas(const Composition& composition)
{
    if (!composition.background.isEmpty()) {
        const QString path = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                             + composition.background);
        QImage background(path);
        if (!background.isNull())
            return background.convertToFormat(QImage::Format_ARGB32);
    }
    QRect bounds;
    for (const Part& part : composition.parts)
        bounds |= part.region;
    QImage canvas(qMax(1, bounds.right() + 1), qMax(1, bounds.bottom() + 1), QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    return canvas;
}

} // namespace

ScreenshotComposer& ScreenshotComposer::Instance()
{
    static ScreenshotComposer composer(SettingsStore::Instance(), nullptr);
    return composer;
}

ScreenshotComposer::ScreenshotComposer(SettingsStore* store, MeshMode* meshMode)
    : m_store(store)
    , m_meshMode(meshMode)
{
}

MeshMode* ScreenshotComposer::Mesh() const
{
    if (m_meshMode)
        return m_meshMode;
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    return modes ? &modes->GetMeshMode() : nullptr;
}

bool ScreenshotComposer::Compose(const QString& name, QImage& image)
{
    Composition composition;
    MeshMode* meshMode = Mesh();
    if (!m_store || !meshMode || !ReadComposition(*m_store, name, composition))
        return false;
    QImage canvas = Canvas(composition);
    if (canvas.isNull())
        return false;
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const Part& part : composition.parts) {
            const QImage shot = meshMode->Screenshot(part.resolution.width(), part.resolution.height(), part.solid,
                                                       part.textured, part.wireframe, part.lighted, false, 0.0f,
                                                       0.0f, 0.0f, 0.0f);
            if (shot.isNull())
                return false;
            painter.drawImage(part.region, shot);
        }
    }
    image = canvas;
    return true;
}

bool ScreenshotComposer::Save(const QString& name, const QString& path)
{
    QImage image;
    if (!Compose(name, image))
        return false;
    return renderimages::SaveImageAtomically(image, path, 100);
}
