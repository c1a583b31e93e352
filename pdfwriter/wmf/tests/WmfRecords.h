#pragma once
// The records of a test metafile, read one by one from the bytes after its 18-byte header.

#include "pdfwriter/wmf/tests/WmfBuilder.h"

#include "pdfwriter/wmf/src/ClsWMFObject.h"

#include <memory>
#include <stdexcept>

namespace wmftest {

inline std::unique_ptr<vexopdf::cWMFObjList> Records(const WmfBuilder& b)
{
    const std::string bytes = b.Bytes().substr(18);
    auto list = std::make_unique<vexopdf::cWMFObjList>();
    for (std::size_t p = 0; p < bytes.size();) {
        auto record = vexopdf::cWMFObject::createFromData(reinterpret_cast<const std::uint8_t*>(bytes.data()) + p,
                                                          bytes.size() - p);
        if (!record)
            throw std::runtime_error("test picture not readable");
        p += static_cast<std::size_t>(record->getSizeInBits() / 8);
        list->add(std::move(record));
    }
    return list;
}

} // namespace wmftest
