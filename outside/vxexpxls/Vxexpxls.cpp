/*
 * Collects workbooks in memory and writes them with libxlsxwriter when they are saved. A caller
 * gets a handle, creates documents under it and fills them through setters that work on the
 * document's selected sheet, so selecting or adding a sheet redirects the calls that follow.
 * WithDocument takes the library's one lock, checks that the handle owns the document and turns
 * exceptions into codes; WithCell adds the cell lookup. Texts become UTF-8 on the way in.
 * WriteWorkbook only reads the collected data, so a document can be changed and saved again.
 */
#include "outside/vxexpxls/Vxexpxls.h"

#include "platform/cp1252/Cp1252.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The access text comes from the build (the program settings file holds it), not from the source.
constexpr const char* kAccess = VXEXPXLS_ACCESS;

// Excel's limits for a sheet. Rows and columns count from 1 at the interface, so both limits are
// themselves valid numbers.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// A text of the caller (Windows-1252, null for none) in the UTF-8 the library works in.
std::string Utf8(const char* ansi)
{
    return ansi ? platform::Cp1252ToUtf8(ansi) : std::string();
}

// 0x00BBGGRR -> Excel's 0xRRGGBB.
lxw_color_t ExcelColour(int32_t colour)
{
    const uint32_t c = uint32_t(colour);
    // Swaps the red and blue bytes and drops the top one: 0x00FF8000 becomes 0x0080FF.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Zero, empty or no value means "not set", and Excel's default then applies. The colours are
// optional because 0 is a real colour, black.
struct CellFormat {
    std::string fontName;
    int fontSize = 0;
    int fontStyle = 0;
    std::optional<int32_t> textColour;
    std::optional<int32_t> fillColour;
    int borderStyle[4] = {0, 0, 0, 0}; // left, top, right, bottom
    std::optional<int32_t> borderColour[4];
    int horizontal = 0;
    int vertical = 0;
    int indent = 0;
    bool wrap = false;
    std::string numberFormat;

    // A field missing from Key() would count as default here and would be lost in the saved file,
    // so every new field needs an entry there.
    bool IsDefault() const { return Key().empty(); }

    // Equal formats share one Excel format.
    std::string Key() const
    {
        std::string key;
        // The name and the closing separator keep neighbouring values apart: size 12 and style 1
        // give "fs=12" and "st=1", each ended by \x1f.
        auto add = [&key](const char* name, const std::string& value) {
            key += name;
            key += '=';
            key += value;
            key += '\x1f';
        };
        if (!fontName.empty())
            add("fn", fontName);
        if (fontSize)
            add("fs", std::to_string(fontSize));
        if (fontStyle)
            add("st", std::to_string(fontStyle));
        if (textColour)
            add("tc", std::to_string(*textColour));
        if (fillColour)
            add("fc", std::to_string(*fillColour));
        // The side is part of the value, as in "2:1" for style 1 on the right; without it a left
        // and a right border would share one format.
        for (int i = 0; i < 4; ++i) {
            if (borderStyle[i])
                add("b", std::to_string(i) + ':' + std::to_string(borderStyle[i]));
            if (borderColour[i])
                add("bc", std::to_string(i) + ':' + std::to_string(*borderColour[i]));
        }
        if (horizontal)
            add("h", std::to_string(horizontal));
        if (vertical)
            add("v", std::to_string(vertical));
        if (indent)
            add("i", std::to_string(indent));
        if (wrap)
            add("w", "1");
        if (!numberFormat.empty())
            add("nf", numberFormat);
        return key;
    }
};

// Content and format are independent: replacing the content keeps the format. `number` counts only
// for Number, `text` only for Text and Formula.
struct Cell {
    enum class Kind { Empty, Text, Number, Formula } kind = Kind::Empty;
    std::string text; // UTF-8 text or formula
    double number = 0;
    CellFormat format;
};

struct Sheet {
    std::string name;
    std::map<std::pair<int, int>, Cell> cells; // (row, column) from 0
    // Keyed by column from 0, like the row heights; a column without an entry keeps Excel's
    // default width.
    std::map<int, int> columnWidths;
    std::map<int, int> rowHeights;
    bool landscape = false;
    bool printGridlines = false;
    bool screenGridlines = true;
    bool centred = false;
    // For the scale, the zoom and the frozen rows 0 means not set, and nothing is written for
    // them.
    int printScale = 0;
    int zoom = 0;
    int frozenRows = 0;
    // Left, right, top, bottom, header, footer; -1 stands for the default.
    double margins[6] = {-1, -1, -1, -1, -1, -1};
    std::string header;
    std::string footer;
};

// Holds at least one sheet from its creation on, and no call removes one, so `selected` is always
// a valid index. An index also survives the vector moving its sheets when it grows.
struct Document {
    int32_t owner = 0;
    std::vector<Sheet> sheets;
    size_t selected = 0;
};

struct State {
    std::mutex lock;
    // Both numbers only count up, so an old handle or document number never comes to mean a newer
    // one.
    int32_t nextHandle = 1;
    int32_t nextDocument = 1;
    std::vector<int32_t> handles;
    std::map<int32_t, Document> documents;
};

State& Library()
{
    static State state;
    return state;
}

bool KnownHandle(State& s, int32_t h)
{
    return std::find(s.handles.begin(), s.handles.end(), h) != s.handles.end();
}

Document* FindDocument(State& s, int32_t h, int32_t doc)
{
    if (!KnownHandle(s, h))
        return nullptr;
    auto it = s.documents.find(doc);
    // A document of another handle is treated like an unknown one.
    return it != s.documents.end() && it->second.owner == h ? &it->second : nullptr;
}

// Excel's rules for sheet names: 1 to 31 characters, none of []:*?/\, no apostrophe at either end,
// unique without regard to case.
bool ValidSheetName(const Document& d, const std::string& utf8, size_t except)
{
    size_t characters = 0;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes: "Größe" has 7 bytes and
    // counts as 5.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++characters;
    if (characters == 0 || characters > 31)
        return false;
    // Reading the first and last character needs a name that isn't empty, which the test above has
    // made sure of.
    if (utf8.find_first_of("[]:*?/\\") != std::string::npos || utf8.front() == '\'' || utf8.back() == '\'')
        return false;
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return s;
    };
    // `except` is the sheet being renamed, which may keep its own name. A new sheet passes the
    // number of sheets, which matches none.
    for (size_t i = 0; i < d.sheets.size(); ++i)
        if (i != except && lower(d.sheets[i].name) == lower(utf8))
            return false;
    return true;
}

