#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "screens/batch/filessort/FilesSortView.h"
class TemporaryStorage;
class QWidget;

// The photo import of the main window: the operator picks photos and checks
// their order in the sorting list. GUI thread only.
class ImportPhotosPresenter : public QObject
{
    Q_OBJECT
public:
    ImportPhotosPresenter(std::shared_ptr<TemporaryStorage> storage, QWidget* parent);
    ~ImportPhotosPresenter() override;

    // Asks for photos ("#ChoosePhotos"); they replace the list, in natural
    // order. True when any were chosen.
    bool ChoosePhotos();
    // Shows the sorting list; with an empty list shows "#FileListEmpty"
    // instead and answers false.
    bool ShowView();

    QStringList Photos() const { return m_photos; }
    FilesSortView* View() const { return m_view; }

private:
    std::shared_ptr<TemporaryStorage> m_storage;
    QPointer<FilesSortView> m_view;
    QStringList m_photos;
};
