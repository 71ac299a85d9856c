/*
 * Declares the session strategies, split by how a session is stored. FileBasedSession fixes the
 * order of opening and saving and leaves the file type, handler, header number, view type and
 * screen preparation to its subclasses. Photo3DSession overrides opening and saving itself and
 * passes them to its handler. A new file-based kind has to supply those hooks and also needs a
 * case in CreateSessionByKind and CreateSessionByViewType before the factories can make it.
 */
#pragma once

#include "formats/session/strategies/ISession.h"

// The four kinds kept in the legacy chunked session file.
class FileBasedSession : public ISession
{
public:
    OpenSessionInfo Open(std::shared_ptr<IVexaLockFile> lock, std::shared_ptr<TemporaryStorage> storage) override;
    SaveSessionResult Save(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile> lock) override;
    SaveSessionResult SaveAs(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile> lock) override;

protected:
    // Written to the file by Create on a save. Each subclass returns the number that
    // CreateSessionByKind takes for it, so the two must change together.
    virtual int HeaderKind() const = 0;
    // CreateSessionByViewType must map this value back to the same class, as it does 29 to
    // FusionSession.
    virtual int OpenedViewType() const = 0;
    // Readies the choosers for the opened file; false fails the open.
    virtual bool PrepareScreens(IVexaSessionFile* file) = 0;
};

// The link to the chooser runs both ways: a preset in the file sets the scan kind on opening, and
// the scan kind picks the default folder.
class FusionSession : public FileBasedSession
{
public:
    IVexaSessionFile* CreateSessionFile() override;
    std::shared_ptr<ISessionHandler> CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder> folder) override;
    QString DefaultFolderImpl() override;

protected:
    int HeaderKind() const override { return 2; }
    int OpenedViewType() const override { return 29; }
    bool PrepareScreens(IVexaSessionFile* file) override;
};

// Shares its file and handler classes with the fusion kinds, so header number 1 is what tells its
// saved files apart.
class TurntableSession : public FileBasedSession
{
public:
    IVexaSessionFile* CreateSessionFile() override;
    std::shared_ptr<ISessionHandler> CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder> folder) override;
    QString DefaultFolderImpl() override;

protected:
    int HeaderKind() const override { return 1; }
    int OpenedViewType() const override { return 30; }
    bool PrepareScreens(IVexaSessionFile* file) override;
};

// Differs from FusionSession on opening: a preset needs an existing chooser whatever its name, and
// only "Object" and "FullBody" change the scan kind.
class MultiFusionSession : public FileBasedSession
{
public:
    IVexaSessionFile* CreateSessionFile() override;
    std::shared_ptr<ISessionHandler> CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder> folder) override;
    QString DefaultFolderImpl() override;

protected:
    int HeaderKind() const override { return 3; }
    int OpenedViewType() const override { return 31; }
    bool PrepareScreens(IVexaSessionFile* file) override;
};

class ImportedModelSession : public FileBasedSession
{
public:
    IVexaSessionFile* CreateSessionFile() override;
    std::shared_ptr<ISessionHandler> CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder> folder) override;
    QString DefaultFolderImpl() override;

protected:
    int HeaderKind() const override { return 5; }
    int OpenedViewType() const override { return 32; }
    // There is no chooser to ready for imported models, so the open goes straight on to the load.
    bool PrepareScreens(IVexaSessionFile*) override { return true; }
};

// Photo and video (3D View) sessions, kept in containers.
class Photo3DSession : public ISession
{
public:
    OpenSessionInfo Open(std::shared_ptr<IVexaLockFile> lock, std::shared_ptr<TemporaryStorage> storage) override;
    SaveSessionResult Save(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile> lock) override;
    SaveSessionResult SaveAs(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile> lock) override;
    // With no file the inherited SaveToFile could only answer SaveFailed, so Save and SaveAs must
    // go through SaveContainer.
    IVexaSessionFile* CreateSessionFile() override { return nullptr; }
    // The photo handler answers false: the photo kind never writes a
    // session file.
    bool WriteSession(std::shared_ptr<ISessionHandler> handler, IVexaSessionFile* file) override;
    std::shared_ptr<ISessionHandler> CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder> folder) override;
    QString DefaultFolderImpl() override;

private:
    // The lock is optional for both values of the flag; when given, its path replaces the
    // session's own.
    SaveSessionResult SaveContainer(bool saveAs, const std::shared_ptr<ISessionHandler>& handler,
                                    const std::shared_ptr<IVexaLockFile>& lock);
};
