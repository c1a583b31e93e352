#pragma once
// Number and text forms of the PDF writer, and the library's small services (messages, clock).
// Everything here is locale-free: PDF numbers always use "." whatever the process locale says.

#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vexopdf {

// A programming error inside the library (an operation that must never be called, an offset
// that does not fit the cross-reference table). The exported functions turn it into their
// failure code.
class ePDFError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The general number form of every real number in the file: at most 15 significant digits,
// no trailing zeros, "." as separator, always plain decimal as PDF syntax wants it (10 mm in
// points gives 28.3464566929134, 0.00005 gives 0.00005). A value nearer zero than kZeroNoise is
// the rounding noise of a difference and gives 0.
inline constexpr double kZeroNoise = 1e-9;
std::string FormatGeneral(double value);
// The same text appended to out, without a temporary string: the content streams write a
// handful of numbers per element.
void AppendGeneral(std::string& out, double value);
// The slow form FormatGeneral falls back to: the value rounded to 15 digits from its exact
// binary value. FormatGeneral must give the same text for every value; tests compare them.
std::string FormatGeneralRounded(double value);

// A fixed number of decimals, rounded half away from zero: decimals 0 is the form "0",
// 1 is "0.0", 2 is "0.00".
std::string FormatFixed(double value, int decimals);
void AppendFixed(std::string& out, double value, int decimals);

// A literal string's escaping: backslash doubled first, then ")" and "(" get a backslash.
std::string EscapeLiteral(std::string_view text);
void AppendEscapedLiteral(std::string& out, std::string_view text);

// A name object's escaping (without the leading slash): every byte outside "!" to "~", the
// delimiters ( ) < > [ ] { } / % and the "#" itself become #xx with two hexadecimal digits, so
// that a font name from a form definition can neither end the name early nor break the
// dictionary ("A/B (C)" gives "A#2FB#20#28C#29").
std::string EscapeName(std::string_view name);

// Messages the original showed in a message box ("line type not supported"). They never change
// a result. The default sink writes them to standard error; tests install a recorder.
void ShowMessage(const std::string& text);
using MessageSink = std::function<void(const std::string&)>;
// Installs a sink (an empty one restores the default) and returns the previous one.
MessageSink SetMessageSink(MessageSink sink);

// The moment of "now" for the document identifier and the creation date. When the environment
// variable VEXOPDF_FIXED_TIME holds seconds since the epoch, that moment is used instead, so
// that tests can compare whole files; nothing else changes.
std::time_t CurrentTime();

// Local broken-down time of a moment and its offset from UTC in seconds.
struct LocalTime {
    std::tm tm{};
    long utcOffsetSeconds = 0;
};
LocalTime ToLocalTime(std::time_t moment);

} // namespace vexopdf
