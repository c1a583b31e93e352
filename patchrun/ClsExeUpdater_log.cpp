// The engine's log lines; apart from the other parts because the log's header and the file
// entries' header both declare an input/output error of their own.
#include "patchrun/ClsExeUpdater.h"

#include "patchrun/Clslogobjlist.h"
#include "shared/ClsLogFile.h"

void cExeUpdater::WriteLog(cLogObject* log, int level, const QString& text)
{
    log->Log(level, text);
}

void cExeUpdater::Log(int level, const QString& text)
{
    if (m_log)
        m_log->Log(level, text);
}

void cExeUpdater::LogFatal(const QString& text)
{
    if (!m_log)
        return;
    m_log->Log(5, text);
    m_log->SetState(2);
}

void cExeUpdater::LogText(int id, const QString& argument, bool fatal)
{
    const QString text = Text(id, argument);
    if (fatal)
        LogFatal(text);
    else
        LogError(text);
}

int cExeUpdater::LogStatus() const
{
    return m_log ? m_log->GetState() : 0;
}

void cExeUpdater::SetLogLevel(int threshold)
{
    if (m_log)
        m_log->SetLevel(threshold);
}

QString cExeUpdater::SetupLanguageCode()
{
    return GetLanguageCode();
}

void cExeUpdater::Closing(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        try {
            Log(4, QString::fromUtf8(e.what()));
        } catch (...) {
        }
    } catch (...) {
    }
}
