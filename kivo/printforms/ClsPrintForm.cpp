#include "kivo/printforms/ClsPrintForm.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/print/ClsPrintAttributListLoader.h"
#include "kivo/print/ClsPrintVisitors.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

// The hourglass while a list is built; without a window system there is no cursor to change.
class WaitCursor {
public:
    WaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

constexpr int kHeaderKind = 2;
constexpr int kFooterKind = 3;

} // namespace

cPrintForm::cPrintForm(const cPrintFormRanges& ranges, const cPrntProps& props) : m_ranges(ranges), m_props(props) {}

cPrintForm::~cPrintForm() = default;

std::unique_ptr<cPrintList> cPrintForm::CreatePrintList(const QString& fileName)
{
    WaitCursor wait;
    // A form prices every position it prints: one run, one read of the currency.
    const cWaehrung::Run prices;
    auto list = std::make_unique<cPrintList>(m_ranges);
    m_printList = list.get();
    m_runTexts.emplace();
    const auto forgetTexts = qScopeGuard([this] { m_runTexts.reset(); });
    try {
        cPrintAttributListLoader loader(fileName);
        auto header = std::make_unique<cHeaderFooterDef>(kHeaderKind, 0);
        loader.LoadSection(QStringLiteral("header"), header.get());
        auto footer = std::make_unique<cHeaderFooterDef>(kFooterKind, 0);
        loader.LoadSection(QStringLiteral("footer"), footer.get());
        UpdatePageRefs(header.get());
        UpdatePageRefs(footer.get());
        list->AddHeader(header.release());
        list->AddFooter(footer.release());
        PrintPage(loader);
    } catch (...) {
        // The caller never receives a list that failed, so it must not outlive the failure.
        m_printList = nullptr;
        throw;
    }
    return list;
}

QString cPrintForm::GetPrintFormText(const QString& key) const
{
    if (m_runTexts) {
        if (const auto kept = m_runTexts->constFind(key); kept != m_runTexts->constEnd())
            return *kept;
    }
    const cVCLTranslator* translator = cVCLTranslator::GetInstance();
    const QString text = translator->GetText(QStringLiteral("printforms"), key, false);
    // An empty answer may be a missing key, which is reported each time it is asked for.
    if (text.isEmpty())
        return translator->GetText(QStringLiteral("printforms"), key, true);
    if (m_runTexts)
        m_runTexts->insert(key, text);
    return text;
}

cPrintForm& cPrintForm::SetFieldValue(cPrintAttributList* list, int fieldNumber, const QString& text)
{
    if (list) {
        cPrintVisitorDataSet setter(fieldNumber, text);
        list->accept(setter);
    }
    return *this;
}

void cPrintForm::UpdatePageRefs(cPrintAttributList* list)
{
    if (!list)
        return;
    cPrintVisitorListUpdate update(m_printList);
    list->accept(update);
}