Cell* CellAt(Document& d, int32_t row, int32_t column)
{
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        return nullptr;
    // Creates an empty cell on first use, so a cell can get its format before its content. Row 1,
    // column 1 is stored as (0, 0).
    return &d.sheets[d.selected].cells[{row - 1, column - 1}];
}

std::string HeaderFooter(const char* left, const char* centre, const char* right)
{
    // An ampersand starts a control code in Excel's header texts, so one in the text is doubled:
    // "A & B" becomes "A && B".
    auto escaped = [](const char* text) {
        std::string out;
        for (char c : Utf8(text)) {
            out += c;
            if (c == '&')
                out += '&';
        }
        return out;
    };
    std::string result;
    const std::string parts[3] = {escaped(left), escaped(centre), escaped(right)};
    const char* codes[3] = {"&L", "&C", "&R"};
    // Empty parts are left out: "A" on the left and "B" on the right give "&LA&RB", and three
    // empty parts give an empty text.
    for (int i = 0; i < 3; ++i)
        if (!parts[i].empty())
            result += codes[i] + parts[i];
    return result;
}

lxw_format* MakeFormat(lxw_workbook* wb, const CellFormat& f)
{
    // The format belongs to the workbook, which frees it on closing.
    lxw_format* format = workbook_add_format(wb);
    if (!f.fontName.empty())
        format_set_font_name(format, f.fontName.c_str());
    if (f.fontSize > 0)
        format_set_font_size(format, f.fontSize);
    // The style is a set of bits, so 3 means bold and italic.
    if (f.fontStyle & 1)
        format_set_bold(format);
    if (f.fontStyle & 2)
        format_set_italic(format);
    if (f.fontStyle & 4)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (f.textColour)
        format_set_font_color(format, ExcelColour(*f.textColour));
    if (f.fillColour) {
        // In a solid pattern Excel paints the area with the foreground colour, so this is the one
        // to set for a fill.
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_fg_color(format, ExcelColour(*f.fillColour));
    }
    // Both tables follow the side order of borderStyle and borderColour: left, top, right, bottom.
    void (*const sides[4])(lxw_format*, uint8_t) = {format_set_left, format_set_top, format_set_right, format_set_bottom};
    void (*const colours[4])(lxw_format*, lxw_color_t) = {format_set_left_color, format_set_top_color, format_set_right_color,
                                                          format_set_bottom_color};
    for (int i = 0; i < 4; ++i) {
        if (f.borderStyle[i])
            sides[i](format, uint8_t(f.borderStyle[i]));
        if (f.borderColour[i])
            colours[i](format, ExcelColour(*f.borderColour[i]));
    }
    // Indexed directly by the stored value, so it must stay within 0 to 3;
    // vexoexpxls_setFieldAlignment refuses others.
    const uint8_t horizontal[4] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
    const uint8_t vertical[4] = {LXW_ALIGN_NONE, LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER, LXW_ALIGN_VERTICAL_BOTTOM};
    if (f.horizontal)
        format_set_align(format, horizontal[f.horizontal]);
    if (f.vertical)
        format_set_align(format, vertical[f.vertical]);
    if (f.indent)
        format_set_indent(format, uint8_t(f.indent));
    if (f.wrap)
        format_set_text_wrap(format);
    if (!f.numberFormat.empty())
        format_set_num_format(format, f.numberFormat.c_str());
    return format;
}

