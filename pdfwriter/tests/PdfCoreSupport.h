#pragma once
// Helpers of the tests that drive the library's classes directly.

#include "pdfwriter/src/ClsPDFFormat.h"
#include "pdfwriter/src/ClsPDFObject.h"
#include "pdfwriter/tests/PdfTestSupport.h"

#include <string>
#include <vector>

namespace pdftest {

// The object as the file writer would write it at offset 0 ("n 0 obj" ... "endobj").
inline std::string Written(vexopdf::cPDFObject& object)
{
    vexopdf::cPDFStringOutput out;
    object.WriteObject(out, 0);
    return out.Text();
}

// Collects the library's messages while it lives.
class MessageRecorder {
public:
    MessageRecorder()
    {
        m_previous = vexopdf::SetMessageSink([this](const std::string& text) { messages.push_back(text); });
    }
    ~MessageRecorder() { vexopdf::SetMessageSink(std::move(m_previous)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> messages;

private:
    vexopdf::MessageSink m_previous;
};

} // namespace pdftest

#include "pdfwriter/src/ClsPDFFile.h"
#include "pdfwriter/src/ClsPDFObjFactory.h"

namespace pdftest {

// A document model with its file writer.
struct Doc {
    vexopdf::cPDFFile file;
    vexopdf::cPDFObjFactory factory{file};

    // The whole file as Save would write it.
    std::string Text()
    {
        vexopdf::cPDFStringOutput out;
        file.Write(out);
        return out.Text();
    }
};

// The body of object n in a written file, between its "obj" and "endobj" lines; empty when
// the object is missing.
inline std::string ObjectBody(const std::string& fileText, int number)
{
    const std::string head = "\n" + std::to_string(number) + " 0 obj\n";
    const std::size_t start = fileText.find(head);
    if (start == std::string::npos)
        return {};
    const std::size_t body = start + head.size();
    const std::size_t end = fileText.find("endobj\n", body);
    return fileText.substr(body, end - body);
}

// The stream bytes of an object body (between "stream" and "endstream"), inflated.
inline std::string InflatedStream(const std::string& body)
{
    const std::size_t start = body.find("stream\n") + 7;
    const std::size_t end = body.rfind("\nendstream");
    if (start < 7 || end == std::string::npos || end < start)
        return "no stream";
    return Inflate(body.substr(start, end - start));
}

} // namespace pdftest
