#pragma once

#include "Sources/Utils/ExportSettings/ExportPhotoSettings.h"

#include <QFrame>
#include <QString>

#include <vector>

class AngleBrowseWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The six angle rows of a multiple-angle photo export, the default output
// folder and "Select folders for each angle". Folders chosen through the
// buttons, and existing folders loaded by Init, are counted in the export
// settings registry; typed default paths are not.
class MultipleAnglesWidget : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 6;

    explicit MultipleAnglesWidget(QWidget* parent = nullptr);

    void Init(const ExportPhotoSettings& settings);
    // One entry per row: its folder, an empty file, the angle or -1.
    std::vector<AngleFolder> GetAngles() const;
    QString GetDefaultPath() const { return m_defaultPath; }
    void SetDefaultPath(const QString& path);
    bool IsSelectAllChecked() const;
    bool HasAnyAngle() const;
    // Each marks what fails with the red border and clears it elsewhere.
    bool ValidateAngleFolders();
    bool ValidateDefaultPath();
    bool ValidateAll();
    // With "Select folders for each angle" on: every row's folder is
    // released and cleared; the angles stay.
    void UnregisterAngleFolders();
    void SetBrowseButtonsVisible(bool visible);

    AngleBrowseWidget* Row(int index) const { return m_rows.at(size_t(index)); }
    QLineEdit* DefaultPathField() const { return m_txtDefaultPath; }
    QPushButton* DefaultPathButton() const { return m_pBDefaultPath; }
    QFrame* DefaultPathFrame() const { return m_frDefaultPath; }
    QCheckBox* SelectFolderBox() const { return m_chBSelectFolder; }

signals:
    void MultipleAnglesChanged(bool anyAngle);
    void ResetToDefaultFolders(bool showReset);

public slots:
    void OnFolderClicked();
    void OnSelectAllFoldersChecked(bool checked);
    void OnDefaultPathFolderClicked();
    void OnDefaultFolderEditingFinished();
    void OnDefaultPathChanged();

private:
    void BuildForm();
    // The start path climbs to its nearest existing folder; empty when the
    // operator cancels.
    QString ChooseFolder(const QString& startPath);

    std::vector<AngleBrowseWidget*> m_rows;
    QString m_defaultPath;
    QFrame* m_frAngles = nullptr;
    QFrame* m_frDefaultPath = nullptr;
    QLabel* m_lblPath = nullptr;
    QLineEdit* m_txtDefaultPath = nullptr;
    QPushButton* m_pBDefaultPath = nullptr;
    QCheckBox* m_chBSelectFolder = nullptr;
};
