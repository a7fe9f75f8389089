/*
 * Creates, loads and frees stitch jobs. PSCreateStitch makes a job with its temporary directory,
 * and PSLoadImages fills the element array and passes it to BuildLoadedPyramids, which the
 * automatic style call shares. ReleaseElementMemory is the common teardown, run before each load
 * and before a job is deleted. The user data, its memo and the telephoto flag are static, so they
 * are shared by all jobs rather than held by one.
 */
#include "stitch/interface/PSStitch.h"

#include "stitch/align/CStitchAlign.h"
#include "stitch/align/SiftCache.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

CStitchOptions* PSCreateStitch(tagStitchStyle style, tagStitchOutputSize outputSize, STITCHMETHOD method,
                               tagStitchCallbacks* callbacks)
{
    // The three are called unchecked everywhere: a table without them is no
    // table to run a job on.
    if (!callbacks || !callbacks->ShowProgress || !callbacks->GetImage || !callbacks->DeleteImage)
        return nullptr;
    if (int(style) < StitchStyleHorizontal || int(style) > StitchStyleTile || int(outputSize) < StitchOutputOriginal
        || int(outputSize) > StitchOutputQuarter)
        return nullptr;
    // Remembered so that a cancelled load can put it back; see BuildLoadedPyramids.
    CStitchOptions::m_pUserDataMemo = CStitchOptions::m_pUserData;

    auto* job = new (std::nothrow) CStitchOptions;
    if (!job)
        return nullptr;
    if (!job->CreateTempDir()) {
        delete job;
        return nullptr;
    }
    job->m_OutputSize = outputSize;
    job->m_Matrix.m_Style = style;
    // Installed only once the job stands, so a failed creation does not replace the callbacks
    // already set.
    CStitchOptions::SetCallbacks(callbacks);

    if (method == StitchMethodTelephoto) {
        // A 360-degree row cannot be planar.
        if (style == StitchStyle360) {
            job->m_Method = StitchMethodCalibrated;
            job->m_lRenderKind = RenderCylindrical;
        } else {
            job->m_Method = StitchMethodTelephoto;
            job->m_lRenderKind = RenderPlanar;
        }
    } else {
        // Any non-zero method other than telephoto counts as a given focal length.
        // BuildLoadedPyramids falls back to calibrated when no positive length has been set by
        // then.
        job->m_Method = method != 0 ? StitchMethodFocal35mm : StitchMethodCalibrated;
        job->m_lRenderKind = style == StitchStyleTile ? RenderSpherical : RenderCylindrical;
    }
    return job;
}

// Expects the element array, its names and its counts to be filled in. On failure the elements
// stay in the job until the next load or PSReleaseStitch frees them.
int BuildLoadedPyramids(CStitchOptions* job, int count, tagPOINT* sizes)
{
    CStitchMatrix& matrix = job->m_Matrix;
    CStitchMatrix::CalcPyramidLayer(count, sizes, job);
    const int built = matrix.BuildAllPyramids(1, job);
    if (built != 0) {
        CStitchOptions::ShowProgress(100);
        // Only a cancelled load restores the user data, and clearing the memo makes that happen
        // once. A successful load drops the memo instead.
        if (built == StitchCancelled && CStitchOptions::m_pUserDataMemo) {
            CStitchOptions::m_pUserData = CStitchOptions::m_pUserDataMemo;
            CStitchOptions::m_pUserDataMemo = nullptr;
        }
        return built;
    }
    CStitchOptions::m_pUserDataMemo = nullptr;
    // Process-wide: set for this load either way, so an earlier telephoto
    // job does not leave it on.
    CStitchPyramid::m_bTelephoto = job->m_Method == StitchMethodTelephoto;
    if (job->m_Method == StitchMethodFocal35mm) {
        // Turns millimetres on a 36 mm wide frame into pixels: 50 mm with a longest side of 4000
        // gives 4000 x 50 / 36, about 5556. From here on the field holds pixels.
        if (job->m_dFocalLength > 0.0)
            job->m_dFocalLength = std::max(CStitchPyramid::m_lMaxW, CStitchPyramid::m_lMaxH) * job->m_dFocalLength / 36.0;
        else
            job->m_Method = StitchMethodCalibrated;
    }
    job->m_lOrderingLayer = job->m_lDeepestLayer;
    return 0;
}

