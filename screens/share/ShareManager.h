#pragma once

#include <QObject>
#include <QString>

// The social-sharing manager behind a row of share buttons. The service
// slots hand the request on by SignalShareRequested, naming the service
// (Sketchfab, Facebook, Twitter or E-mail); the share dialogs of the
// services answer it. More and Back switch the row's pages through
// ShowFirstPage, which a row with pages overrides. GUI thread.
class ShareManager : public QObject
{
    Q_OBJECT
public:
    // The service names the signal carries.
    static const char* const kSketchfab; // "Sketchfab"
    static const char* const kFacebook;  // "Facebook"
    static const char* const kTwitter;   // "Twitter"
    static const char* const kEmail;     // "Email"

    explicit ShareManager(QObject* parent = nullptr);
    ~ShareManager() override;

signals:
    void SignalShareRequested(const QString& service);

public slots:
    void OnClickSketchfab();
    void OnClickFacebook();
    void OnClickTwitter();
    void OnClickEmail();
    void OnClickMore();
    void OnClickBack();

protected:
    // true: the first page of the row. Does nothing here.
    virtual void ShowFirstPage(bool first);
};
