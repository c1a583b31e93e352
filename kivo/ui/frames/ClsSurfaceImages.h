#pragma once
// Swatch bitmaps of surface finishes by name (the surface code), for the colour lists. Names are
// compared exactly, letter case included. The cache owns every bitmap it keeps.

#include <QImage>
#include <QString>

#include <map>
#include <memory>

class cSurfaceImages {
public:
    cSurfaceImages() = default;
    virtual ~cSurfaceImages() { Clear(); }
    cSurfaceImages(const cSurfaceImages&) = delete;
    cSurfaceImages& operator=(const cSurfaceImages&) = delete;

    // Keeps the bitmap under the name, taking it from `bitmap`, when the name is not cached yet;
    // otherwise the cache is unchanged and `bitmap` stays the caller's. True when it was taken.
    bool Add(const QString& name, std::unique_ptr<QImage>& bitmap);
    // The bitmap of exactly that name, or null; it stays the cache's.
    const QImage* Get(const QString& name) const;
    void Clear() { m_swatches.clear(); }
    int Count() const { return int(m_swatches.size()); }

private:
    std::map<QString, std::unique_ptr<QImage>> m_swatches;
};

// Offers the cache the swatch of every surface finish of maker 1 whose picture file exists; a
// code without a file, or with a file that is no picture, gets no entry.
void LoadSurfaceSwatches(cSurfaceImages& cache);
