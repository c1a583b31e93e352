#pragma once
// The print-form definition files: ini text files whose sections each describe a block of
// printable elements, one element per key, in file order. Section "fonts" names the fonts the
// element lines refer to. A missing file reads as a file without sections.

#include "kivo/print/ClsPrintAttribut.h"

#include <QString>

#include <memory>

namespace platform {
class IniFile;
}

class cPrintAttributListLoader {
public:
    explicit cPrintAttributListLoader(const QString& fileName);
    virtual ~cPrintAttributListLoader();
    cPrintAttributListLoader(const cPrintAttributListLoader&) = delete;
    cPrintAttributListLoader& operator=(const cPrintAttributListLoader&) = delete;

    // Appends the section's elements and, when it has keys, a line feed of the list's flow height.
    void LoadSection(const QString& section, cPrintAttributList* list);
    // The current font becomes the definition of `fontKey` (or the default definition).
    void SelectFont(const QString& fontKey);
    // Makes the element of one value and appends it; a line that makes none leaves the list as it is.
    void ParsePrintFormLine(const QString& value, cPrintAttributList* list);

    const QString& GetFileName() const { return m_fileName; }
    const cPrintFont* GetCurrentFont() const { return m_font.get(); }

private:
    QString m_fileName;
    std::unique_ptr<platform::IniFile> m_ini;
    std::unique_ptr<cPrintFont> m_font;
};
