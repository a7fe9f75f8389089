#pragma once

#include "stitch/threads/StitchThreads.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CStitchElement;
class SIFTObject;

// SIFT keypoints of photos on one pyramid layer, detected once for every
// pair that asks for them. A photo is known by its name and size, so the
// detections can outlive the job that made them: a stitch tried again in
// another order, on a fresh job of the same photos, finds them here.
class SiftCache
{
public:
    explicit SiftCache(int layer);
    ~SiftCache();
    SiftCache(const SiftCache&) = delete;
    SiftCache& operator=(const SiftCache&) = delete;

    // Starts detecting the keypoints of every element listed not yet tried
    // on the helper threads, while the stitch goes on; Prefetch takes what
    // they found. Each layer is fetched now, on the calling thread, and
    // copied to grey on all the library's threads.
    void Start(const std::vector<CStitchElement*>& elements);
    // Detects the keypoints of every element listed not yet tried, on all
    // the library's threads. The layers are fetched and given back on the
    // calling thread, since fetching one may call the host. False when a
    // layer cannot be had.
    bool Prefetch(const std::vector<CStitchElement*>& elements);
    // Null when not prefetched, or when the layer shows nothing to detect.
    SIFTObject* Of(const CStitchElement* e) const;
    int Layer() const { return m_lLayer; }

private:
    static QString KeyOf(const CStitchElement* e);
    // Waits for what Start began and keeps it.
    void TakeStarted();

    struct Started
    {
        QString key;
        SIFTObject* object = nullptr;
        int code = -1;
    };

    int m_lLayer;
    // Every photo tried, null where nothing was detected.
    std::map<QString, SIFTObject*> m_Objects;
    std::vector<std::unique_ptr<Started>> m_Started;
    std::unique_ptr<StitchThreads::Background> m_pStarted;
};
