#pragma once

class RenderView;

// Makes the view's full-screen picture a backdrop: it no longer writes
// depth, so the 3D objects a mode adds to the view's scene (drawn farther
// away than the picture's mid depth) show over it.
void MakeBackdrop(RenderView& view);
