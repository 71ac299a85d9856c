#pragma once

#include "screens/arfactory/choosers/IChooseFolderViewDelegate.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The background-removal result folder as text with a Browse button;
// Continue accepts, Cancel rejects. Browse goes to the delegate, held
// weakly so a dialog that outlives its presenter never calls into it.
class ChooseFolderDialog : public IVexaDialogWidget
{
    Q_OBJECT
public:
    ChooseFolderDialog(std::weak_ptr<IChooseFolderViewDelegate> delegate, QWidget* parent);
    ~ChooseFolderDialog() override;

    QString GetPath() const;
    void SetPath(const QString& path);
    void SetTitle(const QString& title);

    void ApplyStyle() override;

    QLabel* TitleLabel() const { return m_title; }
    QLineEdit* PathField() const { return m_path; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* ContinueButton() const { return m_continue; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void OnClickBrowse();

private:
    void BuildForm();

    std::weak_ptr<IChooseFolderViewDelegate> m_delegate;
    QFrame* m_main = nullptr;
    QLabel* m_title = nullptr;
    QFrame* m_pathFrame = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QFrame* m_buttons = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_cancel = nullptr;
};
