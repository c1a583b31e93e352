#pragma once
// The variant of a font a text asks for (bold, italic) and its text render mode.

#include <cstdint>

namespace vexopdf {

class cPDFTextFormat {
public:
    cPDFTextFormat(bool bold_, bool italic_) : bold(bold_), italic(italic_) {}
    virtual ~cPDFTextFormat() = default;
    cPDFTextFormat(const cPDFTextFormat&) = default;
    cPDFTextFormat& operator=(const cPDFTextFormat&) = default;

    bool operator==(const cPDFTextFormat& other) const
    {
        return bold == other.bold && italic == other.italic && renderMode == other.renderMode;
    }

    bool bold;
    bool italic;
    // -1 stands for none; no operation of the library sets another value.
    std::int32_t renderMode = -1;
};

} // namespace vexopdf
