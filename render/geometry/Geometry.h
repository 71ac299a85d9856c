#pragma once

#include <QString>

#include <memory>
#include <vector>

class QOpenGLBuffer;
class QOpenGLShaderProgram;
class QOpenGLVertexArrayObject;

namespace VexaRender {

class IRenderManager;

class IGeometry
{
public:
    virtual ~IGeometry() = default;
    // flags: layout bits (see Geometry). False only when the render manager's
    // context cannot be made current; null data, no flags or no vertices
    // change nothing and answer true.
    virtual bool Build(int flags, int vertexCount, const void* vertexData, int indexCount, int indexType,
                       const void* indexData) = 0;
    // Draws with the program the caller has bound.
    virtual void Draw(int mode, const std::shared_ptr<QOpenGLShaderProgram>& program) = 0;
};

// Layout bits of Build, interleaved in this order:
//  0x1 "position" 3 floats, or 0x2 "position" 4 floats (only without 0x1);
//  0x4 "normal" 3 floats, or 0x8 "normal" 4 floats (only without 0x4);
//  0x10 "texCoord", 0x20 "texCoord2", 0x40 "texCoord3", 0x80 "texCoord4",
//  2 floats each; 0x100 "vertexColor" 4 unsigned bytes.
//
// GPU objects live in the render manager's context; the manager must
// outlive the geometry. GUI thread only.
class Geometry : public IGeometry
{
public:
    struct Attribute
    {
        QString name;
        int components = 0;
        int glType = 0;
        int offset = 0;
    };

    explicit Geometry(IRenderManager* manager);
    ~Geometry() override;
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    bool Build(int flags, int vertexCount, const void* vertexData, int indexCount, int indexType,
               const void* indexData) override;
    void Draw(int mode, const std::shared_ptr<QOpenGLShaderProgram>& program) override;

    // The interleaved layout the flags give (stride in bytes).
    static std::vector<Attribute> LayoutFor(int flags, int& stride);

    int Stride() const { return m_stride; }
    int VertexCount() const { return m_vertexCount; }
    int IndexCount() const { return m_indexCount; }
    int IndexType() const { return m_indexType; }
    const std::vector<Attribute>& Attributes() const { return m_attributes; }
    bool HasIndexBuffer() const { return m_indexBuffer != nullptr; }
    // Byte sizes of the uploaded buffers as the driver reports them; -1
    // without the buffer or a current context.
    int VertexBufferBytes() const;
    int IndexBufferBytes() const;
    // How often the attribute bindings were made (for diagnostics).
    int BindingCount() const { return m_bindingCount; }

private:
    void ReleaseObjects();
    void BindAttributes(QOpenGLShaderProgram& program);

    IRenderManager* m_manager;
    std::unique_ptr<QOpenGLBuffer> m_vertexBuffer;
    std::unique_ptr<QOpenGLBuffer> m_indexBuffer;
    std::unique_ptr<QOpenGLVertexArrayObject> m_vao;
    int m_stride = 0;
    int m_vertexCount = 0;
    int m_indexCount = 0;
    int m_indexType = 0;
    std::vector<Attribute> m_attributes;
    bool m_bound = false;
    std::shared_ptr<QOpenGLShaderProgram> m_lastProgram;
    // Attribute locations enabled in the vertex array object.
    std::vector<int> m_enabledLocations;
    int m_bindingCount = 0;
};

} // namespace VexaRender
