#pragma once

// Atlas size of a requested texture size: 8192 from 8192 on, 2048 below
// 4096, else 4096.
int ClampAtlasSize(int textureSize);
