// The updater's end of the command channel, open while it waits for its callers: commands posted
// before or after the wait are not taken.
#include "patchrun/ClsExeUpdater.h"

#include "shared/process/Clsupdatermessages.h"

#include <memory>

tNextMessage cExeUpdater::MessageSource()
{
    if (m_ui.messages)
        return m_ui.messages;
    auto queue = std::make_shared<process::cUpdaterMessageQueue>();
    return [queue]() -> std::optional<std::pair<qint64, qint64>> {
        const std::optional<process::cUpdaterMessage> message = queue->Take();
        if (!message)
            return std::nullopt;
        return std::make_pair(message->wParam, message->lParam);
    };
}
