#pragma once

// What the parts of the picture script share: where pictures are written,
// and the program icon, which the splash shows too.

#include <QColor>
#include <QImage>
#include <QString>

namespace pictures {

void setOutputFolder(const QString& folder);

// Writes the image under the output folder, making any subfolder of `name`;
// ends the program on failure.
void save(const QImage& image, const QString& name, const char* format);

struct IconColours {
    QColor backTop, backBottom, rim, vaneLight, vaneDark, vaneEdge, shaft, ink;
};

// The icon's colours in full colour.
extern const IconColours kIconColours;

// The icon at `size` pixels; `flat` drops the gradients (16-colour version).
QImage drawIcon(int size, const IconColours& colours, bool flat);

void makeToolbarPictures();
void makeHelpBook();
void makeIcons();
void makeSplash();

}  // namespace pictures
