#pragma once

#include <QCoreApplication>
#include <QString>

// The image road's messages share one translation context, whichever of
// its sources words them.
namespace ImageIOText {

inline QString tr(const char* text)
{
    return QCoreApplication::translate("IQImageIO", text);
}

} // namespace ImageIOText
