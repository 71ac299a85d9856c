#pragma once

#include <QVector3D>
#include <QVector4D>

#include <memory>
#include <vector>

namespace VexaRender {

class IRenderManager;
class IRenderObject;
class IScene;

// Outlined squares that mark measured points and the diagonal planes of
// measured boxes. One render object, rebuilt on every change.
class MeasureMarkers
{
public:
    MeasureMarkers(IRenderManager* manager, std::shared_ptr<IScene> scene);
    ~MeasureMarkers();
    MeasureMarkers(const MeasureMarkers&) = delete;
    MeasureMarkers& operator=(const MeasureMarkers&) = delete;

    // Entry i: a square of sizes[i] at positions[i] in colours[i]; kinds 0 to
    // 2 tilt it onto a diagonal plane of its box. The old markers go first;
    // lists of different lengths, or none, draw nothing.
    void Set(const std::vector<QVector3D>& sizes, const std::vector<QVector3D>& positions,
             const std::vector<QVector4D>& colours, const std::vector<int>& kinds);
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    const std::shared_ptr<IRenderObject>& Object() const { return m_object; }

private:
    void RemoveObject();

    IRenderManager* m_manager;
    std::shared_ptr<IScene> m_scene;
    std::shared_ptr<IRenderObject> m_object;
    bool m_visible = false;
};

// The horizontal plane at which the turntable cut screen cuts the model.
class CutPlane
{
public:
    CutPlane(IRenderManager* manager, std::shared_ptr<IScene> scene);
    ~CutPlane();
    CutPlane(const CutPlane&) = delete;
    CutPlane& operator=(const CutPlane&) = delete;

    // A new plane object of the given extent at the centre.
    void Place(const QVector3D& size, const QVector3D& centre);
    // Moves the plane to (0, height, 0); its size stays.
    void SetHeight(float height);
    float GetHeight() const { return m_height; }
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    const std::shared_ptr<IRenderObject>& Object() const { return m_object; }

private:
    IRenderManager* m_manager;
    std::shared_ptr<IScene> m_scene;
    std::shared_ptr<IRenderObject> m_object;
    bool m_visible = false;
    float m_height = 0.0f;
    QVector4D m_ambient{0.14f, 0.71f, 0.3f, 0.6f};
    QVector4D m_diffuse{0.14f, 0.71f, 0.3f, 0.6f};
};

} // namespace VexaRender
