/*
 * Puts an icon and a text field into one bordered frame and forwards the field's edits as
 * SearchEdited. The constructor builds and connects the widgets, then calls Retranslate for the
 * texts; the other methods pass straight to the field.
 */
#include "widgets/numeric/VexaSearch.h"

#include "widgets/icons/FocusRects.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/icons/WidgetIconResources.h"
#include "widgets/inputs/BarCodeLineEdit.h"
#include "widgets/style/StyleSheets.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char* const kContext = "VexaSearch";
const char* const kIcon = ":/Revidovuz/icons/grey/browser/search.svg";
} // namespace

VexaSearch::VexaSearch(QWidget* parent)
    : QWidget(parent)
{
    InitWidgetIconResources();
    resize(804, 26);
    auto* top = new QVBoxLayout(this);
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    auto* frMain = new QFrame(this);
    frMain->setObjectName(QStringLiteral("frMain"));
    frMain->setFrameShape(QFrame::NoFrame);
    // The border is tied to the frame's object name, so the label inside, itself a QFrame, does
    // not get one too.
    frMain->setStyleSheet(QStringLiteral("QFrame#frMain{border: 1px solid rgb(34, 34, 34); background: white;}\n"
                                         "QLineEdit{border: none;}"));
    top->addWidget(frMain);
    auto* row = new QHBoxLayout(frMain);
    row->setSpacing(3);
    row->setContentsMargins(6, 0, 6, 0);
    m_lblIcon = new QLabel(frMain);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));
    m_lblIcon->setPixmap(LoadSvgPixmap(QString::fromLatin1(kIcon), QSize()));
    m_txtSearch = new BarCodeLineEdit(frMain);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setClearButtonEnabled(true);
    row->addWidget(m_lblIcon);
    row->addWidget(m_txtSearch);

    // A widget's own style sheet outranks its parent's, so the border has to be removed again
    // here. The rule is appended because the later of two equally specific rules wins.
    m_txtSearch->setStyleSheet(LineEditStyleSheet() + QStringLiteral("QLineEdit{border: none;}"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    DisableFocusRect(m_txtSearch);
    connect(m_txtSearch, &QLineEdit::textEdited, this, &VexaSearch::SearchEdited);
    Retranslate();
}

void VexaSearch::Clear()
{
    // Emits no SearchEdited, because clear() does not raise textEdited; a caller that filters on
    // that signal must refresh its results itself.
    m_txtSearch->clear();
}

QString VexaSearch::GetText() const
{
    return m_txtSearch->text();
}

void VexaSearch::FocusInput()
{
    m_txtSearch->setFocus(Qt::OtherFocusReason);
}

void VexaSearch::SetMaxLength(int n)
{
    // QLineEdit cuts text that is already too long: a limit of 5 turns "ABCDEFG" into "ABCDE".
    if (n > 0)
        m_txtSearch->setMaxLength(n);
}

void VexaSearch::Retranslate()
{
    setWindowTitle(QStringLiteral("VexaSearch"));
    // The icon label keeps its picture: setting its (empty) text would drop it.
    m_txtSearch->setPlaceholderText(QCoreApplication::translate(kContext, "search"));
}
