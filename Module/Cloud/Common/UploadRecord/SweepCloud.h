#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// What the sweeps of the account's record ask the cloud, and how they read
// its answers. The requests themselves sit with the upload service (an
// implementation of ISweepCloud); the decisions only see the answers.
namespace cloud {
namespace uploadrecord {

enum class Answer
{
    found,    // or done, for a change
    notFound, // 404: the cloud knows no such model
    refused,  // any other final answer (for a SKU: another model holds it)
    unknown,  // no answer the sweep can go by
};

// A model (or a SKU's holder) as the cloud's information answer shows it.
struct ModelLook
{
    Answer answer = Answer::unknown;
    QString id;     // "data"."id"
    QString status; // "data"."attributes"."status"
    QString name;
    QString sku;    // "alias"
    QString mark;   // digest of the attributes an edit of the model changes, SKU aside
    double uploadedAt = 0;

    // Every file is stored: the cloud holds it as uploaded, processing or processed.
    bool IsWhole() const;
    // The cloud still waits for files of it.
    bool IsPending() const;
};

// One entry of the account's model list.
struct ListedModel
{
    QString id;
    QString name;
    double uploadedAt = 0;
};

// The information answer's body (inflated) read as a look; a body that is
// no such document gives an unknown look.
ModelLook ReadModelLook(const QByteArray& body);

class ISweepCloud
{
public:
    virtual ~ISweepCloud() = default;
    // GET of the information of a model id or a SKU.
    virtual ModelLook Look(const QString& key) = 0;
    // The account's models found by the title (newest first), down to those
    // uploaded before sinceMs; false when the cloud did not answer.
    virtual bool ListNamed(const QString& title, double sinceMs, std::vector<ListedModel>& models) = 0;
    // The files the model holds (its download links); found with none for a
    // model of which no file is stored.
    virtual Answer StoredFiles(const QString& modelId, QStringList& files) = 0;
    virtual Answer Delete(const QString& modelId) = 0;
    // Gives the model the SKU and keeps its other settings; refused when
    // another model holds the SKU.
    virtual Answer SetSku(const QString& modelId, const QString& sku) = 0;
    // The model's page, as the user is shown it.
    virtual QString ModelLink(const QString& modelId) const = 0;
    // Ends a request under way at once; any thread.
    virtual void Stop() = 0;
};

} // namespace uploadrecord
} // namespace cloud
