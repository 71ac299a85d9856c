#pragma once

#include "screens/browser/IBrowserDialog.h"
#include "screens/browser/VexaBrowserForm.h"
#include "widgets/progress/ProgressDialogHolder.h"

#include <QPointer>
#include <QString>

#include <memory>

class FileBrowsingManager;
class ISessionHandler;
class VexaSessionManager;

// The local session browser (view mode 35): lists the saved sessions of the
// VXM folder as tiles and lets the operator open one, edit the SKU a file
// stores, rename a file, delete files and filter the list. The session open
// in the screen the browser came from can be neither deleted nor renamed.
class VexaBrowserDialog : public IBrowserDialog
{
    Q_OBJECT
public:
    explicit VexaBrowserDialog(ModeDialogInfo listeners);
    ~VexaBrowserDialog() override;

    // MainWidget, which the mode places in its page.
    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void SetEnabledButtons(bool enabled) override;
    void InitStyleSheet() override;
    void OnAfterOpen() override;
    void OnChangeEvent(QEvent* event) override;

    void CreateModel(QWidget* parent) override;
    void ConnectTable() override;
    void DisconnectTable() override;
    void FocusSearch() override;
    void EnableItemButtons(bool enabled) override;

    const VexaBrowserForm& Form() const { return m_ui; }
    std::shared_ptr<FileBrowsingManager> BrowsingManager() const { return m_browsingManager; }
    std::shared_ptr<ISessionHandler> Handler() const { return m_handler; }
    VexaSessionManager* SessionManager() const { return m_sessionManager.get(); }

signals:
    void UpdateLoadingProgressSignal(float fraction);

public slots:
    // Opens the one selected session (the framework's OnOpen hook is another
    // thing: it runs as the mode opens).
    void OnOpenSelected();
    void OnDelete();
    void OnEdit();
    void OnRename();
    void OnItemClicked(const QString& path);
    void OnSelectionChanged();
    void OnWindowLoaded();
    void OnShowTableView();
    void OnSearchEdited(const QString& text);
    void OnBrowserLoadingFinished();
    void OnSessionOpenEnded(bool success);
    void OnUpdateLoadingProgress(float fraction);

protected:
    void changeEvent(QEvent* event) override;

private:
    void DeleteSelected();
    void EditSelected();
    void RenameSelected();
    // True when the path names the file of the session held by the screen
    // the browser came from.
    bool IsHeldSession(const QString& path) const;
    void SetEditVisibility();
    void ShowContent(bool visible);
    void LeaveEmpty();

    VexaBrowserForm m_ui;
    QPointer<QWidget> m_mainWidget;
    std::unique_ptr<VexaSessionManager> m_sessionManager;
    std::shared_ptr<ISessionHandler> m_handler;
    std::shared_ptr<FileBrowsingManager> m_browsingManager;
    ProgressDialogHolder m_progress;
};
