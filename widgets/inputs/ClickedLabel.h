#pragma once

#include <QLabel>

// A label that reports a press of any mouse button.
class ClickedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickedLabel(QWidget* parent = nullptr);

signals:
    void clicked();

public slots:
    void slotClicked() {}

protected:
    // Emits clicked; the label's own press handling is not run.
    void mousePressEvent(QMouseEvent* event) override;
};
