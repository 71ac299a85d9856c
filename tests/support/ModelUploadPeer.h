#pragma once

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/MultiPartStore.h"
#include "tests/support/StoragePeer.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace velmoratest {

// The cloud as a 3D View upload meets it, on one loopback HTTPS server:
// the upload request ("POST /api/files") answered with an upload id and
// one fresh resumable storage session per file its JSON:API body lists,
// the storage's upload protocols ("/upload/..."), the multi-part file
// store ("/multipart/...", reading the files' sizes from the same body)
// and scripted routes (model status, error reports) through Server().
// Install points the process's cloud API and multi-part host here until
// the peer ends.
class ModelUploadPeer
{
public:
    using Request = LoopbackWebServer::Request;
    using Response = LoopbackWebServer::Response;

    explicit ModelUploadPeer(QByteArray uploadId = "model-9");
    ~ModelUploadPeer();
    ModelUploadPeer(const ModelUploadPeer&) = delete;
    ModelUploadPeer& operator=(const ModelUploadPeer&) = delete;

    bool Start();
    // The same under names a proxy must carry (Qt sends nothing for
    // loopback through a proxy): the API on ProxiedApiHost, the multi-part
    // parts on ProxiedStorageHost, both this server, which only a loopback
    // proxy reaches.
    bool StartProxied();
    void Install();
    // In a child process that a test started to stand for another run of
    // the studio: the peer's origin, which the parent put in the variable
    // named, with the process's cloud API pointed there, its certificate
    // trusted and no proxy; empty when the program runs on its own.
    static QString JoinFromChildProcess(const char* variable);

    LoopbackWebServer& Server() { return *m_server; }
    StoragePeer& Storage() { return m_storage; }
    MultiPartStore& MultiPart() { return m_multiPart; }

    // The upload requests' JSON:API bodies received so far, oldest first.
    std::vector<QJsonDocument> UploadBodies() const;
    // The storage object names of the sessions handed out, in file order
    // of the latest upload request.
    QStringList LatestObjects() const;
    // Requests whose method matches and whose path starts with the prefix.
    std::vector<Request> RequestsTo(const QByteArray& method, const QByteArray& pathPrefix) const;

    // Every upload request creates a model under the upload id (numbered
    // "<id>-1", "<id>-2", ... once NumberModels was called), which
    // "DELETE /api/files/<id>" removes; the models the account holds now,
    // oldest first.
    void NumberModels();
    std::vector<QByteArray> Models() const;
    // Whether every file of the model is stored (storage objects, or the
    // multi-part store's completed files).
    bool IsModelComplete(const QByteArray& modelId) const;
    // The next `count` deletions are answered 503 and remove nothing.
    void RefuseDeletes(int count);
    // The next `count` deletions remove the model, if there, and are
    // answered `status`: a gateway that gave up while the cloud went on, so
    // the client never learns that the model is gone.
    void DeleteButAnswer(int status, int count);
    // Told of each request on the server's thread, once before the peer
    // acts on it (done false: true leaves it undone, answered 503) and once
    // after, before the answer leaves (done true). A test ends a client
    // there as a kill would, at an exact step.
    using Watch = std::function<bool(const Request& request, bool done)>;
    void SetWatch(Watch watch);
    // Asked before the peer acts on a request: true sends `answer` instead,
    // and nothing is done.
    using Refusal = std::function<bool(const Request& request, Response& answer)>;
    void SetRefusal(Refusal refusal);
    // The next `count` answers to requests of the method and path are lost
    // after the peer acted: the connection ends inside the answer's body,
    // as a proxy or gateway that went away leaves it.
    void LoseAnswers(const QByteArray& method, const QByteArray& path, int count);

