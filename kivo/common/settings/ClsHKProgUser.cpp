/*
 * Answers who is working with the program, from the command line and two settings sources. Address
 * and status go through the settings file chosen by an options object, while name and abbreviation
 * come from a cProgIniFileUAC opened for each call. The address is read in the constructor and
 * then held. The status is worked out at the first GetStatus and kept unless it comes out as
 * StatusUndetermined.
 */
#include "kivo/common/settings/ClsHKProgUser.h"

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "shared/ClsProgIniFile.h"
#include "kivo/common/ProgramEnvironment.h"

namespace {
const QString kUser = QStringLiteral("user");
const QString kAddress = QStringLiteral("address");
} // namespace

cHKProgUser::cHKProgUser(cHKProgOptions& options) : m_address(ReadAddress(options)) {}

cHKProgUser::~cHKProgUser()
{
    m_status = StatusUndetermined;
}

std::unique_ptr<cAdresse> cHKProgUser::ReadAddress(cHKProgOptions& options)
{
    // The ini reader drops the quotation marks that enclose the whole stored line; put them back
    // so the first and last fields are quoted again.
    const QString stored = options.GetIniFile()->GetIniFile()->ReadString(kUser, kAddress, QString());
    return std::make_unique<cAdresse>(u'"' + stored + u'"');
}

cAdresse* cHKProgUser::GetAddress()
{
    // Empty only after SetAddress, because the constructor fills it. The temporary options object
    // chooses its settings file afresh.
    if (!m_address) {
        cHKProgOptions options;
        m_address = ReadAddress(options);
    }
    return m_address.get();
}

void cHKProgUser::SetAddress(const cAdresse& address)
{
    m_address.reset();
    cHKProgOptions options;
    options.GetIniFile()->GetIniFile()->WriteString(kUser, kAddress, address.GetAsLine());
}

int cHKProgUser::GetStatus()
{
    if (m_status == StatusUndetermined)
        ReadStatus(nullptr);
    return m_status;
}

void cHKProgUser::ReadStatus(cHKProgOptions* options)
{
    // Starting from StatusNormal lets the check after the loop tell whether a switch took effect.
    m_status = StatusNormal;
    const QStringList arguments = ProgramArguments();
    for (const QString& a : arguments) {
        if (a == QLatin1String("/admin")) {
            // Without the rights the switch changes nothing, so "/fieldstaff /admin" still ends as
            // StatusFieldStaff.
            if (RunsAsAdministrator())
                m_status = StatusAdmin;
        } else if (a == QLatin1String("/fieldstaff")) {
            m_status = StatusFieldStaff;
        }
    }
    if (m_status != StatusNormal)
        return;
    std::unique_ptr<cHKProgOptions> temporary;
    if (!options) {
        temporary = std::make_unique<cHKProgOptions>();
        options = temporary.get();
    }
    m_status = options->GetIniFile()->GetIniFile()->ReadInteger(kUser, QStringLiteral("status"), StatusNormal);
}

bool cHKProgUser::IsAdmin()
{
    return GetStatus() == StatusAdmin;
}

bool cHKProgUser::IsInternalUser()
{
    // The abbreviation is read only if the role does not decide: status 50 with abbreviation "XY"
    // counts as internal, status 50 alone does not.
    return GetStatus() == StatusFieldStaff || IsAdmin() || !GetAbbreviation().isEmpty();
}

QString cHKProgUser::GetAbbreviation() const
{
    cProgIniFileUAC file;
    return file.GetIniFile()->ReadString(kUser, QStringLiteral("abbreviation"), QString());
}

QString cHKProgUser::GetName() const
{
    cProgIniFileUAC file;
    return file.GetIniFile()->ReadString(kUser, QStringLiteral("name"), QString());
}
