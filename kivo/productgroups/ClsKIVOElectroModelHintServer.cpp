/*
 * Reads one hint text for each code from the language file when the server is built, and finds the
 * hint of a model by searching its name for the stored keys.
 */
#include "kivo/productgroups/ClsKIVOElectroModelHintServer.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/TextIds.h"

#include <utility>

namespace {

constexpr std::pair<const char*, int> kHints[] = {
    {"DS", textid::HeatingRodWithDisplayControl},
    {"GS", textid::HeatingRodWithRadioGateway},
    {"GP", textid::HeatingRodWithProgrammableGateway},
    {"IPS", textid::HeatingRodWithProgrammableInfrared},
    {"IS", textid::HeatingRodWithInfraredRemote},
    {"NS", textid::HeatingRodWithNightSetback},
    {"RS", textid::HeatingRodWithRoomSensor},
    {"S", textid::HeatingRodWithPlug},
    {"US", textid::HeatingRodWithTimer},
    {"VS", textid::HeatingRodWithHiddenWiring},
    {"X", textid::HeatingRodWithoutControl},
    {"YS", textid::HeatingRodWithYCable},
    {"ZS", textid::HeatingRodWithCentralControl},
};

} // namespace

cEMHintServer::cEMHintServer()
{
    for (const auto& [code, textId] : kHints)
        AddHint(QString::fromLatin1(code), textId);
}

void cEMHintServer::AddHint(const QString& code, int textId)
{
    const QString text = cVCLTranslator::GetInstance()->GetText(QStringLiteral("strings"), QString::number(textId), true);
    // The slash is added here, so callers pass the bare code; a code added again replaces its
    // earlier hint.
    m_hints.insert_or_assign(QStringLiteral("/") + code, text);
}

QString cEMHintServer::GetHint(const cModell*, const QString& modelName) const
{
    for (const auto& [key, hint] : m_hints) {
        // The key may stand anywhere in the name. "Rod/VS/DS" gives the hint of "/DS", because
        // that key sorts before "/VS".
        if (modelName.contains(key, Qt::CaseSensitive))
            return hint;
    }
    return QString();
}
