// A program holding a view-mode manager that ends along the exit path its
// argument names ("return", "quit" or "exit") without destroying the
// manager itself. The manager's tool bars say, as they go, whether the
// application object still existed.
#include "viewmodes/host/IVexaToolBar.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class WitnessBar : public IVexaToolBar
{
public:
    // A QWidget needs an existing application object, so bars can be created only after it.
    WitnessBar() : m_widget(std::make_unique<QWidget>()) { m_widget->show(); }
    ~WitnessBar() override
    {
        // The instance pointer is null once the application object has been destroyed, which is
        // how the bar tells the two orders apart.
        std::printf("%s\n", QCoreApplication::instance() ? "bar gone before the application"
                                                         : "bar gone after the application");
        // Flushed at once so the line reaches the reading process however the program ends.
        std::fflush(stdout);
    }

    QWidget* GetWidget() const override { return m_widget.get(); }
    std::shared_ptr<IVexaToolBar> GetChild(int) const override { return nullptr; }
    std::shared_ptr<IVexaToolBar> FindChild(int) const override { return nullptr; }
    QToolButton* GetButton(const std::string&) const override { return nullptr; }
    bool IsLocked() const override { return false; }
    void SetLocked(bool) override {}
    void SetVisible(bool) override {}
    void SetChildVisible(int, bool) override {}
    void SetEnabled(bool) override {}
    void SetOpaque(bool) override {}
    void SetVisibleTree(bool) override {}
    void SetAreaVisible(bool) override {}
    void HideScrollBar() override {}
    void ShowScrollBar() override {}
    void FitWidth(int) override {}

private:
    std::unique_ptr<QWidget> m_widget;
};

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "return";
    {
        // The inner scope destroys the application before main returns, so anything left to static
        // destruction would run after it.
        QApplication application(argc, argv);
        // No reference to the bars is kept here, so their end depends on the manager's side alone.
        CreateViewModeManager(nullptr, nullptr, std::make_shared<WitnessBar>(), std::make_shared<WitnessBar>(),
                              nullptr);
        if (std::strcmp(path, "quit") == 0) {
            // The timer fires once exec runs its loop; calling quit before exec would have no
            // effect.
            QTimer::singleShot(0, &application, &QCoreApplication::quit);
            application.exec();
        } else if (std::strcmp(path, "exit") == 0) {
            // std::exit does not unwind main, so the application's destructor is not run on this
            // path, while static destructors and exit handlers are.
            std::exit(0);
        }
    }
    return 0;
}
