#pragma once

#include "screens/tutorial/VexaTutorialDialogForm.h"
#include "viewmodes/dialogs/IModeDialog.h"

#include <QString>

#include <vector>

class QEvent;

// One page of a tutorial: its text (translated when the page is loaded) and
// one or two illustrations (resource paths; the second empty for one).
struct TutorialPage
{
    QString text;
    QString image;
    QString secondImage;
};

// The tutorial screen of view modes 19 to 23: a short sequence of pages
// before a scan, paged with Prev and Next and left with Skip or with Next on
// the last page, both of which ask for the view mode after the tutorial.
class VexaTutorialDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaTutorialDialog(ModeDialogInfo listeners);
    ~VexaTutorialDialog() override;

    QWidget* ViewWidget() override;
    void Close() override;
    void OnResize() override;

    // Kind 1 turntable, 2 head, 3 body, 4 object, 5 DSLR scan; any other
    // kind loads and shows nothing. The data is not used.
    void OpenTutorial(int kind, SharedTransmittedContainer data);
    // The kind of the last opening.
    int GetTutorial() const { return m_kind; }

    virtual void LoadTurntablePages();
    virtual void LoadTurntablePagesR200();
    virtual void LoadHeadScanPages();
    virtual void LoadBodyScanPages();
    virtual void LoadObjectScanPages();
    virtual void LoadDslrScanPages();
    // An index at or past the end addresses the last page; empty while no
    // page is loaded.
    virtual QString PageText(int index) const;
    virtual QString PageImage(int index) const;
    virtual QString PageSecondImage(int index) const;

    int CurrentIndex() const { return m_index; }
    int PageCount() const { return m_pageCount; }
    const VexaTutorialDialogForm& Form() const { return m_ui; }

public slots:
    void Next();
    void Prev();
    void Skip();

protected:
    void changeEvent(QEvent* event) override;
    // Sets the page count and makes room before the pages are appended.
    void BeginPages(int count);
    void AddPage(const QString& textKey, const QString& image, const QString& secondImage = QString());

private:
    void ShowPage(int index);
    void ShowImages(const TutorialPage& page);
    // The selected depth device is an R200.
    static bool HasR200();

    VexaTutorialDialogForm m_ui;
    int m_index = 0;
    int m_pageCount = 0;
    std::vector<TutorialPage> m_pages;
    int m_kind = 0;
};
