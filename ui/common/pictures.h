// The pictures compiled into the program, and the look shared by every window.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// A compiled-in picture by file name ("portrait.jpg"); on a high-density screen its
// "@2x" rendering is used when there is one, at the same logical size.
QPixmap loadPicture(const QString& name);

// The application icon (32, 48 and 256 pixel images).
QIcon applicationIcon();

// Font names of the windows are the classic Windows ones; on systems without them
// the look is kept by metric-compatible or similar substitutes.
void installFontSubstitutes();
