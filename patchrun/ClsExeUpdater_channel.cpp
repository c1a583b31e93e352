// The updater's end of the command channel, open while it waits for its callers.
#include "patchrun/ClsExeUpdater.h"

tNextMessage cExeUpdater::MessageSource()
{
    if (m_ui.messages)
        return m_ui.messages;
    return [] { return std::optional<std::pair<qint64, qint64>>(); };
}
