#include "stitch/align/SiftCache.h"

#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/sift/APMK.h"
#include "stitch/threads/StitchThreads.h"

#include <cstdlib>
#include <memory>

SiftCache::~SiftCache()
{
    for (auto& entry : m_Objects)
        if (entry.second)
            APMK_ReleaseObject(&entry.second);
}

bool SiftCache::Prefetch(const std::vector<CStitchElement*>& elements)
{
    bool complete = true;
    struct Pending
    {
        SIFTObject** slot = nullptr;
        CStitchElement* element = nullptr;
        std::unique_ptr<CImage> image;
        _tagPixelArray pixels{};
        bool locked = false;
    };
    std::vector<Pending> pending;
    for (CStitchElement* e : elements) {
        const auto [entry, fresh] = m_Objects.emplace(KeyOf(e), nullptr);
        if (!fresh)
            continue;
        Pending p;
        p.slot = &entry->second;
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
            *p.slot = object;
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

SIFTObject* SiftCache::Of(const CStitchElement* e) const
{
    const auto entry = m_Objects.find(KeyOf(e));
    return entry != m_Objects.end() ? entry->second : nullptr;
}

QString SiftCache::KeyOf(const CStitchElement* e)
{
    const CStitchPyramid& p = e->m_Pyramid;
    return p.m_strName + QLatin1Char('|') + QString::number(p.m_lWidth) + QLatin1Char('x')
        + QString::number(p.m_lHeight);
}
