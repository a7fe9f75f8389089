#include "stitch/align/SiftCache.h"

#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/sift/APMK.h"
#include "stitch/threads/StitchThreads.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

SiftCache::SiftCache(int layer, int count)
    : m_lLayer(layer)
    , m_Objects(size_t(std::max(count, 0)), nullptr)
    , m_Tried(size_t(std::max(count, 0)), false)
{
}

SiftCache::~SiftCache()
{
    for (SIFTObject*& object : m_Objects)
        if (object)
            APMK_ReleaseObject(&object);
}

bool SiftCache::Prefetch(CStitchOptions* job, const std::vector<CStitchElement*>& elements)
{
    bool complete = true;
    struct Pending
    {
        size_t index = 0;
        CStitchElement* element = nullptr;
        std::unique_ptr<CImage> image;
        _tagPixelArray pixels{};
        bool locked = false;
    };
    std::vector<Pending> pending;
    for (CStitchElement* e : elements) {
        const size_t index = IndexOf(job, e);
        if (index >= m_Objects.size() || m_Tried[index])
            continue;
        m_Tried[index] = true;
        Pending p;
        p.index = index;
        p.element = e;
        p.image = std::make_unique<CImage>();
        void* handle = e->m_Pyramid.LockHDib(m_lLayer);
        if (!handle) {
            complete = false;
            continue;
        }
        if (p.image->Attach(handle) != 0 || p.image->Lock() != 0) {
            complete = false;
        } else {
            p.locked = true;
            const auto* header = p.image->Header();
            if (header && header->biBitCount == 24 && header->biWidth > 0 && header->biHeight != 0)
                p.pixels = _tagPixelArray{0, header->biWidth, std::abs(header->biHeight), p.image->Stride(),
                                          p.image->Bits()};
        }
        pending.push_back(std::move(p));
    }
    StitchThreads::For(int(pending.size()), [&](int i) {
        const Pending& p = pending[size_t(i)];
        if (!p.pixels.data)
            return;
        SIFTObject* object = APMK_CreateObject(&p.pixels);
        auto quiet = [](int, bool*, void*) {};
        if (object && APMK_SIFTDetecting(object, 0, 100, nullptr, quiet) == 0)
            m_Objects[p.index] = object;
        else if (object)
            APMK_ReleaseObject(&object);
    });
    for (Pending& p : pending) {
        if (p.locked)
            p.image->Unlock();
        p.image->Detach();
        p.element->m_Pyramid.UnlockHDib(m_lLayer);
    }
    return complete;
}

SIFTObject* SiftCache::Of(CStitchOptions* job, const CStitchElement* e) const
{
    const size_t index = IndexOf(job, e);
    return index < m_Objects.size() ? m_Objects[index] : nullptr;
}

size_t SiftCache::IndexOf(CStitchOptions* job, const CStitchElement* e)
{
    return size_t(e - job->m_Matrix.m_pElements);
}
