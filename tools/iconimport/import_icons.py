#!/usr/bin/env python3
"""Imports the studio's icons from the Breeze icon theme (Debian package
breeze-icon-theme) and recolours them to the studio's palette.

    tools/iconimport/import_icons.py [--theme DIR] [--iconrender PATH]

Writes every SVG named in ICONS below Resources/icons/ (with its "_locked" and
"_selected" variants where the table asks for them), the ICO files named in
ICO_ICONS when the iconrender tool of this folder is given, and the table
Resources/icons/SOURCES.md. The results are committed, so building the studio
never needs the package; run this again after changing the table.

Breeze draws with `fill:currentColor` inside `style` attributes and a
stylesheet class. The studio dims disabled icons by scaling the `fill` and
`stroke` presentation attributes, so every colour is written out as such an
attribute here, and an outline that has no fill gets a fully transparent fill
of the same colour: the dimming rule looks at an element's stroke only when
its fill is a colour.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ICONS_DIR = os.path.join(ROOT, "Resources", "icons")
SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)

# The tool bars' palette: the picture, the disabled ("_locked") picture of
# the three-state icons and the picture under the pointer ("_selected").
BAR = ("#f0f0f0", "#808080", "#ff6a6a")

# A layer: (Breeze icon name, scale, x, y[, colour]) in the 22 x 22 grid of
# the theme's 22-pixel icons; a colour overrides the file's colour. A plain
# string is one full-size layer. ("disk", r) draws a filled circle behind.
# Entry: file below Resources/icons (no ".svg"), width, height, colours
# (one colour, or the BAR triple for a three-state file), layers, meaning.
ICONS = [
    # The left tool bar and the right panels.
    ("grey/3dview/open", 32, 32, BAR, ["document-open"], "Open"),
    ("grey/3dview/cloud", 32, 32, BAR, ["cloud-download"], "Open from the cloud"),
    ("grey/3dview/import", 32, 32, BAR, ["document-import"], "Import files"),
    ("grey/3dview/process", 32, 32, BAR, ["run-build"], "Batch processing"),
    ("grey/3dview/settings", 32, 32, BAR, ["configure"], "Settings"),
    ("grey/3dview/user", 32, 32, BAR, ["user-identity"], "Account"),
    ("grey/batch/apply_preset", 32, 32, BAR, ["bookmarks"], "Apply a preset"),
    ("grey/batch/check_sku", 32, 32, BAR, ["view-barcode-qr"], "Check the SKU"),
    ("grey/batch/import_video", 32, 32, BAR,
     [("kdenlive-show-video", 0.8, 0, 0), ("go-down", 0.6, 9, 9)], "Import video files"),
    ("grey/common/back", 32, 32, BAR, ["go-previous"], "Back"),
    ("grey/common/exit", 32, 32, BAR, ["application-exit"], "Exit"),
    ("grey/common/next", 32, 32, BAR, ["go-next"], "Continue"),
    ("grey/common/reset", 32, 32, BAR, ["edit-reset"], "Restore the settings"),
    ("grey/common/reverse_rotation", 32, 32, BAR, ["object-rotate-left"], "Reverse the rotation"),
    ("grey/common/rotationClockwise", 32, 32, BAR, ["object-rotate-right"], "Rotate clockwise"),
    ("grey/common/save", 24, 24, BAR, ["document-save"], "Save"),
    ("grey/crop/flipH", 32, 32, BAR, ["object-flip-horizontal"], "Flip horizontally"),
    ("grey/crop/flipV", 32, 32, BAR, ["object-flip-vertical"], "Flip vertically"),
    ("grey/edit/brush", 32, 32, BAR, ["draw-brush"], "Paint brush"),
    ("grey/edit/colors", 32, 32, BAR, ["colors-chromablue"], "Colours"),
    ("grey/edit/curves", 32, 32, BAR, ["adjustcurves"], "Curves"),
    ("grey/edit/layers", 32, 32, BAR, ["view-object-histogram-linear"], "Levels"),
    ("grey/edit/clearWhite", 32, 32, BAR,
     [("whitebalance", 0.75, 0, 0), ("edit-undo", 0.55, 10, 10)], "Reset the white balance"),
    ("grey/edit/clearColors", 32, 32, BAR,
     [("colors-chromablue", 0.75, 0, 0), ("edit-undo", 0.55, 10, 10)], "Reset the colours"),
    ("grey/edit/clearCurves", 32, 32, BAR,
     [("adjustcurves", 0.75, 0, 0), ("edit-undo", 0.55, 10, 10)], "Reset the curves"),
    ("grey/edit/clearLayers", 32, 32, BAR,
     [("view-object-histogram-linear", 0.75, 0, 0), ("edit-undo", 0.55, 10, 10)], "Reset the levels"),
    ("grey/edit/showWhite", 32, 32, BAR,
     [("view-visible", 0.8, 0, 0), ("media-playback-stop", 0.5, 11, 11)], "Show the white pixels (a lit square)"),
    ("grey/edit/showBlack", 32, 32, BAR,
     [("view-visible", 0.8, 0, 0), ("draw-rectangle", 0.5, 11, 11)], "Show the black pixels (an empty square)"),
    ("grey/export/export", 32, 32, BAR, ["document-export"], "Export"),
    ("grey/mesh/light", 32, 32, BAR, ["brightness-high"], "Light"),
    ("grey/mesh/measurements", 32, 32, BAR, ["measure"], "Measurements"),
    ("grey/mesh/reset", 32, 32, BAR, ["zoom-fit-best"], "Reset the view"),
    ("grey/mesh/surface", 32, 32, BAR, ["draw-cuboid"], "Surface"),
    ("grey/mesh/texture", 32, 32, BAR, ["texture"], "Texture"),
    ("grey/mesh/wireframe", 32, 32, BAR, ["grid-rectangular"], "Wireframe"),
    ("grey/player/clear", 32, 32, BAR, ["edit-select-none"], "Clear the selection"),
    ("grey/player/startFrame", 32, 32, BAR, ["kdenlive-zone-start"], "Set the start frame"),
    ("grey/player/endFrame", 32, 32, BAR, ["kdenlive-zone-end"], "Set the end frame"),
    ("grey/show/arfactory", 32, 32, BAR,
     [("smartphone", 1.0, 0, 0), ("draw-cuboid", 0.45, 6, 5)], "AR Factory (no AR icon in the set)"),
    ("grey/show/crop", 32, 32, BAR, ["transform-crop"], "Crop"),
    ("grey/show/saveAs", 32, 32, BAR, ["document-save-as"], "Save as"),
    ("grey/show/shift", 32, 32, BAR, ["transform-move-horizontal"], "Shift"),
    ("grey/show/start", 32, 32, BAR, ["flag"], "Set the start"),
    ("grey/show/tune", 32, 32, BAR, ["edit-image"], "Edit"),
    ("grey/show/upload", 32, 32, BAR, ["cloud-upload"], "Upload"),
    # Dialogs, lists and fields.
    ("grey/3dview/arrow", 12, 12, "#c8c8c8", ["arrow-down"], "Drop-down arrow"),
    # The client tokens chooser's two grey buttons.
    ("grey/upload/edit", 22, 22, "#f0f0f0", ["document-edit"], "Edit the client token"),
    ("grey/upload/delete", 22, 22, "#f0f0f0", ["edit-delete"], "Delete the client token"),
    ("grey/account/checked", 18, 18, "#191919", ["checkmark"], "Paid"),
    ("grey/account/checked_white", 18, 18, "#ffffff", ["checkmark"], "Paid, on a dark row"),
    ("grey/account/history", 32, 21, "#222222", ["view-history"], "History"),
    ("grey/account/missed", 18, 18, "#a5a5a5", ["dialog-cancel"], "Missed"),
    ("grey/arfactory/combobox/selected_item_check", 12, 12, "#191919", ["checkmark"], "Chosen item"),
    ("grey/arfactory/hor_dimension", 18, 18, "#484848", ["zoom-fit-width"], "Width"),
    ("grey/arfactory/vert_dimension", 18, 18, "#484848", ["zoom-fit-height"], "Height"),
    ("grey/arrows/arrow_down_bold", 18, 18, "#484848", ["arrow-down"], "Down"),
    ("grey/arrows/arrow_down_thin", 18, 18, "#484848", ["go-down"], "Down"),
    ("grey/arrows/arrow_right", 10, 10, "#191919", ["arrow-right"], "Right"),
    ("grey/arrows/arrow_straight_down", 12, 12, "#484848", ["go-down"], "Down"),
    ("grey/arrows/arrow_straight_up", 12, 12, "#484848", ["go-up"], "Up"),
    ("grey/arrows/down", 9, 7, "#787878", ["arrow-down"], "Down"),
    ("grey/arrows/up", 9, 6, "#787878", ["arrow-up"], "Up"),
    ("grey/batch/copy_link", 18, 18, "#484848", ["edit-link"], "Copy the link"),
    ("grey/batch/remove", 18, 18, "#484848", ["list-remove"], "Remove"),
    ("grey/batch/remove_all", 18, 18, "#484848", ["edit-clear-all"], "Remove all"),
    ("grey/batch/set_motion", 18, 18, "#484848", ["kdenlive-show-video"], "Motion (video)"),
    ("grey/batch/set_static", 18, 18, "#484848", ["viewimage"], "Static (photos)"),
    ("motion_white", 18, 18, "#ffffff", ["kdenlive-show-video"], "Motion (video), on a dark row"),
    ("static_white", 18, 18, "#ffffff", ["viewimage"], "Static (photos), on a dark row"),
    ("grey/browser/add_all", 37, 22, "#484848", ["edit-select-all"], "Add all"),
    ("grey/browser/add_selected", 37, 22, "#484848", ["list-add"], "Add the selected"),
    ("grey/browser/private", 18, 18, "#484848", ["lock"], "Private"),
    ("grey/browser/private_white", 18, 18, "#ffffff", ["lock"], "Private, on a dark row"),
    ("grey/browser/public", 18, 18, "#484848", ["globe"], "Public"),
    ("grey/browser/public_white", 18, 18, "#ffffff", ["globe"], "Public, on a dark row"),
    ("grey/browser/unlisted", 18, 18, "#484848", ["link"], "Unlisted (by link)"),
    ("grey/browser/unlisted_white", 18, 18, "#ffffff", ["link"], "Unlisted, on a dark row"),
    ("grey/browser/ar_circled", 24, 24, "#484848",
     [("disk", 11), ("smartphone", 0.6, 4.4, 4.4, "#ffffff")], "AR, circled"),
    ("grey/browser/private_circled", 24, 24, "#484848",
     [("disk", 11), ("lock", 0.6, 4.4, 4.4, "#ffffff")], "Private, circled"),
    ("grey/browser/unlisted_circled", 24, 24, "#484848",
     [("disk", 11), ("link", 0.6, 4.4, 4.4, "#ffffff")], "Unlisted, circled"),
    ("grey/browser/search", 16, 16, "#484848", ["edit-find"], "Search"),
    ("grey/buttons/calendar", 26, 25, "#484848", ["view-calendar"], "Calendar"),
    ("grey/cameraSettings/aperture", 18, 18, "#484848", ["camera-photo"], "Aperture"),
    ("grey/cameraSettings/exposure", 18, 18, "#484848", ["overexposure"], "Exposure"),
    ("grey/cameraSettings/iso", 18, 18, "#484848", ["view-object-histogram-logarithmic"], "ISO"),
    ("grey/cameraSettings/mode", 18, 18, "#484848", ["camera-ready"], "Mode"),
    ("grey/cameraSettings/shutter", 18, 18, "#484848", ["chronometer"], "Shutter"),
    ("grey/cameraSettings/white_balance", 18, 18, "#484848", ["whitebalance"], "White balance"),
    ("grey/common/info", 24, 24, "#787878", ["dialog-information"], "Information"),
    ("grey/embed/copy", 26, 22, "#191919", ["edit-copy"], "Copy"),
    ("grey/export/photo", 96, 96, "#4a4a4a", ["viewimage"], "Photo"),
    ("grey/export/video", 96, 96, "#4a4a4a", ["camera-video"], "Video"),
    ("grey/payment/close", 16, 16, "#e74c3c", ["dialog-cancel"], "Failed payment"),
    ("grey/payment/ok", 16, 16, "#27ae60", ["dialog-ok-apply"], "Paid"),
    ("grey/settings/change_password", 48, 48, "#191919", ["dialog-password"], "Change the password"),
    ("grey/shift/drag", 32, 32, "#6e6e6e", ["transform-move"], "Drag"),
    ("grey/signin/connect_devices", 21, 21, "#787878", ["network-connect"], "Connect devices"),
    ("grey/signin/proxySettings", 21, 21, "#787878", ["network-server"], "Proxy settings"),
    ("grey/turntable/dots", 24, 24, "#9a9a9a", ["overflow-menu"], "More"),
    ("grey/windowIcons/3d_export", 96, 96, "#484848",
     [("document-export", 1.0, 0, 0), ("draw-cuboid", 0.45, 11, 11)], "3D export"),
    ("grey/windowIcons/auto_rotate_options", 32, 32, "#484848", ["media-playlist-repeat"], "Auto-rotate options"),
    ("grey/windowIcons/payment_history", 48, 48, "#484848", ["view-history"], "Payment history"),
    ("grey/windowIcons/picture", 96, 96, "#484848", ["viewimage"], "Picture"),
    ("grey/windowIcons/presets", 48, 48, "#484848", ["bookmarks"], "Presets"),
    ("grey/windowIcons/texture_quality", 48, 48, "#484848", ["texture"], "Texture quality"),
]

# Drawn here and kept as they are: widget indicators and numbered steps the
# set has no picture for, and the maker's logos.
KEPT = [
    ("grey/arfactory/step_1.svg", "numbered step; the set has no numerals"),
    ("grey/arfactory/step_2.svg", "numbered step; the set has no numerals"),
    ("grey/arfactory/step_2_gray.svg", "numbered step; the set has no numerals"),
    ("grey/arrows/blacktriangle.svg", "two-tone drop-down indicator of a style sheet"),
    ("grey/arrows/graytriangle.svg", "two-tone drop-down indicator of a style sheet"),
    ("grey/arrows/whitetriangle.svg", "two-tone drop-down indicator of a style sheet"),
    ("grey/checkboxes/chb_checked.svg", "check-box indicator of a style sheet"),
    ("grey/checkboxes/chb_unchecked.svg", "check-box indicator of a style sheet"),
    ("grey/radiobuttons/radio_btn_checked.svg", "radio-button indicator of a style sheet"),
    ("grey/radiobuttons/radio_btn_unchecked.svg", "radio-button indicator of a style sheet"),
    ("logo/orbiquant_logo.svg", "the maker's logo"),
    ("logo/windowicon.svg", "the maker's logo"),
    ("white_sketchfab.ico, white_sketchfab_locked.ico, white_sketchfab_selected.ico",
     "a brand's logo; the set has none for it"),
    ("mainIco.ico, mainIco_locked.ico, mainIco_selected.ico", "the studio's own icon"),
    ("*.png", "the studio's logo, banner and placeholder pictures"),
]

# The form's panels draw their category and sharing buttons in blue.
PANEL = ("#1671b8", "#808080", "#ff6a6a")


def three(stem, normal=None):
    return (normal or stem, stem + "_locked", stem + "_selected")


# ICO resources of the form's three-state buttons: the plain, "_locked" and
# "_selected" files, side in pixels, colours, layers, meaning.
ICO_ICONS = [
    (three("3D_selfie"), 32, BAR, [("smartphone", 1.0, 0, 0), ("user", 0.42, 6.4, 5.5)], "3D Selfie"),
    (three("classic_theme", "Classic_Theme"), 32, BAR, ["games-config-theme"], "Classic Theme"),
    (three("romantic_theme", "Romantic_Theme"), 32, BAR, ["emblem-favorite"], "Romantic Theme"),
    (three("sea_theme", "Sea_Theme"), 32, BAR, ["draw-watercolor"], "Sea Theme"),
    (three("tropic_theme", "Tropic_Theme"), 32, BAR, ["high-brightness"], "Tropic Theme"),
    (three("reset", "Reset"), 32, BAR, ["edit-undo"], "Reset, Reset View, Undo"),
    (three("background"), 32, BAR, ["games-config-background"], "Background"),
    (three("calibration"), 32, BAR, ["crosshairs"], "Calibration, Calibrate, Setup"),
    (three("canon"), 32, BAR, ["camera-photo"], "Canon (external camera)"),
    (three("export_model"), 32, BAR,
     [("document-export", 1.0, 0, 0), ("draw-cuboid", 0.45, 4, 10)], "Export Model"),
    (three("help_new"), 32, BAR, ["help-contextual"], "Help"),
    (three("human_scan"), 32, BAR,
     [("transform-crop", 1.0, 0, 0), ("user", 0.55, 5, 4.5)], "3D Scan, Turntable Head Scan"),
    (three("logout_new"), 32, BAR, ["system-log-out"], "Log out"),
    (three("make_shot"), 32, BAR, ["camera-ready"], "Make Selfie"),
    (three("open_scan"), 32, BAR, ["layer-visible-on"], "Depth View"),
    (three("other_white"), 32, BAR, ["view-list-icons"], "General, High-res"),
    (three("pause"), 32, BAR, ["media-playback-pause"], "Pause"),
    (three("save_scan"), 32, BAR, ["document-save"], "Save, Save cut params"),
    (three("settings"), 32, BAR,
     [("camera-photo", 0.8, 0, 0), ("games-config-custom", 0.55, 10, 10)], "Camera (camera settings)"),
    (three("shoes_white"), 32, BAR, ["draw-path"], "Shoe (no shoe in the set: a path tool's curve)"),
    (three("toys_white"), 32, BAR, ["input-gamepad"], "Toy"),
    (three("start"), 32, BAR, ["media-record"], "Start, Scan"),
    (three("start_client"), 32, BAR,
     [("computer", 0.8, 0, 0), ("media-playback-start", 0.55, 10, 10)], "Start Client"),
    (three("start_server"), 32, BAR,
     [("network-server", 0.8, 0, 0), ("media-playback-start", 0.55, 10, 10)], "Start Server"),
    (three("stop"), 32, BAR, ["media-playback-stop"], "Stop"),
    (three("surface"), 32, BAR, ["format-fill-color"], "One color"),
    (three("texture"), 32, BAR, ["texture"], "Multicolor"),
    (three("turntable_scan"), 32, BAR,
     [("draw-cuboid", 0.5, 5.5, 1.5), ("media-playlist-repeat", 0.8, 2.2, 9)], "Turntable Scan"),
    (three("turntable_scan_save"), 32, BAR,
     [("document-save", 0.75, 0, 0), ("media-playlist-repeat", 0.55, 10, 10)], "Save turntable, Manual"),
    (three("white_back_new"), 64, PANEL, ["go-previous"], "Back"),
    (three("white_bags"), 128, PANEL,
     [("draw-cuboid", 0.6, 4.4, 0.5), ("media-playlist-repeat", 0.75, 2.75, 7.5)],
     "3D View panel of the home page (no 3D viewer in the set: an object and a turn)"),
    (three("white_body"), 128, PANEL,
     [("transform-crop", 1.0, 0, 0), ("im-user", 0.6, 4.4, 4.4)], "3Z Orov panel of the home page (a person framed)"),
    (three("white_facebook"), 64, PANEL, ["im-facebook"], "Facebook"),
    (three("white_head"), 128, PANEL, ["user"], "Head"),
    (three("white_object"), 128, PANEL,
     [("transform-crop", 1.0, 0, 0), ("draw-cuboid", 0.6, 4.4, 4.4)], "3D Model panel of the home page (an object framed)"),
    (three("white_other"), 128, PANEL, ["view-list-icons"], "Other"),
    (three("white_reset"), 128, PANEL, ["edit-undo"], "Reset"),
    (("white_sent_emailu", "white_sent_emailu_locked", None), 64, PANEL, ["mail-send"], "Send by e-mail"),
    (three("white_shoes"), 128, PANEL, ["draw-path"], "Shoes (no shoe in the set: a path tool's curve)"),
    (three("white_toys_"), 128, PANEL, ["input-gamepad"], "Toys"),
    (three("white_twitter"), 64, PANEL, ["im-twitter"], "Twitter"),
]

STYLE_PROPS = ("fill", "stroke", "opacity", "fill-opacity", "stroke-opacity", "stroke-width",
               "fill-rule", "stroke-linecap", "stroke-linejoin", "display")
SHAPES = {"path", "rect", "circle", "ellipse", "polygon", "polyline", "line"}


def local(tag):
    return tag.rsplit("}", 1)[-1]


def parse_style(text):
    props = {}
    for item in (text or "").split(";"):
        if ":" in item:
            key, value = item.split(":", 1)
            props[key.strip()] = value.strip()
    return props


def theme_file(theme, name):
    for folder in ("actions", "devices", "places", "status", "emblems", "categories", "preferences", "mimetypes"):
        path = os.path.join(theme, folder, "22", name + ".svg")
        if os.path.exists(path):
            return os.path.realpath(path)
    raise SystemExit("import_icons: the theme has no 22-pixel icon " + name)


def is_paint(value):
    return value not in (None, "", "none") and not value.startswith("url(")


def recolour(element, colour, inherited_fill):
    """Writes every paint of the element's tree as a fill/stroke attribute in
    the one colour; returns nothing, edits in place."""
    props = parse_style(element.get("style"))
    for key in STYLE_PROPS:
        if key in props and element.get(key) is None:
            element.set(key, props[key])
    element.attrib.pop("style", None)
    element.attrib.pop("class", None)
    for key in ("fill", "stroke"):
        if is_paint(element.get(key)):
            element.set(key, colour)
    fill = element.get("fill", inherited_fill)
    if local(element.tag) in SHAPES:
        if fill is None:
            element.set("fill", colour)
            fill = colour
        if fill == "none" and is_paint(element.get("stroke")):
            element.set("fill", colour)
            element.set("fill-opacity", "0")
    for child in list(element):
        if local(child.tag) in ("style", "metadata", "title", "desc"):
            element.remove(child)
        else:
            recolour(child, colour, fill)


def layer_elements(theme, layer, colour):
    if isinstance(layer, str):
        layer = (layer, 1.0, 0, 0)
    if layer[0] == "disk":
        radius = layer[1]
        circle = ET.Element("{%s}circle" % SVG_NS, {"cx": "11", "cy": "11", "r": str(radius), "fill": colour})
        return [circle], None
    name, scale, x, y = layer[:4]
    own = layer[4] if len(layer) > 4 else colour
    source = theme_file(theme, name)
    root = ET.parse(source).getroot()
    box = [float(v) for v in re.split(r"[ ,]+", root.get("viewBox", "0 0 22 22").strip())]
    group = ET.Element("{%s}g" % SVG_NS)
    sx = scale * 22.0 / box[2]
    sy = scale * 22.0 / box[3]
    transform = "translate(%g %g) scale(%g %g)" % (x - box[0] * sx, y - box[1] * sy, sx, sy)
    group.set("transform", transform)
    for child in list(root):
        if local(child.tag) in ("style", "metadata", "title", "desc"):
            continue
        group.append(child)
    recolour(group, own, None)
    for element in group.iter():
        paints = (element.get("fill", ""), element.get("stroke", ""))
        if local(element.tag) == "use" or any(p.startswith("url(") for p in paints):
            # A gradient or a reused shape keeps colours that the dimming
            # cannot reach: only the theme's one-colour pictures are taken.
            raise SystemExit("import_icons: %s is not a one-colour picture" % name)
    group.set("fill", own)
    return [group], name


def view_box(width, height):
    # Qt stretches the view box over the whole pixmap, so a picture that is
    # not square gets a wider (or taller) box around the 22 x 22 grid.
    if width >= height:
        wide = 22.0 * width / height
        return "%g 0 %g 22" % ((22.0 - wide) / 2.0 + 0.0, wide)
    tall = 22.0 * height / width
    return "0 %g 22 %g" % ((22.0 - tall) / 2.0 + 0.0, tall)


def build_svg(theme, width, height, colour, layers):
    svg = ET.Element("{%s}svg" % SVG_NS, {"width": str(width), "height": str(height),
                                          "viewBox": view_box(width, height)})
    names = []
    for layer in layers:
        elements, name = layer_elements(theme, layer, colour)
        svg.extend(elements)
        if name:
            names.append(name)
    if min(width, height) <= 12:
        # The theme's hairlines would fade into grey at a dozen pixels, so
        # tiny pictures get an outline of their own colour to stay legible.
        for element in svg.iter():
            if local(element.tag) in SHAPES and element.get("fill") not in (None, "none") \
                    and element.get("fill-opacity") != "0" and element.get("stroke") in (None, "none"):
                element.set("stroke", element.get("fill"))
                element.set("stroke-width", "1.6")
                element.set("stroke-linejoin", "round")
    defs = [e for e in svg.iter() if local(e.tag) == "defs" and len(e) == 0]
    for parent in svg.iter():
        for child in list(parent):
            if child in defs:
                parent.remove(child)
    ET.indent(svg, space="  ")
    return ET.tostring(svg, encoding="unicode") + "\n", names


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def variants(stem, colours):
    if isinstance(colours, tuple):
        return [(stem, colours[0]), (stem + "_locked", colours[1]), (stem + "_selected", colours[2])]
    return [(stem, colours)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--theme", default="/usr/share/icons/breeze-dark")
    parser.add_argument("--iconrender", default=os.path.join(ROOT, "build", "tools", "iconimport", "iconrender"),
                        help="this folder's iconrender tool, built (target tools_iconrender)")
    args = parser.parse_args()
    if not os.access(args.iconrender, os.X_OK):
        raise SystemExit("import_icons: build tools_iconrender first, or name it with --iconrender")
    if not os.path.isdir(args.theme):
        raise SystemExit("import_icons: no theme at %s (install breeze-icon-theme)" % args.theme)

    rows = []
    for stem, width, height, colours, layers, meaning in ICONS:
        for name, colour in variants(stem, colours):
            text, sources = build_svg(args.theme, width, height, colour, layers)
            write(os.path.join(ICONS_DIR, name + ".svg"), text)
        files = ", ".join("`%s.svg`" % n for n, _ in variants(stem, colours))
        rows.append((files, meaning, " + ".join(sources), "recoloured" if len(sources) == 1 else "composed"))

    with tempfile.TemporaryDirectory() as scratch:
        for names, side, colours, layers, meaning in ICO_ICONS:
            made = []
            for name, colour in zip(names, colours):
                if name is None:
                    continue
                text, sources = build_svg(args.theme, side, side, colour, layers)
                svg = os.path.join(scratch, "icon.svg")
                write(svg, text)
                subprocess.run([args.iconrender, "ico", svg, os.path.join(ICONS_DIR, name + ".ico"), str(side)],
                               check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=scratch))
                made.append(name)
            files = ", ".join("`%s.ico`" % n for n in made)
            rows.append((files, meaning, " + ".join(sources), "recoloured" if len(sources) == 1 else "composed"))

    lines = [
        "# Where the icons come from",
        "",
        "The pictures below are taken from the Breeze icon theme of the KDE project",
        "(Debian package `breeze-icon-theme`, 22-pixel monochrome icons of",
        "`breeze-dark`), © 2014 Uri Herrera and the Breeze contributors,",
        "licensed under the GNU LGPL version 3 or later: see `LICENSE.LGPL-3` and",
        "`LICENSE.GPL-3` in this folder. They were recoloured to the studio's",
        "palette, and some composed from two of the theme's shapes, by",
        "`tools/iconimport/import_icons.py`, which also writes this table; the",
        "files are committed, so the build does not need the package.",
        "",
        "| files | meaning | Breeze icon(s) | how |",
        "|---|---|---|---|",
    ]
    for files, meaning, sources, how in rows:
        lines.append("| %s | %s | %s | %s |" % (files, meaning, sources, how))
    lines += ["", "## Drawn in the studio and kept", "", "| file | why |", "|---|---|"]
    for stem, why in KEPT:
        lines.append("| `%s` | %s |" % (stem, why))
    lines.append("")
    write(os.path.join(ICONS_DIR, "SOURCES.md"), "\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
