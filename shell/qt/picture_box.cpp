#include "shell/qt/picture_box.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>

namespace trialdesk {

namespace {

// No picture that a trial page names may take more than this to decode: a
// few kilobytes of PNG can declare 30,000 x 30,000 pixels (3.6 GB). The
// header's size is checked before anything is decoded, and Qt's own limit
// catches what a header does not tell (QImageReader::setAllocationLimit).
constexpr qint64 kMaxPixels = 4096LL * 4096LL;
constexpr int kAllocationLimitMegabytes = 64;

bool acceptable_size(const QSize& size) {
    // An invalid size: the format cannot tell before decoding; the
    // allocation limit decides then.
    return !size.isValid() || static_cast<qint64>(size.width()) * size.height() <= kMaxPixels;
}

void start_movie(QLabel* box, const QByteArray& bytes, const QSize& target) {
    auto* movie = new QMovie(box);
    auto* device = new QBuffer(movie);
    device->setData(bytes);
    device->open(QIODevice::ReadOnly);
    movie->setDevice(device);
    movie->setScaledSize(target);
    if (!movie->isValid()) {
        delete movie;
        return;
    }
    box->setMovie(movie);
    movie->start();
}

}  // namespace

void show_picture(QLabel* box, const ByteBuffer& picture) {
    QImageReader::setAllocationLimit(kAllocationLimitMegabytes);
    QMovie* previous = box->movie();
    box->clear();
    delete previous;
    if (picture.empty()) return;

    const QByteArray bytes(reinterpret_cast<const char*>(picture.data()), static_cast<qsizetype>(picture.size()));
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    // No format given: the reader tells it by the bytes (JPEG, GIF, BMP,
    // PNG, icons and whatever else Qt's plugins recognise).
    QImageReader reader(&source);
    if (!reader.canRead() || !acceptable_size(reader.size())) return;

    // Decoded straight to the size of the box, which stretches it anyway:
    // a large JPEG is scaled while it is decoded and never held whole.
    const QSize target = box->contentsRect().size();
    // imageCount() is 0 when a format cannot tell without reading it all.
    if (reader.supportsAnimation() && reader.imageCount() != 1) {
        start_movie(box, bytes, target);
        return;
    }
    reader.setScaledSize(target);
    const QImage image = reader.read();
    if (!image.isNull()) box->setPixmap(QPixmap::fromImage(image));
}

}  // namespace trialdesk
