#include "render/geometry/Geometry.h"

#include "render/core/IRenderManager.h"
#include "render/core/RenderRegistry.h"

#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>

#include <algorithm>

namespace VexaRender {

namespace {

struct LayoutBit
{
    int bit;
    int excludedBy; // a bit that takes the attribute's place, or 0
    const char* name;
    int components;
    int glType;
    int bytes;
};

constexpr LayoutBit kLayout[] = {
    {0x1, 0, "position", 3, GL_FLOAT, 12},
    {0x2, 0x1, "position", 4, GL_FLOAT, 16},
    {0x4, 0, "normal", 3, GL_FLOAT, 12},
    {0x8, 0x4, "normal", 4, GL_FLOAT, 16},
    {0x10, 0, "texCoord", 2, GL_FLOAT, 8},
    {0x20, 0, "texCoord2", 2, GL_FLOAT, 8},
    {0x40, 0, "texCoord3", 2, GL_FLOAT, 8},
    {0x80, 0, "texCoord4", 2, GL_FLOAT, 8},
    {0x100, 0, "vertexColor", 4, GL_UNSIGNED_BYTE, 4},
};

int IndexSize(int indexType)
{
    if (indexType == GL_UNSIGNED_SHORT)
        return 2;
    if (indexType == GL_UNSIGNED_INT)
        return 4;
    return 1;
}

std::unique_ptr<QOpenGLBuffer> Upload(QOpenGLBuffer::Type type, const void* data, qint64 bytes)
{
    auto buffer = std::make_unique<QOpenGLBuffer>(type);
    if (!buffer->create() || !buffer->bind())
        return nullptr;
    buffer->setUsagePattern(QOpenGLBuffer::StaticDraw);
    buffer->allocate(data, static_cast<int>(bytes));
    buffer->release();
    return buffer;
}

// The driver answers the size of the buffer bound to the buffer's target.
int BoundSize(QOpenGLBuffer& buffer)
{
    if (!buffer.bind())
        return -1;
    const int size = buffer.size();
    buffer.release();
    return size;
}

} // namespace

Geometry::Geometry(IRenderManager* manager)
    : m_manager(manager)
{
}

Geometry::~Geometry()
{
    // Without the context the GPU objects cannot be named; Qt's own guards
    // then drop them with the context.
    if (EnsureCurrent(m_manager))
        ReleaseObjects();
}

void Geometry::ReleaseObjects()
{
    if (m_vao)
        m_vao->destroy();
    if (m_vertexBuffer)
        m_vertexBuffer->destroy();
    if (m_indexBuffer)
        m_indexBuffer->destroy();
    m_vao.reset();
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
    m_enabledLocations.clear();
}

std::vector<Geometry::Attribute> Geometry::LayoutFor(int flags, int& stride)
{
    std::vector<Attribute> attributes;
    stride = 0;
    for (const LayoutBit& entry : kLayout) {
        if (!(flags & entry.bit) || (flags & entry.excludedBy))
            continue;
        attributes.push_back({QString::fromLatin1(entry.name), entry.components, entry.glType, stride});
        stride += entry.bytes;
    }
    return attributes;
}

bool Geometry::Build(int flags, int vertexCount, const void* vertexData, int indexCount, int indexType,
                     const void* indexData)
{
    if (!EnsureCurrent(m_manager))
        return false;
    if (!vertexData || flags == 0 || vertexCount <= 0)
        return true;

    ReleaseObjects();
    m_attributes = LayoutFor(flags, m_stride);
    m_vertexCount = vertexCount;
    m_indexCount = indexCount;
    m_indexType = indexType;
    // The new vertex array object has no bindings, whatever program drew last.
    m_bound = false;
    m_lastProgram.reset();

    m_vertexBuffer = Upload(QOpenGLBuffer::VertexBuffer, vertexData, static_cast<qint64>(vertexCount) * m_stride);
    if (indexCount > 0 && indexType != 0 && indexData) {
        m_indexBuffer = Upload(QOpenGLBuffer::IndexBuffer, indexData,
                               static_cast<qint64>(indexCount) * IndexSize(indexType));
    }
    m_vao = std::make_unique<QOpenGLVertexArrayObject>();
    return m_vertexBuffer && m_vao->create();
}

void Geometry::BindAttributes(QOpenGLShaderProgram& program)
{
    std::vector<int> enabled;
    for (const Attribute& attribute : m_attributes) {
        const int location = program.attributeLocation(attribute.name);
        if (location < 0)
            continue;
        program.enableAttributeArray(location);
        program.setAttributeBuffer(location, static_cast<GLenum>(attribute.glType), attribute.offset,
                                   attribute.components, m_stride);
        enabled.push_back(location);
    }
    // Arrays the previous program used at other locations would otherwise
    // stay enabled in the vertex array object.
    for (int location : m_enabledLocations)
        if (std::find(enabled.begin(), enabled.end(), location) == enabled.end())
            program.disableAttributeArray(location);
    m_enabledLocations = std::move(enabled);
    ++m_bindingCount;
}

void Geometry::Draw(int mode, const std::shared_ptr<QOpenGLShaderProgram>& program)
{
    if (!program || !m_vertexBuffer || !m_vao || !EnsureCurrent(m_manager))
        return;
    QOpenGLContext* context = m_manager->GetContext();
    if (!context || !context->isValid() || !context->functions())
        return;
    QOpenGLFunctions* gl = context->functions();

    if (program != m_lastProgram)
        m_bound = false;
    if (!m_bound) {
        m_vao->bind();
        m_vertexBuffer->bind();
        if (m_indexBuffer)
            m_indexBuffer->bind();
        BindAttributes(*program);
        m_vao->release();
        m_vertexBuffer->release();
        if (m_indexBuffer)
            m_indexBuffer->release();
        m_bound = true;
    }

    m_vao->bind();
    m_vertexBuffer->bind();
    if (m_indexBuffer) {
        m_indexBuffer->bind();
        gl->glDrawElements(static_cast<GLenum>(mode), m_indexCount, static_cast<GLenum>(m_indexType), nullptr);
        m_indexBuffer->release();
    } else {
        gl->glDrawArrays(static_cast<GLenum>(mode), 0, m_vertexCount);
    }
    m_vertexBuffer->release();
    m_vao->release();
    m_lastProgram = program;
}

int Geometry::VertexBufferBytes() const
{
    if (!m_vertexBuffer || !EnsureCurrent(m_manager))
        return -1;
    return BoundSize(*m_vertexBuffer);
}

int Geometry::IndexBufferBytes() const
{
    if (!m_indexBuffer || !EnsureCurrent(m_manager))
        return -1;
    return BoundSize(*m_indexBuffer);
}

} // namespace VexaRender
