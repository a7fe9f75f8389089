#include "stitch/align/SiftCache.h"

#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/sift/APMK.h"
#include "stitch/sift/SIFTObject.h"
#include "stitch/threads/StitchThreads.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

// The detections' large blocks are kept from photo to photo while a
// cache is alive.
SiftCache::SiftCache(int layer) : m_lLayer(layer)
{
    SiftKeepFloats(true);
}

SiftCache::~SiftCache()
{
    // Tasks not yet taken are dropped; the running ones end first.
    m_pStarted.reset();
    for (auto& started : m_Started)
        if (started->object)
            APMK_ReleaseObject(&started->object);
    for (auto& entry : m_Objects)
        if (entry.second)
            APMK_ReleaseObject(&entry.second);
    SiftKeepFloats(false);
}

namespace {

// The layer's pixels as detection reads them; false when the layer cannot
// be had or locked. The caller unlocks and gives the layer back.
bool LockLayer(CStitchElement* e, int layer, CImage& image, _tagPixelArray& pixels, bool& locked)
{
    void* handle = e->m_Pyramid.LockHDib(layer);
    if (!handle)
        return false;
    if (image.Attach(handle) != 0 || image.Lock() != 0)
        return true;
    locked = true;
    const auto* header = image.Header();
    if (header && header->biBitCount == 24 && header->biWidth > 0 && header->biHeight != 0)
        pixels = _tagPixelArray{0, header->biWidth, std::abs(header->biHeight), image.Stride(), image.Bits()};
    return true;
}

int Detect(SIFTObject* object)
{
    auto quiet = [](int, bool*, void*) {};
    return APMK_SIFTDetecting(object, 0, 100, nullptr, quiet);
}

} // namespace

void SiftCache::Start(const std::vector<CStitchElement*>& elements)
{
    TakeStarted();
    // The layers are fetched and given back here, since fetching one may
    // call the host; their grey copies are made on all the threads, as
    // nothing else has work for them yet.
    struct Read
    {
        QString key;
        CStitchElement* element = nullptr;
        std::unique_ptr<CImage> image = std::make_unique<CImage>();
        _tagPixelArray pixels{};
        bool locked = false;
        SIFTObject* object = nullptr;
    };
    std::vector<Read> reads;
    std::set<QString> asked;
    for (CStitchElement* e : elements) {
        const QString key = KeyOf(e);
        if (m_Objects.count(key) || !asked.insert(key).second)
            continue;
        // A layer that cannot be had now is left to Prefetch, which tells.
        Read r;
        r.key = key;
        r.element = e;
        if (!LockLayer(e, m_lLayer, *r.image, r.pixels, r.locked))
            continue;
        reads.push_back(std::move(r));
    }
    // The object keeps its own grey copy: the layer goes back at once.
    StitchThreads::For(int(reads.size()), [&](int i) {
        Read& r = reads[size_t(i)];
        if (r.locked && r.pixels.data)
            r.object = APMK_CreateObject(&r.pixels);
    });
    std::vector<std::function<void()>> tasks;
    for (Read& r : reads) {
        if (r.locked)
            r.image->Unlock();
        r.image->Detach();
        r.element->m_Pyramid.UnlockHDib(m_lLayer);
        if (!r.object)
            continue;
        auto started = std::make_unique<Started>();
        started->key = r.key;
        started->object = r.object;
        Started* slot = started.get();
        m_Started.push_back(std::move(started));
        tasks.push_back([slot] { slot->code = Detect(slot->object); });
    }
    if (!tasks.empty())
        m_pStarted = std::make_unique<StitchThreads::Background>(std::move(tasks));
}

void SiftCache::TakeStarted()
{
    if (!m_pStarted)
        return;
    m_pStarted->Finish();
    m_pStarted.reset();
    for (auto& started : m_Started) {
        SIFTObject*& slot = m_Objects.emplace(started->key, nullptr).first->second;
        if (started->code == 0)
            std::swap(slot, started->object);
        else
            APMK_ReleaseObject(&started->object);
    }
    m_Started.clear();
}

bool SiftCache::Prefetch(const std::vector<CStitchElement*>& elements)
{
    TakeStarted();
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
        Pending p;
        p.element = e;
        p.image = std::make_unique<CImage>();
        if (!LockLayer(e, m_lLayer, *p.image, p.pixels, p.locked)) {
            complete = false;
            continue;
        }
        if (!p.locked)
            complete = false;
        else
            p.slot = &m_Objects.emplace(key, nullptr).first->second;
        pending.push_back(std::move(p));
    }
    StitchThreads::For(int(pending.size()), [&](int i) {
        const Pending& p = pending[size_t(i)];
        if (!p.slot || !p.pixels.data)
            return;
        SIFTObject* object = APMK_CreateObject(&p.pixels);
        if (object && Detect(object) == 0)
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
