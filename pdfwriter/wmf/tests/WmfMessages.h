#pragma once
// Collects the metafile model's messages while it lives.

#include "pdfwriter/wmf/src/ClsWMFObject.h"

#include <string>
#include <utility>
#include <vector>

namespace wmftest {

class Messages {
public:
    Messages() : m_previous(vexopdf::SetWMFMessageSink([this](const std::string& t) { texts.push_back(t); })) {}
    ~Messages() { vexopdf::SetWMFMessageSink(std::move(m_previous)); }
    std::vector<std::string> texts;

private:
    vexopdf::WMFMessageSink m_previous;
};

} // namespace wmftest
