// The updater's readers of outside text besides its state file: command texts (from its command
// line and its channel), the channel's messages reassembled into texts, and the list of actions
// kept for the next start. The first byte chooses the reader.

#include "patchrun/ClsFileReplace.h"
#include "patchrun/Clscommand.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: {
        const cCommand command(bytes);
        // A command is valid exactly when it names a process and both files.
        const bool valid = (command.GetProcessId() != 0 || !command.GetProcessName().isEmpty()) && !command.GetTarget().isEmpty()
                        && !command.GetSource().isEmpty();
        if (valid != command.IsValid())
            std::abort();
        break;
    }
    case 1: {
        cCommandReceiver receiver;
        for (qsizetype at = 0; at + 16 <= bytes.size(); at += 16) {
            qint64 w, l;
            std::memcpy(&w, bytes.constData() + at, 8);
            std::memcpy(&l, bytes.constData() + at + 8, 8);
            if (w != cCommandReceiver::kHeader)
                w &= 0xFFFF; // offsets within reach, so that texts do complete
            if (const auto text = receiver.Receive(w, l);
                text && (text->contains('\0') || text->size() > cCommandReceiver::kMaxTextSize + 255))
                std::abort();
        }
        break;
    }
    default: {
        const auto actions = patchrun::cRestartActions::Parse(bytes);
        const auto again = patchrun::cRestartActions::Parse(patchrun::cRestartActions::Format(actions));
        if (again.size() != actions.size())
            std::abort();
        for (size_t i = 0; i < actions.size(); ++i)
            if (again[i].move != actions[i].move || again[i].file != actions[i].file || again[i].target != actions[i].target)
                std::abort();
        break;
    }
    }
    return 0;
}
