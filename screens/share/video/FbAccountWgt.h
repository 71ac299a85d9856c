#pragma once

#include <QFrame>
#include <QString>

class QCheckBox;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;

// One Facebook timeline or page in the account chooser: a check box, the
// account's picture once it has arrived, and its name.
class FbAccountWgt : public QFrame
{
    Q_OBJECT
public:
    explicit FbAccountWgt(QWidget* parent = nullptr);
    ~FbAccountWgt() override;

    // Starts the picture's download when there is an address.
    void Setup(const QString& name, const QString& id, const QString& pictureUrl, const QString& accessToken);
    void SetPictureUrl(const QString& url);

    bool IsChecked() const;
    void SetChecked(bool checked);
    QString Id() const { return id; }
    QString AccessToken() const { return accessToken; }
    QString Name() const;
    QString PictureUrl() const { return pictureUrl; }

    QCheckBox* CheckBox() const { return m_chbAccount; }
    QLabel* Cover() const { return m_lblCover; }

signals:
    // The picture's reply was handled (shown, or left out on an error).
    void SignalPictureHandled(bool shown);

private slots:
    void OnGotPicture(QNetworkReply* reply);

private:
    QNetworkAccessManager* manager = nullptr;
    QString id;
    QString accessToken;
    QString pictureUrl;
    QCheckBox* m_chbAccount = nullptr;
    QLabel* m_lblCover = nullptr;
    QLabel* m_lblName = nullptr;
};
