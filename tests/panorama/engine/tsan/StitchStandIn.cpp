/*
 * Answers the stitching library's calls without stitching. Creating a job stores the callbacks in
 * one static table, which loading then uses to fetch, lock, copy and give back each bitmap in list
 * order. The copies gather in `fetched`, unguarded by a lock, so read them once the load has
 * returned. The remaining calls return fixed codes or do nothing.
 */
#include "StitchStandIn.h"

#include "stitch/interface/PSStitch.h"

#include <cstring>

namespace StitchStandIn {

std::vector<Fetched> fetched;

namespace {

tagStitchCallbacks callbacks{};
char job; // the handle handed out: only its address is used

quint32 u32(const unsigned char* p)
{
    // Each byte is widened before its shift; a plain p[3] << 24 could reach the sign bit of int.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

} // namespace

} // namespace StitchStandIn

using namespace StitchStandIn;

CStitchOptions* PSCreateStitch(tagStitchStyle, tagStitchOutputSize, STITCHMETHOD, tagStitchCallbacks* table)
{
    if (!table)
        return nullptr;
    // One table serves all jobs: a later create replaces it.
    callbacks = *table;
    return reinterpret_cast<CStitchOptions*>(&job);
}

int PSLoadImages(CStitchOptions*, int count, const QList<QString>& names, tagPOINT* sizes)
{
    fetched.clear();
    for (int i = 0; i < count; ++i) {
        void* dib = nullptr;
        const int code = callbacks.GetImage(&names.at(i), &dib, callbacks.pUserData);
        // Photos fetched before the failure stay in the list.
        if (code != 0)
            return code;
        const auto* bits = static_cast<const unsigned char*>(callbacks.MemLock(dib));
        // Header size at offset 0 plus row bytes at 20: a 240 x 180 photo at 24 bits gives 40 +
        // 720 x 180 = 129640.
        const qsizetype bytes = qsizetype(u32(bits)) + qsizetype(u32(bits + 20));
        // The deep copy has to come before the bitmap is unlocked and deleted.
        fetched.push_back({names.at(i), QByteArray(reinterpret_cast<const char*>(bits), bytes), sizes[i]});
        callbacks.MemUnlock(dib);
        callbacks.DeleteImage(&dib, callbacks.pUserData);
    }
    return LoadCode;
}

int PSAutoOrder(CStitchOptions*, QList<QString>&, int*, int*, bool, int, int)
{
    return LoadCode;
}

int PSFeatureOrder(CStitchOptions*, QList<QString>&, int, int)
{
    return StitchNoOrder;
}

void PSPassFeatures(CStitchOptions*, CStitchOptions*) {}

void PSStartFeatures(CStitchOptions*) {}

int DEZeviDirevi(CStitchOptions*, unsigned int, int*, int*, QList<QString>&, void**, tagRECT**, int*,
                 unsigned short***, int*, tagRECT*)
{
    return LoadCode;
}

int PSGetUnmatchedImages(CStitchOptions*, QList<QString>& names)
{
    names.clear();
    return 0;
}

int PSGetBestPoints(CStitchOptions*, tagPOINT, bool, tagPOINT*)
{
    return LoadCode;
}

void PSReleaseResultDIB(CStitchOptions*) {}

void PSReleaseStitch(CStitchOptions*) {}

// The output arguments stay as the caller set them.
int PSFineTune(CStitchOptions*, tagPOINT*, tagPOINT, bool, void**, tagRECT**, int*, unsigned short***, int*,
               tagRECT*)
{
    return LoadCode;
}

int PSAdjustPath(CStitchOptions*, tagPOINT, bool, tagPOINT*, bool, bool*, unsigned short**, void**)
{
    return LoadCode;
}
