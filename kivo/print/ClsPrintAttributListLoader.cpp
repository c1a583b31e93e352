#include "kivo/print/ClsPrintAttributListLoader.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "platform/CommaText.h"
#include "platform/IniFile.h"

#include <QFileInfo>

namespace {

constexpr QChar kNoBreakSpace(0x00A0);
constexpr QChar kCentSign(0x00A2);
const QString kDefaultFont = QStringLiteral("Arial,65536,40,0");

// A line that cannot be read; caught in ParsePrintFormLine.
struct LineError {};

int Int(const QString& text)
{
    int value = 0;
    if (!platform::IniFile::ParseInteger(text, value))
        throw LineError{};
    return value;
}

std::uint8_t Byte(const QString& text)
{
    return static_cast<std::uint8_t>(Int(text));
}

// -1 or anything that is not a number: no background.
std::optional<tPrintColor> Background(const QString& text)
{
    int value = 0;
    if (!platform::IniFile::ParseInteger(text, value) || value == -1)
        return std::nullopt;
    return value;
}

// -1 is no fill, as a rectangle has it.
tPrintColor Fill(const QString& text)
{
    const int value = Int(text);
    return value == -1 ? kNoColor : value;
}

QString BlockText(QString text)
{
    return text.replace(kCentSign, QStringLiteral("\r\n"));
}

QString PrintFormText(const QString& key)
{
    return GetTranslator()->GetText(QStringLiteral("printforms"), key, true);
}

const int kLeastFields[14] = {0, 9, 11, 10, 8, 8, 6, 8, 9, 9, 8, 9, 10, 11};

} // namespace

cPrintAttributListLoader::cPrintAttributListLoader(const QString& fileName) : m_fileName(fileName)
{
    // A definition file is read only; an empty name or a missing file gives no sections.
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile())
        m_ini = std::make_unique<platform::IniFile>(fileName);
}

cPrintAttributListLoader::~cPrintAttributListLoader() = default;

void cPrintAttributListLoader::LoadSection(const QString& section, cPrintAttributList* list)
{
    if (!m_ini || !list)
        return;
    const QStringList keys = m_ini->ReadSection(section);
    for (const QString& key : keys)
        ParsePrintFormLine(m_ini->ReadString(section, key, QString()), list);
    if (!keys.isEmpty())
        list->Add(new cPrintAttributLineFeed(0, list->getHeight()));
}

void cPrintAttributListLoader::SelectFont(const QString& fontKey)
{
    const QString definition = m_ini ? m_ini->ReadString(QStringLiteral("fonts"), fontKey, kDefaultFont) : kDefaultFont;
    const QStringList items = platform::SplitCommaText(definition);
    if (items.size() < 4)
        throw LineError{};
    auto font = std::make_unique<cPrintFont>();
    font->name = items[0];
    font->color = Int(items[1]);
    font->height = Int(items[2]);
    const int style = Int(items[3]);
    font->style = style & (cPrintFont::Bold | cPrintFont::Italic | cPrintFont::Underline | cPrintFont::StrikeOut);
    m_font = std::move(font);
}

void cPrintAttributListLoader::ParsePrintFormLine(const QString& value, cPrintAttributList* list)
{
    if (!list)
        return;
    int code = 0;
    if (!platform::IniFile::ParseInteger(value.left(3), code))
        code = 0;
    if (code < 1 || code > 13)
        return;
    try {
        QString rest = value.mid(4);
        rest.replace(u' ', kNoBreakSpace);
        const QStringList f = platform::SplitCommaText(rest);
        if (f.size() < kLeastFields[code])
            return;
        const int id = Int(f[0]);
        const sPrintRect rect{Int(f[1]), Int(f[2]), Int(f[3]), Int(f[4])};
        const auto background = [](const std::optional<tPrintColor>& c) { return c ? &*c : nullptr; };
        cPrintAttribut* element = nullptr;
        switch (code) {
        case 1:
        case 11: {
            SelectFont(f[7]);
            const QString text = code == 1 ? f[5] : ExpandTextMacros(PrintFormText(f[5]));
            const auto bg = Background(f[8]);
            element = new cPrintAttributText(id, rect, text, Byte(f[6]), m_font.get(), background(bg));
            break;
        }
        case 2:
        case 13: {
            SelectFont(f[9]);
            const QString text = BlockText(code == 2 ? f[5] : PrintFormText(f[5]));
            const auto bg = Background(f[10]);
            element = new cPrintAttributTextBlock(id, rect, text, Int(f[6]), Int(f[7]), Byte(f[8]), m_font.get(), background(bg));
            break;
        }
        case 3:
        case 12: {
            SelectFont(f[8]);
            const QString text = code == 3 ? f[5] : PrintFormText(f[5]);
            const auto bg = Background(f[9]);
            element = new cPrintAttributTextRotated(id, rect, text, Int(f[6]), Byte(f[7]), m_font.get(), background(bg));
            break;
        }
        case 4: element = new cPrintAttributLine(id, rect, Int(f[5]), Int(f[6]), Byte(f[7])); break;
        case 5: element = new cPrintAttributCircle(id, rect, Int(f[5]), Int(f[6]), Fill(f[7])); break;
        case 6: {
            // Blanks of a file name are blanks, not the no-break spaces of texts.
            QString name = f[5];
            name.replace(kNoBreakSpace, u' ');
            element = new cPrintAttributImage(id, rect, name.isEmpty() ? name : ExpandProgPath(name));
            break;
        }
        case 7: element = new cPrintAttributRect(id, rect, Int(f[5]), Int(f[6]), Fill(f[7])); break;
        case 8:
        case 9: {
            SelectFont(f[7]);
            const auto bg = Background(f[8]);
            if (code == 8)
                element = new cPrintAttributPageNo(id, nullptr, rect, m_font.get(), background(bg));
            else
                element = new cPrintAttributPageCount(id, nullptr, rect, m_font.get(), background(bg));
            break;
        }
        case 10: {
            SelectFont(f[6]);
            const auto bg = Background(f[7]);
            // Without a format of its own, the element prints its date as the document's others.
            QString format = f.size() > 8 ? f[8] : QString();
            format.replace(kNoBreakSpace, u' ');
            element = new cPrintAttributDateTime(id, rect, Byte(f[5]), m_font.get(), background(bg), format);
            break;
        }
        default: return;
        }
        list->Add(element);
    } catch (const LineError&) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("file interpretation failed"), m_fileName);
    }
}
