#pragma once

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QShowEvent;

// The progress plate itself: a small frameless panel with a caption, the
// percentage and a suffix text. Hidden when built. GUI thread only.
class ProgressPlateDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressPlateDialog(QWidget* parent);

    // Run at the start of every show, before the base show handling.
    void SetShowCallback(std::function<void()> callback);

    void SetCaption(const QString& caption);
    void SetSuffix(const QString& suffix);
    // Stores the value and shows it as "<value>% ".
    void SetValue(int value);
    int Value() const { return m_value; }

    QLabel* CaptionLabel() const { return m_lblCaption; }
    QLabel* PercentLabel() const { return m_lblPercent; }
    QLabel* SuffixLabel() const { return m_lblSuffix; }
    QFrame* MainFrame() const { return m_mainFrame; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetupForm();

    int m_value = 0;
    QFrame* m_mainFrame = nullptr;
    QLabel* m_lblCaption = nullptr;
    QLabel* m_lblPercent = nullptr;
    QLabel* m_lblSuffix = nullptr;
    std::function<void()> m_onShow;
};
