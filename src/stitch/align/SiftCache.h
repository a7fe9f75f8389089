#pragma once

#include <cstddef>
#include <vector>

class CStitchElement;
class CStitchOptions;
class SIFTObject;

// SIFT keypoints of a job's elements on one pyramid layer, detected once for
// every pair that asks for them.
class SiftCache
{
public:
    SiftCache(int layer, int count);
    ~SiftCache();
    SiftCache(const SiftCache&) = delete;
    SiftCache& operator=(const SiftCache&) = delete;

    // Detects the keypoints of every element listed not yet tried, on all
    // the library's threads. The layers are fetched and given back on the
    // calling thread, since fetching one may call the host. False when a
    // layer cannot be had.
    bool Prefetch(CStitchOptions* job, const std::vector<CStitchElement*>& elements);
    // Null when not prefetched, or when the layer shows nothing to detect.
    SIFTObject* Of(CStitchOptions* job, const CStitchElement* e) const;
    int Layer() const { return m_lLayer; }

private:
    static size_t IndexOf(CStitchOptions* job, const CStitchElement* e);

    int m_lLayer;
    std::vector<SIFTObject*> m_Objects;
    std::vector<bool> m_Tried;
};
