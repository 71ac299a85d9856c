#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;

// The thin line under a row of the preset manager (and of the payment
// history): normal grey, or the light shade of a ticked row.
class VexaProfileManagementSpacer : public QWidget
{
    Q_OBJECT
public:
    explicit VexaProfileManagementSpacer(QWidget* parent = nullptr);
    ~VexaProfileManagementSpacer() override;

    // 0 and 2 the normal line, 1 the highlighted one; any other value is a
    // caller's mistake and throws std::logic_error.
    void SetState(int state);
    QWidget* Line() const { return m_line; }

private:
    QWidget* m_line;
    QHBoxLayout* m_layout;
    QString m_lineStyle;
    QString m_ownStyle;
    QString m_highlightedLineStyle;
};
