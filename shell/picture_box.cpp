/*
 * Shows picture bytes in a QLabel, as a running movie when the format animates and has other than
 * exactly one frame, otherwise as a still pixmap; empty bytes just clear the label.
 */
#include "shell/picture_box.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>

namespace trialdesk {

void show_picture(QLabel* box, const ByteBuffer& picture) {
    QMovie* previous = box->movie();
    box->clear();
    // Deleted only after clear(), so the label no longer refers to it.
    delete previous;
    if (picture.empty()) return;

    QByteArray bytes(reinterpret_cast<const char*>(picture.data()), static_cast<qsizetype>(picture.size()));
    QBuffer probe(&bytes);
    probe.open(QIODevice::ReadOnly);
    QImageReader reader(&probe);
    // imageCount() is 0 when a format cannot tell without reading it all.
    if (reader.supportsAnimation() && reader.imageCount() != 1) {
        auto* movie = new QMovie(box);
        // Owned by the movie, and holding its own copy, because `probe` and `bytes` end with this
        // call.
        auto* device = new QBuffer(movie);
        device->setData(bytes);
        device->open(QIODevice::ReadOnly);
        movie->setDevice(device);
        if (movie->isValid()) {
            box->setMovie(movie);  // QLabel's scaledContents stretches every frame
            movie->start();
            return;
        }
        // An invalid movie falls through to the still-picture attempt.
        delete movie;
    }
    QPixmap pixmap;
    if (pixmap.loadFromData(bytes)) box->setPixmap(pixmap);
}

}  // namespace trialdesk