int PSLoadImages(CStitchOptions* job, int count, const QList<QString>& names, tagPOINT* sizes)
{
    // The count must match the names exactly, and sizes must hold as many entries, since it is
    // read up to count.
    if (!job || !sizes || names.isEmpty() || count <= 0 || count != names.size())
        return StitchBadArgument;
    for (int i = 0; i < count; ++i) {
        if (sizes[i].x <= 0 || sizes[i].y <= 0)
            return StitchBadArgument;
    }
    // Comes after all the argument checks, so a refused call leaves the photos already loaded
    // untouched.
    ReleaseElementMemory(job);
    // Photos loaded again may show something else under the same names.
    job->m_pFeatures.reset();
    CStitchMatrix& matrix = job->m_Matrix;
    matrix.m_pElements = new (std::nothrow) CStitchElement[size_t(count)];
    if (!matrix.m_pElements)
        return StitchNullArgument;
    for (int i = 0; i < count; ++i) {
        CStitchElement& element = matrix.m_pElements[i];
        element.m_Pyramid.m_strName = names.at(i);
        element.m_bInUse = true;
        element.m_bInGrid = true;
    }
    // Only the vertical style starts as a column; every other one, tiles included, starts as a
    // single row.
    if (matrix.m_Style == StitchStyleVertical) {
        matrix.m_lCols = 1;
        matrix.m_lRows = count;
    } else {
        matrix.m_lCols = count;
        matrix.m_lRows = 1;
    }
    matrix.m_lCount = count;
    matrix.m_lLoaded = count;

    return BuildLoadedPyramids(job, count, sizes);
}

void PSStartFeatures(CStitchOptions* job)
{
    if (!job || !job->m_Matrix.m_pElements)
        return;
    const CStitchMatrix& grid = job->m_Matrix;
    std::vector<CStitchElement*> photos;
    for (int i = 0; i < grid.m_lCount; ++i)
        photos.push_back(&grid.m_pElements[i]);
    // The layer is asked of CStitchAlign, so the features are started on the layer alignment
    // itself names. The photos are passed as pointers into the element array.
    job->Features(CStitchAlign(job).SiftLayer()).Start(photos);
}

void PSReleaseResultDIB(CStitchOptions* job)
{
    if (!job || !job->m_hResultDib)
        return;
    CStitchOptions::MemFree(job->m_hResultDib);
    // Cleared so that a second call finds nothing to free; copies of the handle held by the caller
    // are dead from here on.
    job->m_hResultDib = nullptr;
}

void PSPassFeatures(CStitchOptions* from, CStitchOptions* to)
{
    // Moved, not copied: the source job is left without features, and those the target held are
    // replaced.
    if (from && to && from != to && from->m_pFeatures)
        to->m_pFeatures = std::move(from->m_pFeatures);
}

void PSReleaseStitch(CStitchOptions* job)
{
    if (!job)
        return;
    // Must come before the delete, as it reads the job's layer range and matrix.
    ReleaseElementMemory(job);
    delete job;
}

void* PSMemAlloc(unsigned int size)
{
    return std::malloc(size);
}

// A handle is the malloc pointer itself, so locking just returns it and unlocking has nothing to
// undo.
void* PSMemLock(void* handle)
{
    return handle;
}

bool PSMemUnlock(void*)
{
    return true;
}

void PSMemFree(void* handle)
{
    std::free(handle);
}

void ReleaseElementMemory(CStitchOptions* job)
{
    if (!job)
        return;
    CStitchMatrix& matrix = job->m_Matrix;
    job->DeleteTempFiles();
    // -1 in either field means there is no layer range to release. Otherwise both ends are
    // included: 1 to 3 releases layers 1, 2 and 3.
    if (job->m_lWorkingLayer != -1 && job->m_lDeepestLayer != -1) {
        for (int layer = job->m_lWorkingLayer; layer <= job->m_lDeepestLayer; ++layer)
            matrix.ReleaseLayerImages(layer);
    }
    if (matrix.m_pElements) {
        // Elements a grid dropped lie past the count and own their paths too.
        for (int i = matrix.ArrayLength() - 1; i >= 0; --i) {
            CStitchElement& element = matrix.m_pElements[i];
            delete[] element.m_pRightPath;
            element.m_pRightPath = nullptr;
            delete[] element.m_pLowerPath;
            element.m_pLowerPath = nullptr;
        }
    }
    // The pyramids go with the array; they free any layer still held.
    delete[] matrix.m_pElements;
    // With the pointer and counts reset, a second call is harmless, as when PSReleaseStitch
    // follows a failed load. The columns and rows keep their old values.
    matrix.m_pElements = nullptr;
    matrix.m_lCount = 0;
    matrix.m_lLoaded = 0;
}

// Compares the way through the middle point with the longest side; less than one unit of detour
// counts as a line. (0,0), (10,0), (5,1) gives about 0.2 and is a line, (5,4) instead gives about
// 2.8 and is not. Two equal points always give a line. The sideways tolerance grows with length:
// 100 apart, a middle point 5 off still passes.
bool IsColine(tagPOINT a, tagPOINT b, tagPOINT c)
{
    auto length = [](tagPOINT p, tagPOINT q) {
        return std::hypot(double(p.x) - q.x, double(p.y) - q.y);
    };
    const double ab = length(a, b);
    const double bc = length(b, c);
    const double ca = length(c, a);
    const double longest = std::max(ab, std::max(bc, ca));
    return std::fabs(ab + bc + ca - 2 * longest) < 1.0;
}
