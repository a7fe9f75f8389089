/*
 * Holds the state and resources of one stitching job and passes its progress and memory requests
 * to the host. The callbacks are static, so every job shares the set installed last. Bitmaps are
 * freed through those callbacks, while temporary files are tracked as ids in the elements and
 * turned into paths by the file manager. The overlap and path counts are derived from the current
 * grid on each call.
 */
#include "stitch/job/CStitchOptions.h"

#include "stitch/align/SiftCache.h"
#include "stitch/image/CImage.h"
#include "stitch/interface/PSStitch.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/NeighbourPairs.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <new>

void* CStitchOptions::m_pUserData = nullptr;
void* CStitchOptions::m_pUserDataMemo = nullptr;
void (*CStitchOptions::m_pfnShowProgress)(int, bool*, void*) = nullptr;
int (*CStitchOptions::m_pfnGetImage)(const QString*, void**, void*) = nullptr;
void (*CStitchOptions::m_pfnDeleteImage)(void**, void*) = nullptr;
int (*CStitchOptions::m_pfnGetResultDIBData)(void*, void*) = nullptr;
void* (*CStitchOptions::m_pfnMemAlloc)(unsigned int) = PSMemAlloc;
void* (*CStitchOptions::m_pfnMemLock)(void*) = PSMemLock;
bool (*CStitchOptions::m_pfnMemUnlock)(void*) = PSMemUnlock;
void (*CStitchOptions::m_pfnMemFree)(void*) = PSMemFree;

CStitchOptions::CStitchOptions() = default;

CStitchOptions::~CStitchOptions()
{
    delete[] m_pOverlapRects;
    m_pOverlapRects = nullptr;
    delete[] m_ppPaths; // the paths themselves belong to the elements
    m_ppPaths = nullptr;
    m_lPathCount = 0;
    // Release walks the element array to find the file ids, so m_pElements must still point to
    // live elements here or be null.
    Release();
    if (!m_strTempDir.isEmpty())
        QDir(m_strTempDir).removeRecursively();
}

SiftCache& CStitchOptions::Features(int layer)
{
    // Only one layer's cache is kept. Asking for another layer destroys it, so a reference from an
    // earlier call must not be held across such a change.
    if (!m_pFeatures || m_pFeatures->Layer() != layer)
        m_pFeatures = std::make_unique<SiftCache>(layer);
    return *m_pFeatures;
}

bool CStitchOptions::ShowProgress(int percent)
{
    bool cancel = false;
    if (m_pfnShowProgress)
        m_pfnShowProgress(percent, &cancel, m_pUserData);
    return cancel;
}

void* CStitchOptions::MemAlloc(unsigned int size)
{
    return m_pfnMemAlloc(size);
}

void* CStitchOptions::MemLock(void* handle)
{
    return handle ? m_pfnMemLock(handle) : nullptr;
}

bool CStitchOptions::MemUnlock(void* handle)
{
    return handle ? m_pfnMemUnlock(handle) : false;
}

void CStitchOptions::MemFree(void* handle)
{
    if (handle)
        m_pfnMemFree(handle);
}

void CStitchOptions::SetCallbacks(const tagStitchCallbacks* callbacks)
{
    m_pUserData = callbacks->pUserData;
    m_pfnShowProgress = callbacks->ShowProgress;
    m_pfnGetImage = callbacks->GetImage;
    m_pfnDeleteImage = callbacks->DeleteImage;
    m_pfnGetResultDIBData = callbacks->GetResultDIBData;
    // The four functions work on each other's handles, so a partly filled table falls back to the
    // defaults as a whole. MemFree uses whichever set is installed when it is called, so a handle
    // must be freed before the set changes.
    const bool allMemory = callbacks->MemAlloc && callbacks->MemLock && callbacks->MemUnlock && callbacks->MemFree;
    m_pfnMemAlloc = allMemory ? callbacks->MemAlloc : PSMemAlloc;
    m_pfnMemLock = allMemory ? callbacks->MemLock : PSMemLock;
    m_pfnMemUnlock = allMemory ? callbacks->MemUnlock : PSMemUnlock;
    m_pfnMemFree = allMemory ? callbacks->MemFree : PSMemFree;
}

void CStitchOptions::Release()
{
    // Clearing each handle after freeing it lets Release run again, as it does when the destructor
    // follows an explicit call.
    MemFree(m_hWorkDib);
    m_hWorkDib = nullptr;
    MemFree(m_hResultDib);
    m_hResultDib = nullptr;
    DeleteTempFiles();
}

void CStitchOptions::DeleteTempFiles()
{
    if (!m_Matrix.m_pElements)
        return;
    // Goes by the array's length, not the grid's count: if 6 elements were loaded and the grid
    // shrank to 4, the files of all 6 are still deleted.
    for (int i = 0; i < m_Matrix.ArrayLength(); ++i)
        DeleteOneElementTempFiles(&m_Matrix.m_pElements[i]);
}

bool CStitchOptions::CreateTempDir()
{
    if (!m_strTempDir.isEmpty() && QDir(m_strTempDir).exists())
        return true;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return false;
    const QString base = cache + QStringLiteral("/Panorama");
    if (!QDir().mkpath(base))
        return false;
    // A folder of the job's own: two jobs, or two running programs, never
    // share (and so never delete) each other's files.
    QTemporaryDir dir(base + QStringLiteral("/job-XXXXXX"));
    if (!dir.isValid())
        return false;
    // Without this the folder would be deleted as soon as dir goes out of scope at the end of this
    // function.
    dir.setAutoRemove(false);
    m_strTempDir = QDir(dir.path()).absolutePath();
    m_FileManager.SetTempDir(m_strTempDir);
    return true;
}

void CStitchOptions::DeleteOneElementTempFiles(CStitchElement* element)
{
    if (!element)
        return;
    for (int i = 0; i < CStitchElement::kFileIdCount; ++i) {
        // An id of -1 means no file, so resetting it keeps a second pass from removing the same id
        // again.
        int* id = element->FileId(i);
        if (*id != -1)
            RemoveFile(*id);
        *id = -1;
    }
}

void CStitchOptions::RemoveFile(int id)
{
    QString name;
    m_FileManager.GetTotalTempFileName(id, name);
    QFile::remove(name);
}

int CStitchOptions::OverlapCount() const
{
    // A tile grid's rows are joined twice over: their placements, and the
    // strips the rows were rendered into.
    const NeighbourPairs pairs(m_Matrix);
    // A 3 x 2 tile grid has 5 seams (4 right, 1 between the rows) and 1 strip overlap, so 6
    // overlaps but 5 paths. The seam test keeps an empty grid from returning -1.
    if (m_Matrix.m_Style == StitchStyleTile && pairs.SeamCount() > 0)
        return pairs.SeamCount() + m_Matrix.m_lRows - 1;
    return pairs.SeamCount();
}

int CStitchOptions::PathCount() const
{
    return NeighbourPairs(m_Matrix).SeamCount();
}