int32_t WriteWorkbook(const Document& d, const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    // The file is built under a temporary name in the target's own folder, so the rename at the
    // end stays within one file system and replaces the target in one step. mkstemp puts the real
    // name into `temp`.
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return VXEXPXLS_ERR_WRITE;
    // mkstemp makes the file private; a workbook gets the rights any new file of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);

    lxw_workbook_options options{};
    // The library's own temporary files go to the target's folder as well.
    options.tmpdir = const_cast<char*>(folder.c_str());
    lxw_workbook* wb = workbook_new_opt(temp.c_str(), &options);
    if (!wb) {
        std::remove(temp.c_str());
        return VXEXPXLS_ERR_WRITE;
    }
    // One map per save, because the formats belong to this workbook. Sharing them keeps their
    // number down when many cells look alike.
    std::map<std::string, lxw_format*> formats;
    bool ok = true;
    for (const Sheet& s : d.sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name.c_str());
        if (!ws) {
            // Only noted here: the workbook still has to be closed below, which is what frees it.
            ok = false;
            break;
        }
        // First and last column are the same, so each call sets one column.
        for (const auto& [column, width] : s.columnWidths)
            worksheet_set_column(ws, lxw_col_t(column), lxw_col_t(column), width, nullptr);
        for (const auto& [row, height] : s.rowHeights)
            worksheet_set_row(ws, lxw_row_t(row), height, nullptr);
        for (const auto& [at, cell] : s.cells) {
            lxw_format* format = nullptr;
            if (!cell.format.IsDefault()) {
                // A reference to the map's slot, null on first use, so the format made below is
                // kept for the next cell with the same key.
                lxw_format*& shared = formats[cell.format.Key()];
                if (!shared)
                    shared = MakeFormat(wb, cell.format);
                format = shared;
            }
            const auto row = lxw_row_t(at.first);
            const auto column = lxw_col_t(at.second);
            lxw_error e = LXW_NO_ERROR;
            switch (cell.kind) {
            case Cell::Kind::Text: e = worksheet_write_string(ws, row, column, cell.text.c_str(), format); break;
            case Cell::Kind::Number: e = worksheet_write_number(ws, row, column, cell.number, format); break;
            case Cell::Kind::Formula: e = worksheet_write_formula(ws, row, column, cell.text.c_str(), format); break;
            case Cell::Kind::Empty:
                // An empty cell is written only for its format, such as a border or a fill;
                // without one it leaves no trace in the file.
                if (format)
                    e = worksheet_write_blank(ws, row, column, format);
                break;
            }
            // A text longer than a cell takes is cut by Excel's rules, not an error of the file.
            if (e != LXW_NO_ERROR && e != LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
                ok = false;
        }
        if (s.landscape)
            worksheet_set_landscape(ws);
        // Called for every sheet, since both settings are passed as one value and the defaults
        // differ: lines on screen, none in print.
        worksheet_gridlines(
            ws, uint8_t((s.screenGridlines ? LXW_SHOW_SCREEN_GRIDLINES : 0) | (s.printGridlines ? LXW_SHOW_PRINT_GRIDLINES : 0)));
        if (s.centred)
            worksheet_center_horizontally(ws);
        if (s.printScale)
            worksheet_set_print_scale(ws, uint16_t(s.printScale));
        if (s.zoom)
            worksheet_set_zoom(ws, uint16_t(s.zoom));
        // Freezes the rows above the given one, so 2 keeps the first two rows in view.
        if (s.frozenRows)
            worksheet_freeze_panes(ws, lxw_row_t(s.frozenRows), 0);
        // The library keeps its default for a negative margin, so -1 can be passed on as it is.
        worksheet_set_margins(ws, s.margins[0], s.margins[1], s.margins[2], s.margins[3]);
        lxw_header_footer_options headerOptions{};
        headerOptions.margin = s.margins[4] > 0 ? s.margins[4] : 0.3;
        lxw_header_footer_options footerOptions{};
        footerOptions.margin = s.margins[5] > 0 ? s.margins[5] : 0.3;
        // The header margin reaches the file only through this call, so a margin without a text
        // needs it too; a text without a margin gets 0.3.
        if (!s.header.empty() || s.margins[4] > 0)
            worksheet_set_header_opt(ws, s.header.c_str(), &headerOptions);
        if (!s.footer.empty() || s.margins[5] > 0)
            worksheet_set_footer_opt(ws, s.footer.c_str(), &footerOptions);
    }
    // This is where the file is written and the workbook freed, so it has to run after a failed
    // sheet or cell too.
    const lxw_error closed = workbook_close(wb);
    // The conditions are tested in order, so the rename happens only when all went well. Otherwise
    // the temporary file goes and an existing target stays as it was.
    if (!ok || closed != LXW_NO_ERROR || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return VXEXPXLS_ERR_WRITE;
    }
    return VXEXPXLS_OK;
}

