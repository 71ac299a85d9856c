#pragma once

#include <QByteArray>
#include <QImage>

// An account's picture as the picture host sent it, fitted into the
// account row's 70 x 70 pixels (aspect kept, smoothed). False for bytes
// that are no picture, and for pictures too large to be an account's.
bool ReadAccountPicture(const QByteArray& bytes, QImage& picture);
