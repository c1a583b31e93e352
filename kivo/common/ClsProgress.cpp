/*
 * Drives an optional display from a step counter and limits how often pending events are handled.
 */
#include "kivo/common/ClsProgress.h"

#include <QCoreApplication>

#include <exception>

bool cUrProgressHndl::ProcessEventsDue()
{
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < EventInterval)
        return false;
    // Restarted before the events run, so a handler that gets back here within the interval
    // returns false instead of nesting another round.
    m_sinceEvents.start();
    QCoreApplication::processEvents();
    return true;
}

void cUrProgressHndl::HandleException()
{
    if (std::exception_ptr current = std::current_exception())
        std::rethrow_exception(current);
}

cProgress::cProgress(QObject* owner, int /*textId*/) : m_owner(owner) {}

cProgress::~cProgress()
{
    if (m_display) {
        try {
            m_display->End();
        } catch (...) {
            // A destructor must not throw; the display is deleted all the same.
        }
    }
}

void cProgress::Step()
{
    if (!m_display)
        return;
    // The position is the count before this step: ten steps report 0 to 9. Without a display the
    // count stays put.
    m_display->SetPosition(m_count);
    ++m_count;
}

void cProgress::SetDisplay(std::unique_ptr<cUrProgressHndl> display)
{
    m_display = std::move(display);
}

std::unique_ptr<cProgressCreator> cProgressCreator::Clone() const
{
    // Copies only this base class; a derived creator must override Clone to keep its own type.
    return std::make_unique<cProgressCreator>(*this);
}

std::unique_ptr<cProgress> cProgressCreator::CreateProgress(QObject* owner, int textId) const
{
    return std::make_unique<cProgress>(owner, textId);
}
