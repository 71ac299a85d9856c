#pragma once

#include "screens/browser/IBrowserDialog.h"
#include "screens/cloud/VexaCloudBrowserForm.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CloudBrowsingManager;
class CloudManager;
class MeshDownloader;
class UploadService;
class VexaNetworkStatus;
struct CloudModelParams;

// The cloud browser (view mode 36): the signed-in user's cloud models as
// tiles with search, and the actions Export, Embed, Edit properties (with
// the listing type), Open URL, Delete and Close on the selected models.
// Every request blocks the GUI thread while it runs; a failure ends in a
// message box.
class VexaCloudDialog : public IBrowserDialog
{
    Q_OBJECT
public:
    explicit VexaCloudDialog(ModeDialogInfo listeners);
    ~VexaCloudDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void SetEnabledButtons(bool enabled) override;
    void InitStyleSheet() override;
    void OnAfterOpen() override;
    bool HoldsSwitch(int) override { return false; }
    void OnChangeEvent(QEvent* event) override;

    void CreateModel(QWidget* parent) override;
    void CreateDelegate(QObject* parent) override;
    void ConnectTable() override;
    void DisconnectTable() override;
    void FocusSearch() override;
    void EnableItemButtons(bool enabled) override;

    const VexaCloudBrowserForm& Form() const { return m_ui; }
    std::shared_ptr<CloudBrowsingManager> BrowsingManager() const { return m_browsingManager; }
    int ExportFormat() const { return m_exportFormat; }
    static constexpr int kSearchMaxLength = 50;
    // The log's reason line for a failed connection check: a client, a
    // connection or a server error; empty otherwise.
    static QString ConnectionFailureReason(const VexaNetworkStatus& status);

signals:
    void UpdateAfterSearch();

public slots:
    void OnWindowLoaded();
    void OnShowTableView();
    void OnSearchEdited(const QString& text);
    void AfterSearch();
    void OnExportFinished(const QString& id, const QString& url);
    void OnDownloadFinished(const QString& path);
    void OnCloudActionError(const QString& error);
    void OnDelete();
    void OnOpenUrl();
    void OnEmbed();
    void OnEdit();
    void OnExport();
    void OnItemDoubleClicked();
    void OnSelectionChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void DeleteSelected();
    bool DeleteRow(int row);
    void EditSelected();
    void EditOne(int row);
    void EditMany(const std::vector<int>& rows);
    void UpdateRow(int row, const CloudModelParams& record);
    // The last steps of an edit onto the SKU of the model in otherRow, once
    // the rest of the edit is stored: that model goes, then the edited one
    // takes the SKU. The rows show what the cloud holds, and the operator is
    // told which model holds no SKU when the last step fails.
    void MoveSkuFrom(int otherRow, const QString& id, const CloudModelParams& stored, const CloudModelParams& edited);
    void EmbedSelected();
    void ExportSelected();
    void OpenUrlSelected();
    // The model id of the row's item; empty when there is none.
    QString ModelIdOf(int row) const;
    void ShowCloudActionError(const QString& text, const QString& detail, bool checkConnection);
    // After a failed count: when the cloud refused the token (the user is
    // signed out), the sign-in; true when somebody is signed in again.
    bool SignInAgainAfterRefusal();

    VexaCloudBrowserForm m_ui;
    QPointer<QWidget> m_mainWidget;
    std::unique_ptr<CloudManager> m_cloudManager;
    std::unique_ptr<MeshDownloader> m_meshDownloader;
    std::unique_ptr<UploadService> m_uploadService;
    std::shared_ptr<CloudBrowsingManager> m_browsingManager;
    int m_exportFormat = 2;
};
