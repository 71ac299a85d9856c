#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class ClickedLabel;
class QHBoxLayout;
class QLabel;

// The web link of an uploaded model with a copy icon beside it: a click on
// the icon puts the link on the clipboard and shows "Link copied" for two
// seconds after the last click. The link comes from the cloud: only an
// http or https link becomes an anchor, anything else shows as plain text.
class LinkStatusWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LinkStatusWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetLink(const QString& link);
    QString Link() const { return m_link; }

    QLabel* LinkLabel() const { return m_linkLabel; }
    ClickedLabel* CopyIcon() const { return m_copyIcon; }
    QLabel* StatusLabel() const { return m_statusLabel; }
    const QTimer& NoticeTimer() const { return m_timer; }

    // The time the notice stays after a copy.
    static constexpr int kNoticeMs = 2000;

signals:
    void CopyLinkClicked();

public slots:
    void CopyLink();

private:
    QString m_copiedText;
    QHBoxLayout* m_layout = nullptr;
    ClickedLabel* m_copyIcon = nullptr;
    QLabel* m_linkLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QString m_link;
    QTimer m_timer;
};
