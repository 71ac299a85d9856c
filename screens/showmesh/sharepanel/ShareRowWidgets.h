#pragma once

class QAbstractButton;
class QWidget;

// The share row's widgets of a result form, found by their object names
// ("frameShare", "frameShareInner", "btnFacebook", "btnTwitter",
// "btnSketchfab", "btnEmail", "btnMore", "btnBack"); a name the form lacks
// stays null. It has the members VexaShare reads, so a generated form with
// the same names serves as well.
struct ShareRowWidgets
{
    QWidget* frameShare = nullptr;
    QWidget* frameShareInner = nullptr;
    QAbstractButton* btnFacebook = nullptr;
    QAbstractButton* btnTwitter = nullptr;
    QAbstractButton* btnSketchfab = nullptr;
    QAbstractButton* btnEmail = nullptr;
    QAbstractButton* btnMore = nullptr;
    QAbstractButton* btnBack = nullptr;

    // A null form gives every member null.
    static ShareRowWidgets Find(QWidget* form);
};

namespace sharepanel {

// The side of the share buttons' square icons: "IconSize" of the Sizes group.
int IconSide();
// The e-mail button works only without a proxy: the user setting
// "ProxyType" (default 2) is 2.
bool IsProxyOff();

} // namespace sharepanel
