#pragma once
// Helpers of the tests that drive the library's classes directly.

#include "ClsPDFFormat.h"
#include "ClsPDFObject.h"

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
