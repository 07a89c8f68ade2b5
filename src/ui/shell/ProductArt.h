#pragma once

#include <QIcon>
#include <QPixmap>

// The product's pictures, drawn rather than shipped as files.
namespace ProductArt {

QPixmap picture(int size); // the square product picture of the splash and the main window
QPixmap logo(int size);    // the small logo
QIcon programIcon();

} // namespace ProductArt
