/*
 * Judges the size an image header claims and applies a picture's turn and scaling, for the format
 * decoders. A decoder calls judgeHeader after reading the header and before allocating pixels;
 * that weighs the claim against the file's bytes and the memory cap, using storedTarget for a
 * reduced read. Sizes here are in stored orientation, except those passed to the job's rule and
 * the one left in the result, which are upright.
 */
#include "files/IQImageDecoders.h"

#include "files/IQImageLimits.h"

#include <QTransform>

namespace {

bool acceptClaim(const IQImageDecoders::Job& job, QSize claimed, QImage::Format format,
                 QImageIOHandler::Transformations transformation, qint64 leastBytes, QString* error)
{
    // Comes before the header-only return, so a size query refuses an implausible claim too.
    if (!IQImageLimits::isPlausible(claimed, job.bytes, job.kind, leastBytes)) {
        *error = IQImageLimits::implausibleMessage(claimed, job.bytes);
        return false;
    }
    // No pixels will be made, so a picture too large to decode can still report its size.
    if (job.headerOnly)
        return true;
    // A whole read holds the picture; a reduced one holds what it makes
    // (buffers of the whole picture are the decoders' to weigh).
    const QSize target = IQImageDecoders::storedTarget(job, claimed, transformation);
    const bool tooLarge = target.isValid() ? IQImageLimits::exceedsLimit(target, QImage::Format_ARGB32)
                                           : IQImageLimits::exceedsLimit(claimed, format);
    if (tooLarge) {
        *error = IQImageLimits::tooLargeMessage(claimed);
        return false;
    }
    return true;
}

} // namespace

QImageIOHandler::Transformations IQImageDecoders::fromOrientation(int orientation)
{
    // Values outside 2 to 8, among them 1 and a missing tag's 0, leave the picture as stored.
    switch (orientation) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    default:
        return QImageIOHandler::TransformationNone;
    }
}

QImage IQImageDecoders::transformed(QImage image, QImageIOHandler::Transformations transformation)
{
    if (image.isNull() || transformation == QImageIOHandler::TransformationNone)
        return image;
    // Mirror and flip first, then a quarter turn clockwise; a three-quarter
    // turn is one turn the other way. Mirrored as an rvalue, the picture is
    // turned over in its own memory: no copy of a large photograph.
    if (transformation == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    // Rotate180 is the mirror and flip bits together, so it is done here without a QTransform.
    const bool horizontal = transformation & QImageIOHandler::TransformationMirror;
    const bool vertical = transformation & QImageIOHandler::TransformationFlip;
    if (horizontal || vertical)
        image = std::move(image).mirrored(horizontal, vertical);
    // Orientation 5 flips first and then turns, which takes the pixel at (x, y) to (y, x); turning
    // first would give another picture.
    if (transformation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

QSize IQImageDecoders::storedTarget(const Job& job, QSize stored, QImageIOHandler::Transformations transformation)
{
    if (!job.rule || !*job.rule)
        return QSize();
    // The Rotate90 bit is also set in Rotate270 and in both mirrored quarter turns, so one test
    // covers each case that swaps the sides.
    const bool turned = transformation & QImageIOHandler::TransformationRotate90;
    // For 4000x3000 stored with a quarter turn, the rule sees 3000x4000; if it answers 225x300,
    // the decoder is given 300x225.
    const QSize wanted = (*job.rule)(turned ? stored.transposed() : stored);
    if (!wanted.isValid())
        return QSize();
    // A side of 0 still counts as valid in QSize, so it is raised to 1 here.
    const QSize atLeastOne = wanted.expandedTo(QSize(1, 1));
    return turned ? atLeastOne.transposed() : atLeastOne;
}

bool IQImageDecoders::judgeHeader(const Job& job, QSize stored, QImage::Format format,
                                  QImageIOHandler::Transformations transformation, Result* result,
                                  qint64 leastBytes)
{
    if (!acceptClaim(job, stored, format, transformation, leastBytes, &result->error)) {
        result->status = Result::Failed;
        return false;
    }
    // Set after acceptance, so a decoder that then declines spares Qt's reader a second
    // plausibility check.
    result->judged = true;
    result->size = transformation & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
    if (!job.headerOnly)
        return true;
    result->status = Result::Done;
    // False covers both outcomes that end the read; the status tells them apart. On true the
    // status is left untouched for the decoder to set.
    return false;
}

QImage IQImageDecoders::scaledTo(QImage image, QSize target)
{
    if (image.isNull() || !target.isValid() || image.size() == target)
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

IQImageDecoders::Result IQImageDecoders::failed(const QString& error)
{
    Result result;
    result.status = Result::Failed;
    result.error = error;
    return result;
}
