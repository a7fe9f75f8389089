#include "stitch/align/SiftCache.h"

#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/sift/APMK.h"
#include "stitch/threads/StitchThreads.h"

#include <cstdlib>
#include <memory>
#include <set>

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
    // Each photo is fetched once a call, however many pairs list it; a
    // layer that could not be had is not remembered, so a later call
    // fails on it again.
    std::set<QString> asked;
    for (CStitchElement* e : elements) {
        const QString key = KeyOf(e);
        if (m_Objects.count(key) || !asked.insert(key).second)
            continue;
        void* handle = e->m_Pyramid.LockHDib(m_lLayer);
        if (!handle) {
            complete = false;
            continue;
        }
        Pending p;
        p.element = e;
        p.image = std::make_unique<CImage>();
        if (p.image->Attach(handle) != 0 || p.image->Lock() != 0) {
            complete = false;
        } else {
            p.locked = true;
            p.slot = &m_Objects.emplace(key, nullptr).first->second;
            const auto* header = p.image->Header();
            if (header && header->biBitCount == 24 && header->biWidth > 0 && header->biHeight != 0)
                p.pixels = _tagPixelArray{0, header->biWidth, std::abs(header->biHeight), p.image->Stride(),
                                          p.image->Bits()};
        }
        pending.push_back(std::move(p));
    }
    StitchThreads::For(int(pending.size()), [&](int i) {
        const Pending& p = pending[size_t(i)];
        if (!p.slot || !p.pixels.data)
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
