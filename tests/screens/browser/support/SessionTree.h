#pragma once

#include <QString>

#include <string>

// Real session files for the browser suites: containers written by the
// container maker, legacy scan, imported-model and 3D View files written
// chunk by chunk.
namespace browsertest {

// A 3D View container with a w x h thumbnail; a non-empty version text
// replaces the current format version in its info.
void WriteContainer(const QString& path, const std::string& sku, int width, int height,
                    const std::string& version = std::string(), bool isStatic = true);
// A legacy session file of the header kind (2 scan, 4 3D View, 5 imported
// model) with a preview chunk (none when width is 0) and a SKU chunk.
void WriteLegacy(const QString& path, int kind, const std::string& sku, int width, int height);

// The tree of the browser suites under root:
//   a_legacy3d.vxm  legacy 3D View, "LEG3D", 50 x 100
//   b_view.vxm      container, "SKU-B", 200 x 100
//   Chair.vxm       imported model, "CHAIR-AB", 40 x 30
//   scan.vxm        scan, "SC-1", 60 x 60
//   newer.vxm       container of format 9.0.0
//   notes.txt       not a session
//   sub/deep/nested.vxm  container, "N-1", 20 x 20
//   loop            a link back to root
void MakeSessionTree(const QString& root);

} // namespace browsertest
