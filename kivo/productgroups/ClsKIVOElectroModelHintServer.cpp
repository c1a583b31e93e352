#include "kivo/productgroups/ClsKIVOElectroModelHintServer.h"

#include "kivo/common/ClsVCLTranslator.h"

#include <utility>

namespace {

constexpr std::pair<const char*, int> kHints[] = {
    {"DS", 1083}, {"GS", 1097}, {"GP", 1098}, {"IPS", 1086}, {"IS", 1085}, {"NS", 1082}, {"RS", 1084},
    {"S", 1081},  {"US", 1096}, {"VS", 1087}, {"X", 1099},   {"YS", 1088}, {"ZS", 1100},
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
    m_hints.insert_or_assign(QStringLiteral("/") + code, text);
}

QString cEMHintServer::GetHint(const cModell*, const QString& modelName) const
{
    for (const auto& [key, hint] : m_hints) {
        if (modelName.contains(key, Qt::CaseSensitive))
            return hint;
    }
    return QString();
}
