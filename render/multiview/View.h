#pragma once

#include "render/scheduler/IScheduler.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>

namespace VexaRender {

class IEventHandler;
class IScene;
class MultiViewPanel;

// One view of a multi-view panel: what it shows, its caption, its aspect
// ratio and input handler; the panel lays it out and draws it.
class IView
{
public:
    virtual ~IView() = default;
    virtual void SetScene(std::shared_ptr<IScene> scene) = 0;
    // An empty task removes the overlay.
    virtual void SetPaintTask(PaintTask task, std::weak_ptr<TaskUserData> data) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetCaptionFont(const QFont& font) = 0;
    virtual void SetCaptionColor(const QColor& colour) = 0;
    // 0 or less in either value fills the whole cell.
    virtual void SetAspectRatio(int width, int height) = 0;
    virtual std::shared_ptr<IScene> GetScene() const = 0;
    virtual QString GetCaption() const = 0;
    virtual QFont GetCaptionFont() const = 0;
    virtual QColor GetCaptionColor() const = 0;
    // Laid out by the panel, in device pixels from the widget's top left.
    virtual int GetX() const = 0;
    virtual int GetTop() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetEventHandler(std::weak_ptr<IEventHandler> handler) = 0;
};

// Where a view lies: x and the bottom-origin y (for GL), width, height and
// the top-origin y (for painting and input), in device pixels.
struct ViewRect
{
    int x = 0;
    int bottomY = 0;
    int width = 0;
    int height = 0;
    int top = 0;
};

class View : public IView
{
public:
    explicit View(const MultiViewPanel* panel)
        : m_panel(panel)
    {
    }

    void SetScene(std::shared_ptr<IScene> scene) override { m_scene = std::move(scene); }
    void SetPaintTask(PaintTask task, std::weak_ptr<TaskUserData> data) override
    {
        m_paintTask = std::move(task);
        m_paintData = std::move(data);
    }
    void SetCaption(const QString& caption) override { m_caption = caption; }
    void SetCaptionFont(const QFont& font) override { m_captionFont = font; }
    void SetCaptionColor(const QColor& colour) override { m_captionColor = colour; }
    void SetAspectRatio(int width, int height) override
    {
        m_aspectWidth = width;
        m_aspectHeight = height;
    }
    std::shared_ptr<IScene> GetScene() const override { return m_scene; }
    QString GetCaption() const override { return m_caption; }
    QFont GetCaptionFont() const override { return m_captionFont; }
    QColor GetCaptionColor() const override { return m_captionColor; }
    int GetX() const override { return m_rect.x; }
    int GetTop() const override { return m_rect.top; }
    int GetWidth() const override { return m_rect.width; }
    int GetHeight() const override { return m_rect.height; }
    void SetEventHandler(std::weak_ptr<IEventHandler> handler) override { m_handler = std::move(handler); }

    int AspectWidth() const { return m_aspectWidth; }
    int AspectHeight() const { return m_aspectHeight; }
    const ViewRect& Rect() const { return m_rect; }
    void SetRect(const ViewRect& rect) { m_rect = rect; }
    std::shared_ptr<IEventHandler> Handler() const { return m_handler.lock(); }
    const PaintTask& GetPaintTask() const { return m_paintTask; }
    std::weak_ptr<TaskUserData> PaintData() const { return m_paintData; }
    const MultiViewPanel* Panel() const { return m_panel; }

private:
    std::shared_ptr<IScene> m_scene;
    QString m_caption;
    QFont m_captionFont;
    QColor m_captionColor;
    int m_aspectWidth = 0;
    int m_aspectHeight = 0;
    ViewRect m_rect;
    std::weak_ptr<IEventHandler> m_handler;
    const MultiViewPanel* m_panel;
    PaintTask m_paintTask;
    std::weak_ptr<TaskUserData> m_paintData;
};

} // namespace VexaRender
