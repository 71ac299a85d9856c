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
// A text wider than the widget's room ends in an ellipsis; the anchor and
// the copy keep the whole link.
class LinkStatusWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LinkStatusWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetLink(const QString& link);
    QString Link() const { return m_link; }

    QLabel* LinkLabel() const { return m_linkLabel; }
    // As wide as the whole text needs, elided or not: the room it asks for
    // does not shrink because it once had too little.
    QSize sizeHint() const override;
    ClickedLabel* CopyIcon() const { return m_copyIcon; }
    QLabel* StatusLabel() const { return m_statusLabel; }
    const QTimer& NoticeTimer() const { return m_timer; }

    // The time the notice stays after a copy.
    static constexpr int kNoticeMs = 2000;

signals:
    void CopyLinkClicked();

public slots:
    void CopyLink();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sets the label from the plain text, elided to the room beside the icon.
    void ShowLinkText();
    void SetLabelText(const QString& plain);

    QString m_copiedText;
    QHBoxLayout* m_layout = nullptr;
    ClickedLabel* m_copyIcon = nullptr;
    QLabel* m_linkLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QString m_link;
    QString m_plainText;
    int m_fullLabelWidth = 0; // the label's width with the whole text
    QTimer m_timer;
};