// Runs `body` on the document under the lock; unknown handles give VXEXPXLS_ERR_HANDLE.
template <typename Body>
int32_t WithDocument(int32_t h, int32_t doc, Body body)
{
    try {
        State& s = Library();
        // Held until `body` returns, a whole save included. The mutex isn't recursive, so a body
        // must not call an exported function that locks again.
        std::lock_guard guard(s.lock);
        Document* d = FindDocument(s, h, doc);
        return d ? body(*d) : VXEXPXLS_ERR_HANDLE;
    } catch (...) {
        return VXEXPXLS_ERR_ARGUMENT;
    }
}

template <typename Body>
int32_t WithCell(int32_t h, int32_t doc, int32_t row, int32_t column, Body body)
{
    return WithDocument(h, doc, [&](Document& d) {
        // A position outside the sheet is refused before the body runs, so nothing is stored for
        // it.
        Cell* cell = CellAt(d, row, column);
        if (!cell)
            return int32_t(VXEXPXLS_ERR_ARGUMENT);
        body(*cell);
        return int32_t(VXEXPXLS_OK);
    });
}

} // namespace

extern "C" {

int32_t vexoexpxls_initDLL(const char* access)
{
    try {
        // A missing and a wrong access text give the same -1, which is never a valid handle.
        if (!access || std::strcmp(access, kAccess) != 0)
            return -1;
        State& s = Library();
        std::lock_guard guard(s.lock);
        const int32_t h = s.nextHandle++;
        s.handles.push_back(h);
        return h;
    } catch (...) {
        return -1;
    }
}

int32_t vexoexpxls_releaseDLL(int32_t h)
{
    try {
        State& s = Library();
        std::lock_guard guard(s.lock);
        if (!KnownHandle(s, h))
            return VXEXPXLS_ERR_HANDLE;
        s.handles.erase(std::find(s.handles.begin(), s.handles.end(), h));
        // Drops the documents of this handle with whatever was not saved. Erase returns the next
        // entry, so the loop advances either way.
        for (auto it = s.documents.begin(); it != s.documents.end();)
            it = it->second.owner == h ? s.documents.erase(it) : std::next(it);
        return VXEXPXLS_OK;
    } catch (...) {
        return VXEXPXLS_ERR_HANDLE;
    }
}

int32_t vexoexpxls_getDLLVersion(void)
{
    return 100;
}

int32_t vexoexpxls_createDocument(int32_t h, int32_t* doc)
{
    try {
        if (!doc)
            return VXEXPXLS_ERR_ARGUMENT;
        State& s = Library();
        std::lock_guard guard(s.lock);
        if (!KnownHandle(s, h))
            return VXEXPXLS_ERR_HANDLE;
        Document d;
        d.owner = h;
        // Every document starts with a sheet, so the setters have one to work on before any sheet
        // is added.
        d.sheets.push_back(Sheet{});
        d.sheets.back().name = "Sheet1";
        const int32_t id = s.nextDocument++;
        s.documents.emplace(id, std::move(d));
        *doc = id;
        return VXEXPXLS_OK;
    } catch (...) {
        return VXEXPXLS_ERR_ARGUMENT;
    }
}

int32_t vexoexpxls_openDocument(int32_t, int32_t*, const char*)
{
    // Existing files can't be opened; the caller's document number is left untouched.
    return VXEXPXLS_ERR_UNSUPPORTED;
}

int32_t vexoexpxls_setMargins(int32_t h, int32_t doc, double left, double right, double top, double bottom, double header,
                              double footer)
{
    return WithDocument(h, doc, [&](Document& d) {
        const double values[6] = {left, right, top, bottom, header, footer};
        // A negative value, one of 100 or more, or one that is not a number becomes -1 and so
        // returns to the default; 0 is kept as a real margin.
        for (int i = 0; i < 6; ++i)
            d.sheets[d.selected].margins[i] = values[i] >= 0 && values[i] < 100 ? values[i] : -1;
        return int32_t(VXEXPXLS_OK);
    });
}

int32_t vexoexpxls_setPrintOptions(int32_t h, int32_t doc, int32_t landscape, int32_t gridlines, int32_t centred, int32_t scale)
{
    return WithDocument(h, doc, [&](Document& d) {
        Sheet& s = d.sheets[d.selected];
        // Checked before the first assignment, so a refused call changes nothing. In all four
        // options -1 leaves the setting as it is.
        if (scale != -1 && (scale < 10 || scale > 400))
            return int32_t(VXEXPXLS_ERR_ARGUMENT);
        if (landscape != -1)
            s.landscape = landscape != 0;
        if (gridlines != -1)
            s.printGridlines = gridlines != 0;
        if (centred != -1)
            s.centred = centred != 0;
        if (scale != -1)
            s.printScale = scale;
        return int32_t(VXEXPXLS_OK);
    });
}

int32_t vexoexpxls_setHeaderText(int32_t h, int32_t doc, const char* left, const char* centre, const char* right)
{
    return WithDocument(h, doc, [&](Document& d) {
        // Replaces all three parts together; leaving all of them out clears the header.
        d.sheets[d.selected].header = HeaderFooter(left, centre, right);
        return int32_t(VXEXPXLS_OK);
    });
}

int32_t vexoexpxls_setFooterText(int32_t h, int32_t doc, const char* left, const char* centre, const char* right)
{
    return WithDocument(h, doc, [&](Document& d) {
        d.sheets[d.selected].footer = HeaderFooter(left, centre, right);
        return int32_t(VXEXPXLS_OK);
    });
}

int32_t vexoexpxls_save(int32_t h, int32_t doc, const char* fileName)
{
    return WithDocument(h, doc, [&](Document& d) {
        const std::string target = Utf8(fileName);
        // Covers a null file name too, since Utf8 turns null into an empty text.
        if (target.empty())
            return int32_t(VXEXPXLS_ERR_ARGUMENT);
        return WriteWorkbook(d, target);
    });
}

int32_t vexoexpxls_setFieldValueInt(int32_t h, int32_t doc, int32_t row, int32_t column, int32_t value)
{
    return WithCell(h, doc, row, column, [&](Cell& c) {
        c.kind = Cell::Kind::Number;
        c.number = value;
    });
}

int32_t vexoexpxls_setFieldValueDbl(int32_t h, int32_t doc, int32_t row, int32_t column, double value, double decimals)
{
    return WithCell(h, doc, row, column, [&](Cell& c) {
        c.kind = Cell::Kind::Number;
        c.number = value;
        // Cut to a whole number of places: 2 gives "0.00" and 0 gives "0". A value outside 0 to 15
        // leaves the number format alone.
        if (decimals >= 0 && decimals <= 15) {
            const int n = int(decimals);
            c.format.numberFormat = n ? "0." + std::string(size_t(n), '0') : "0";
        }
    });
}

int32_t vexoexpxls_setFieldValueText(int32_t h, int32_t doc, int32_t row, int32_t column, const char* text)
{
    return WithCell(h, doc, row, column, [&](Cell& c) {
        c.kind = Cell::Kind::Text;
        c.text = Utf8(text);
        // An empty or null text clears the content, while the format stays and can still be saved
        // as a blank cell.
        if (c.text.empty())
            c.kind = Cell::Kind::Empty;
    });
}

int32_t vexoexpxls_setFieldValueFormula(int32_t h, int32_t doc, int32_t row, int32_t column, const char* formula)
{
    return WithCell(h, doc, row, column, [&](Cell& c) {
        c.kind = Cell::Kind::Formula;
        c.text = Utf8(formula);
    });
}

int32_t vexoexpxls_setFieldColor(int32_t h, int32_t doc, int32_t row, int32_t column, int32_t textColour, int32_t fillColour,
                                 const char*)
{
    return WithCell(h, doc, row, column, [&](Cell& c) {
        // -1 leaves a colour unchanged; the mask drops the top byte of any other value.
        if (textColour != -1)
            c.format.textColour = textColour & 0xFFFFFF;
        if (fillColour != -1)
            c.format.fillColour = fillColour & 0xFFFFFF;
    });
}

int32_t vexoexpxls_setFieldBorder(int32_t h, int32_t doc, int32_t row, int32_t column, int32_t style, const char* sides,
                                  int32_t colour)
{
    // The range of Excel's line styles, with 0 for none. This is tested before the lookup, so a
    // bad style is reported even for an unknown handle.
    if (style < 0 || style > 13)
        return VXEXPXLS_ERR_ARGUMENT;
    return WithCell(h, doc, row, column, [&](Cell& c) {
        // No sides given means all four. Otherwise letters of either case count: "LT" and "lt"
        // both mean left and top, and sides not named keep their border.
        const std::string which = sides && *sides ? std::string(sides) : std::string("LTRB");
        const char letters[4] = {'L', 'T', 'R', 'B'};
        for (int i = 0; i < 4; ++i) {
            if (which.find(letters[i]) == std::string::npos && which.find(char(letters[i] + 32)) == std::string::npos)
                continue;
            c.format.borderStyle[i] = style;
            if (colour != -1)
                c.format.borderColour[i] = colour & 0xFFFFFF;
        }
    });
}

int32_t vexoexpxls_setFieldAlignment(int32_t h, int32_t doc, int32_t row, int32_t column, int32_t horizontal, int32_t vertical,
                                     int32_t indent, int32_t wrap)
{
    // These limits also keep the stored values within the tables that MakeFormat reads.
    if (horizontal < 0 || horizontal > 3 || vertical < 0 || vertical > 3 || indent < 0 || indent > 15)
        return VXEXPXLS_ERR_ARGUMENT;
    return WithCell(h, doc, row, column, [&](Cell& c) {
        // All four values are replaced, so a caller that wants to change one has to pass the
        // others again.
        c.format.horizontal = horizontal;
        c.format.vertical = vertical;
        c.format.indent = indent;
        c.format.wrap = wrap != 0;
    });
}

int32_t vexoexpxls_setFieldFont(int32_t h, int32_t doc, int32_t row, int32_t column, const char* name, int32_t size,
                                int32_t style, int32_t colour)
{
    if (size < 0 || size > 409)
        return VXEXPXLS_ERR_ARGUMENT;
    return WithCell(h, doc, row, column, [&](Cell& c) {
        const std::string font = Utf8(name);
        // An empty name, size 0 and colour -1 leave the earlier setting. The style is always
        // replaced, so 0 takes bold, italic and underline away.
        if (!font.empty())
            c.format.fontName = font;
        if (size)
            c.format.fontSize = size;
        c.format.fontStyle = style & 7;
        if (colour != -1)
            c.format.textColour = colour & 0xFFFFFF;
    });
}

int32_t vexoexpxls_setFieldNumberFormat(int32_t h, int32_t doc, int32_t row, int32_t column, const char* format)
{
    // Shares its field with the decimals of vexoexpxls_setFieldValueDbl, so the later call wins;
    // an empty text removes the format.
    return WithCell(h, doc, row, column, [&](Cell& c) { c.format.numberFormat = Utf8(format); });
}

int32_t vexoexpxls_setColumnWidth(int32_t h, int32_t doc, int32_t column, int32_t width)
{
    return WithDocument(h, doc, [&](Document& d) {
        if (column < 1 || column > kMaxColumns || width < 0 || width > 255)
            return int32_t(VXEXPXLS_ERR_ARGUMENT);
        auto& widths = d.sheets[d.selected].columnWidths;
        // Width 0 doesn't hide the column but drops its entry, which brings back the default
        // width.
        if (width)
            widths[column - 1] = width;
        else
            widths.erase(column - 1);
        return int32_t(VXEXPXLS_OK);
    });
}

int32_t vexoexpxls_setRowHeight(int32_t h, int32_t doc, int32_t row, int32_t height)
{
    return WithDocument(h, doc, [&](Document& d) {
        if (row < 1 || row > kMaxRows || height < 0 || height > 409)
            return int32_t(VXEXPXLS_ERR_ARGUMENT);
        auto& heights = d.sheets[d.selected].rowHeights;
        // As with the columns, 0 returns the row to its default height.
        if (height)
            heights[row - 1] = height;
        else
            heights.erase(row - 1);
        return int32_t(VXEXPXLS_OK);
    });
}

int32_t vexoexpxls_selectSheet(int32_t h, int32_t doc, const char* name)
{
    return WithDocument(h, doc, [&](Document& d) {
        const std::string wanted = Utf8(name);
        // The name has to match exactly, case included; if none does, the selection stays as it
        // was.
        for (size_t i = 0; i < d.sheets.size(); ++i)
            if (d.sheets[i].name == wanted) {
                d.selected = i;
                return int32_t(VXEXPXLS_OK);
            }
        return int32_t(VXEXPXLS_ERR_SHEET);
    });
}

int32_t vexoexpxls_selectSheetIdx(int32_t h, int32_t doc, int32_t index)
{
    return WithDocument(h, doc, [&](Document& d) {
        // Sheets count from 0 here, unlike rows and columns.
        if (index < 0 || size_t(index) >= d.sheets.size())
            return int32_t(VXEXPXLS_ERR_SHEET);
        d.selected = size_t(index);
        return int32_t(VXEXPXLS_OK);
    });
}

int32_t vexoexpxls_setSheetName(int32_t h, int32_t doc, const char* name)
{
    return WithDocument(h, doc, [&](Document& d) {
        const std::string utf8 = Utf8(name);
        // The sheet's own name is left out of the comparison, so a change of case alone is
        // accepted.
        if (!ValidSheetName(d, utf8, d.selected))
            return int32_t(VXEXPXLS_ERR_SHEET);
        d.sheets[d.selected].name = utf8;
        return int32_t(VXEXPXLS_OK);
    });
}

int32_t vexoexpxls_setSheetProperties(int32_t h, int32_t doc, int32_t gridlines, int32_t zoom, int32_t frozenRows)
{
    return WithDocument(h, doc, [&](Document& d) {
        // Each argument has its own value for "leave unchanged": 0 for the zoom, -1 for the grid
        // lines and the frozen rows. 0 frozen rows ends the freezing.
        if ((zoom != 0 && (zoom < 10 || zoom > 400)) || frozenRows < -1 || frozenRows >= kMaxRows)
            return int32_t(VXEXPXLS_ERR_ARGUMENT);
        Sheet& s = d.sheets[d.selected];
        if (gridlines != -1)
            s.screenGridlines = gridlines != 0;
        if (zoom)
            s.zoom = zoom;
        if (frozenRows != -1)
            s.frozenRows = frozenRows;
        return int32_t(VXEXPXLS_OK);
    });
}

int32_t vexoexpxls_addSheet(int32_t h, int32_t doc, const char* name)
{
    return WithDocument(h, doc, [&](Document& d) {
        const std::string utf8 = Utf8(name);
        if (!ValidSheetName(d, utf8, d.sheets.size()))
            return int32_t(VXEXPXLS_ERR_SHEET);
        d.sheets.push_back(Sheet{});
        d.sheets.back().name = utf8;
        // The new sheet becomes the selected one, so the calls that follow fill it without
        // selecting it first.
        d.selected = d.sheets.size() - 1;
        return int32_t(VXEXPXLS_OK);
    });
}

} // extern "C"
