#pragma once

// Shared by the fuzz targets of the decoders' own roads (JPEG, PNG rows,
// TIFF rows). The first input byte chooses how the picture is asked for;
// the rest is the file. Every input is read three ways: its header alone,
// whole, and reduced by the chosen rule. The answers must agree: a whole
// picture has the size the header states, a reduced one exactly the size
// its rule gives. Every byte of each picture returned is read, so a buffer
// smaller than the picture it claims to hold is caught by the sanitizer.
//
// The selector byte: bits 0-6 modulo ruleCount pick the rule (any byte is
// valid); bit 7 reads through a file rather than from memory. A file is
// read only when its content is of the target's format: the file road
// chooses the decoder by content, and other formats are other targets'.

#include "files/IQImageIO.h"
#include "files/IQImageStructure.h"

#include "FuzzImageInput.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>

namespace FuzzDecoderRoad {

constexpr int ruleCount = 10;

// `upright` brought to fit `box`, its proportions kept (up or down).
inline QSize fitted(QSize upright, QSize box)
{
    const qint64 w = upright.width(), h = upright.height();
    if (w <= 0 || h <= 0)
        return box;
    if (w * box.height() <= h * box.width())
        return QSize(int(w * box.height() / h), box.height());
    return QSize(box.width(), int(h * box.width() / w));
}

// The size rule `rule` asks of a picture that is `upright`. The rules
// cover the decoders' choices: JPEG's reductions by 2, 4 and 8 and none,
// a target that is no reduction at all or slightly larger, a stretch to
// another shape, sides that come out 0, and the whole picture.
inline QSize wanted(int rule, QSize upright)
{
    switch (rule) {
    case 0:
        return fitted(upright, QSize(240, 240)); // a browser thumbnail
    case 1:
        return fitted(upright, QSize(7, 3));
    case 2:
        return QSize(upright.width() / 2, upright.height() / 2);
    case 3:
        return QSize((upright.width() + 7) / 8, (upright.height() + 7) / 8);
    case 4:
        return QSize(1, 1);
    case 5:
        return QSize(33, 17);
    case 6:
        return upright;
    case 7:
        return upright + QSize(1, 3);
    case 8:
        return QSize(0, upright.height() / 3);
    default:
        return QSize(); // invalid: the whole picture
    }
}

// Reads every byte of every row of `image`.
inline void touch(const QImage& image)
{
    if (image.isNull())
        return;
    const qsizetype rowBytes = (qsizetype(image.width()) * image.depth() + 7) / 8;
    unsigned sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (qsizetype i = 0; i < rowBytes; ++i)
            sum += row[i];
    }
    volatile unsigned sink = sum;
    (void)sink;
}

// `format` is the one the in-memory reads name ("jpeg", "png", "tiff"),
// `kind` the same format as the content names it.
inline void run(const std::uint8_t* data, std::size_t size, const QByteArray& format, IQImageStructure::Kind kind)
{
    if (size < 1)
        return;
    FuzzImageInput::setUp();
    const int rule = (data[0] & 0x7F) % ruleCount;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const bool viaFile = (data[0] & 0x80) && IQImageStructure::kind(bytes.left(16), QString()) == kind;
    const QString path = viaFile ? FuzzImageInput::write(data + 1, size - 1) : QString();
    if (viaFile && path.isEmpty())
        return;

    QString error;
    const QSize header = viaFile ? IQImageIO::readSize(path, &error) : IQImageIO::readSize(bytes, format, &error);

    const QImage whole = viaFile ? IQImageIO::readImage(path, &error)
                                 : IQImageIO::readImage(bytes, format, IQImageIO::SizeRule(), &error);
    touch(whole);
    if (!whole.isNull() && header.isValid() && whole.size() != header)
        __builtin_trap(); // the header read and the whole read disagree

    QSize upright; // what the rule was last asked about
    const IQImageIO::SizeRule sizeRule = [rule, &upright](const QSize& picture) {
        upright = picture;
        return wanted(rule, picture);
    };
    const QImage reduced = viaFile ? IQImageIO::readImage(path, sizeRule, &error)
                                   : IQImageIO::readImage(bytes, format, sizeRule, &error);
    touch(reduced);
    if (reduced.isNull())
        return;
    if (header.isValid() && upright != header)
        __builtin_trap(); // the rule was asked about another size than the header's
    const QSize asked = wanted(rule, upright);
    const QSize expected = asked.isValid() ? asked.expandedTo(QSize(1, 1)) : upright;
    if (reduced.size() != expected)
        __builtin_trap(); // a reduced read makes exactly what its rule asks
}

} // namespace FuzzDecoderRoad