    // The SKUs of the account, as the cloud keeps them once KeepSkus was
    // called: one model per SKU. An upload whose body names a SKU another
    // model holds is refused (409, "Alias already taken by ..."), as is an
    // update ("PATCH /api/files/update") that gives a model such a SKU;
    // otherwise the update sets the model's SKU, and "GET
    // /api/files/info/<user>/<SKU>" answers the model that holds it.
    // Whether or not, "GET /api/files/info/<user>/<id>" answers each model as
    // the cloud holds it ("pending" until every file is stored, then
    // "processed", with its name, SKU and upload time), "GET
    // /api/files?..." lists the account's models newest first (the search
    // filter matching in name and SKU), and "GET /api/files/download/<id>"
    // lists the files it stores; unless a script answers first.
    void KeepSkus();
    // A whole model the account holds before the test's uploads.
    void AddModel(const QByteArray& id, const QByteArray& sku, const QByteArray& name = QByteArray());
    // Changes a model as an edit in the cloud browser does (its name, its
    // SKU); false without the model.
    bool EditModel(const QByteArray& id, const QByteArray& name, const QByteArray& sku);
    // A model the account holds for an upload of another program: made at
    // uploadedAtMs under the name, with `storedFiles` files, none whole.
    void AddPendingModel(const QByteArray& id, const QByteArray& name, double uploadedAtMs, int storedFiles);
    // The model's SKU (empty without one or without the model), and the
    // models that hold a SKU.
    QByteArray Sku(const QByteArray& modelId) const;
    std::vector<QByteArray> ModelsWithSku(const QByteArray& sku) const;
    // The storage faults of file `file` (from 0) of upload request `request`
    // (from 1), asked when the request hands out its sessions.
    using StorageFaults = std::function<std::vector<StoragePeer::Step>(int request, int file)>;
    void SetStorageFaults(StorageFaults faults);

private:
    Response Answer(const Request& request);
    Response Act(const Request& request);
    Response UploadLinks(const Request& request);
    Response MultiPartInitial(const Request& request);
    Response DeleteModel(const QByteArray& path);
    Response UpdateModel(const Request& request);
    Response ModelInfo(const QByteArray& path);
    Response ModelList(const Request& request);
    Response ModelFiles(const QByteArray& path);
    void NoteCompletion(const Response& answer);
    // A new model of the upload request numbered `number` (from 1).
    QByteArray CreateModel(int number, const QStringList& objects, const QByteArray& sku, const QByteArray& body,
                           int partFiles);
    // With KeepSkus: the refusal of a SKU that a model other than `modelId` holds.
    bool SkuTakenLocked(const QByteArray& sku, const QByteArray& modelId) const;

    struct Model
    {
        QByteArray id;
        QStringList objects;
        QByteArray sku;
        bool whole = false; // there before the test's uploads
        QByteArray name;
        double uploadedAt = 0;
        int partFiles = 0;      // multi-part: files the upload announced
        int completedFiles = 0; // ... and those completed
        int storedFiles = -1;   // a model added as another program's: files it holds
        int edits = 0;          // edits since it was made
    };
    struct Lost
    {
        QByteArray method;
        QByteArray path;
        int count = 0;
    };
    bool IsCompleteLocked(const Model& model) const;
    QJsonObject AttributesLocked(const Model& model, const QByteArray& owner) const;
    QStringList StoredFilesLocked(const Model& model) const;

    const QByteArray m_uploadId;
    StoragePeer m_storage;
    MultiPartStore m_multiPart{"/multipart"};
    mutable std::mutex m_mutex; // standard: the race detector sees it
    std::vector<QByteArray> m_uploadBodies;
    QStringList m_latestObjects;
    int m_uploadRequests = 0;
    bool m_numberModels = false;
    int m_refusedDeletes = 0;
    int m_unansweredDeletes = 0;
    int m_unansweredDeleteStatus = 504;
    Watch m_watch;
    Refusal m_refusal;
    std::vector<Lost> m_lost;
    bool m_keepSkus = false;
    std::vector<Model> m_models;
    StorageFaults m_storageFaults;
    std::unique_ptr<LoopbackWebServer> m_server; // last: its thread reads the rest
    CloudEndpoints m_previous;
    bool m_installed = false;
};

} // namespace velmoratest
