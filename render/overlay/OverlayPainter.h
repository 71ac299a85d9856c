#pragma once

#include "render/scheduler/IScheduler.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace VexaRender {

class IRenderManager;
class IView;

// A text with its font and colour: a label, the message or the corner note.
struct OverlayLabel
{
    QString text;
    QFont font;
    QColor colour;
};

// An outline given in fractions of the viewport.
struct OverlayRect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float penWidth = 1;
    QColor colour;
    bool visible = true;
};

// The one 2D overlay over the 3D view: rectangles, a column of labels at the
// top right, a note at the bottom right, a centred message and a grid, all
// within the viewport of the view the current render mode names. Painted by
// the scheduler's paint pass; set up on the GUI thread, which also runs that
// pass, so it takes no lock.
class OverlayPainter
{
public:
    // The manager is not owned and outlives the painter.
    explicit OverlayPainter(IRenderManager* manager);
    // Removes the paint task first.
    ~OverlayPainter();
    OverlayPainter(const OverlayPainter&) = delete;
    OverlayPainter& operator=(const OverlayPainter&) = delete;

    // Registers the paint task; once only.
    void Start();

    // The view whose viewport is painted; an empty one paints nothing.
    void SetTarget(std::weak_ptr<IView> view) { m_view = std::move(view); }
    std::weak_ptr<IView> GetTarget() const { return m_view; }

    // Empties the rectangles and labels and hides the message, the note and
    // the grid; their texts and the grid's settings stay for later.
    void Clear();
    void AddLabel(const OverlayLabel& label) { m_labels.push_back(label); }
    void AddRect(const OverlayRect& rect) { m_rects.push_back(rect); }
    // These ignore an index outside the rectangles.
    void SetRect(int index, float x, float y, float width, float height, float penWidth);
    void SetRectColor(int index, const QColor& colour);
    void SetRectVisible(int index, bool visible);
    void SetText(const OverlayLabel& label, bool background);
    void HideText() { m_messageShown = false; }
    void SetCornerText(const OverlayLabel& label);
    void HideCornerText() { m_cornerShown = false; }
    void SetGrid(int columns, int rows, float penWidth, const QColor& colour, bool border);
    void ShowGrid() { m_gridShown = true; }

    // One paint pass.
    void Paint(QPainter& painter);

    const std::vector<OverlayRect>& Rects() const { return m_rects; }
    const std::vector<OverlayLabel>& Labels() const { return m_labels; }
    bool IsTextShown() const { return m_messageShown; }
    bool IsCornerTextShown() const { return m_cornerShown; }
    bool IsGridShown() const { return m_gridShown; }
    QString GetText() const { return m_messageText; }

    // Backing box of the message.
    static QColor MessageBackground() { return QColor(22, 113, 184, 200); }

private:
    struct Viewport
    {
        int x, y, w, h;
    };
    void PaintRects(QPainter& painter, const Viewport& v) const;
    void PaintLabels(QPainter& painter, const Viewport& v) const;
    void PaintCornerText(QPainter& painter, const Viewport& v) const;
    void PaintMessage(QPainter& painter, const Viewport& v) const;
    void PaintGrid(QPainter& painter, const Viewport& v) const;

    IRenderManager* m_manager;
    TaskHandle m_task = nullptr;
    std::shared_ptr<TaskUserData> m_userData;
    std::weak_ptr<IView> m_view;
    std::vector<OverlayRect> m_rects;
    QString m_messageText;
    QFont m_messageFont;
    QColor m_messageColor;
    bool m_messageShown = false;
    bool m_messageBackground = false;
    QString m_cornerText;
    QFont m_cornerFont;
    QColor m_cornerColor;
    bool m_cornerShown = false;
    std::vector<OverlayLabel> m_labels;
    bool m_gridShown = false;
    int m_gridColumns = 0;
    int m_gridRows = 0;
    QPen m_gridPen;
    bool m_gridBorder = false;
};

} // namespace VexaRender
