#pragma once

#include <QFrame>
#include <QString>

class QLineEdit;
class QToolButton;

// One camera angle of a multiple-angle photo export: the angle in degrees
// (0..359, shown with a trailing "°") and, behind a folder button, the
// angle's own output folder.
class AngleBrowseWidget : public QFrame
{
    Q_OBJECT
public:
    explicit AngleBrowseWidget(QWidget* parent = nullptr);

    // The field's text, degree sign included.
    QString GetAngleText() const;
    QString GetFolder() const { return m_folder; }
    void SetAngle(int degrees);
    void SetFolder(const QString& path);
    void ResetFolder();
    void SetError(bool error);
    void SetBrowseVisible(bool visible);

    QLineEdit* AngleField() const { return m_txtAngle; }
    QToolButton* BrowseButton() const { return m_btnBrowse; }
    QFrame* Frame() const { return m_frame; }

signals:
    void SignalFolderClicked();
    void SignalAngleChanged();

private:
    void OnAngleEditingFinished();
    void UpdateIcon();

    QString m_folder;
    QFrame* m_frame = nullptr;
    QLineEdit* m_txtAngle = nullptr;
    QToolButton* m_btnBrowse = nullptr;
};
