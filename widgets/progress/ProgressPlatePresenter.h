#pragma once

#include "Sources/Utils/GuiLog/IProgressObserver.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <mutex>

class ProgressPlateDialog;
class ProgressPlateHolder;
class QWidget;

// Drives the progress plate over the main window. Lives on the GUI thread
// (its parent is the main window); the free functions of ProgressPlate.h
// reach it through signals. While the plate is shown it mirrors the log
// hub's progress and refuses every close request in the application.
class ProgressPlatePresenter : public QObject
{
    Q_OBJECT
public:
    // The percent observer handed to workers: reaches the plate through a
    // queued signal. After the presenter is gone it does nothing.
    class ProgressUpdater : public vutil::IProgressObserver<int>
    {
    public:
        explicit ProgressUpdater(ProgressPlatePresenter* presenter);
        void SetProgress(int value) override;
        // Called by the presenter's destructor.
        void Detach();

    private:
        std::mutex m_mutex;
        ProgressPlatePresenter* m_presenter;
    };

    // Builds the plate as a child of the parent; with a null parent nothing
    // is built and every slot does nothing.
    explicit ProgressPlatePresenter(QWidget* parent);
    ~ProgressPlatePresenter() override;

    // While shown: swallows every close event and follows the main window's
    // moves, shows and hides.
    bool eventFilter(QObject* watched, QEvent* event) override;

    ProgressPlateDialog* Plate() const;
    bool IsShown() const { return m_shown; }
    std::shared_ptr<ProgressUpdater> Updater() const { return m_updater; }
    // The holder that keeps this presenter; it forgets it when it dies.
    void SetHolder(ProgressPlateHolder* holder) { m_holder = holder; }

signals:
    void SignalSetVisible(bool visible);
    void SignalShow(QString caption, QString suffix);
    void SignalHide();
    void SignalSetCaption(QString caption);
    void SignalSetSuffix(QString suffix);
    void SignalSetProgressValue(int value);

public slots:
    void OnShow(const QString& caption, const QString& suffix);
    void OnHide();
    void OnSetCaption(const QString& caption);
    void OnSetSuffix(const QString& suffix);
    void OnSetProgressValue(int value);

private:
    // Top right over the main window: 10 pixels from its right edge and 12
    // below the title-bar height.
    void PlacePlate();

    QPointer<ProgressPlateDialog> m_plate;
    QPointer<QWidget> m_mainWindow;
    std::shared_ptr<ProgressUpdater> m_updater;
    bool m_shown = false;
    ProgressPlateHolder* m_holder = nullptr;
};
