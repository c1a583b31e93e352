/*
 * Keeps images by name and fills that store from the picture files of a fixed list of surface
 * codes. LoadSurfaceSwatches asks the picture dealer for each code's file, skips what is missing
 * or unreadable, and passes the rest to Add.
 */
#include "kivo/ui/frames/ClsSurfaceImages.h"

#include "kivo/productgroups/pictures/ClsPictureDealer.h"

#include <QFileInfo>

bool cSurfaceImages::Add(const QString& name, std::unique_ptr<QImage>& bitmap)
{
    // Checked before the move, because emplace may consume the pointer even when the name exists.
    if (!bitmap || m_swatches.count(name))
        return false;
    m_swatches.emplace(name, std::move(bitmap));
    return true;
}

const QImage* cSurfaceImages::Get(const QString& name) const
{
    const auto it = m_swatches.find(name);
    return it == m_swatches.end() ? nullptr : it->second.get();
}

void LoadSurfaceSwatches(cSurfaceImages& cache)
{
    static const char* const kCodes[] = {"V4A", "Cu",  "CuZn", "Cr",   "Cr2",  "Cr3",  "Cr4", "Cr5",
                                         "Cr6", "Cr7", "9505", "9601", "9603", "9604", "Al"};
    cPictureDealer dealer(101, false);
    for (const char* code : kCodes) {
        const QString file = dealer.GetSurfacePicture(QString::fromLatin1(code));
        if (file.isEmpty() || !QFileInfo(file).isFile())
            continue;
        auto bitmap = std::make_unique<QImage>();
        if (bitmap->load(file) && !bitmap->isNull())
            cache.Add(QString::fromLatin1(code), bitmap);
    }
}
