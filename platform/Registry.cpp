/*
 * Answers registry queries from an ini file per hive. SetRootKey picks the file, OpenKeyReadOnly
 * has FindKey translate the key path into a section name, and the value reads use that name until
 * the key is closed or the root changes. Without a file each query reports a missing key or value.
 */
#include "platform/Registry.h"

#include "platform/IniFile.h"
#include "platform/System.h"

#include <QFile>

#include <cstdlib>

namespace platform {

QString RegistryHiveFile(RegistryHive hive)
{
    const char* variable = hive == RegistryHive::CurrentUser ? "KIVO_REGISTRY_HKCU" : "KIVO_REGISTRY_HKLM";
    // A variable that is set but empty counts as unset here, and the default file applies.
    if (const char* v = std::getenv(variable); v && *v)
        return QFile::decodeName(v);
    if (hive == RegistryHive::LocalMachine)
        return QStringLiteral("/etc/VEXO/registry.ini");
    // No configuration folder: a hive that never exists, so every key reads as missing.
    const auto folder = KnownFolderPath(KnownFolder::Windows);
    return folder ? *folder + QStringLiteral("/registry.ini") : QString();
}

Registry::Registry(RegistryHive root) : m_root(root)
{
    SetRootKey(root);
}

Registry::~Registry() = default;

void Registry::SetRootKey(RegistryHive root)
{
    // The section name found in the previous hive's file must not be used on the new one.
    CloseKey();
    m_root = root;
    const QString file = RegistryHiveFile(root);
    m_ini = file.isEmpty() ? nullptr : std::make_unique<IniFile>(file);
}

QString Registry::NormalizeKeyPath(const QString& keyPath)
{
    QString p = keyPath;
    while (p.startsWith(u'\\'))
        p.remove(0, 1);
    while (p.endsWith(u'\\'))
        p.chop(1);
    return p;
}

bool Registry::FindKey(const QString& keyPath, QString* section) const
{
    const QString key = NormalizeKeyPath(keyPath);
    if (!m_ini || key.isEmpty())
        return false;
    // The closing "\" keeps "SOFTWARE\ab" from passing as a subkey of "SOFTWARE\a".
    const QString prefix = key + u'\\';
    bool found = false;
    for (const QString& name : m_ini->ReadSections()) {
        const QString s = NormalizeKeyPath(name);
        if (s.compare(key, Qt::CaseInsensitive) == 0) {
            // The file may spell the path with enclosing "\"; the values live under that spelling.
            if (section)
                *section = name;
            return true;
        }
        // A subkey only proves that the key exists. The search goes on, because the key's own
        // section may follow later in the file.
        found = found || s.startsWith(prefix, Qt::CaseInsensitive);
    }
    if (found && section)
        section->clear();
    return found;
}

bool Registry::KeyExists(const QString& keyPath) const
{
    return FindKey(keyPath, nullptr);
}

bool Registry::OpenKeyReadOnly(const QString& keyPath)
{
    // Closing first means a failed open leaves no key open, not the former one.
    CloseKey();
    QString section;
    if (!FindKey(keyPath, &section))
        return false;
    m_open = true;
    m_section = section;
    return true;
}

void Registry::CloseKey()
{
    m_open = false;
    m_section.clear();
}

bool Registry::ValueExists(const QString& name) const
{
    // A key known only through its subkeys is open with an empty section name and has no values.
    return m_ini && m_open && !m_section.isEmpty() && m_ini->ValueExists(m_section, name);
}

QString Registry::ReadString(const QString& name) const
{
    if (!m_ini || !m_open || m_section.isEmpty())
        return QString();
    return m_ini->ReadString(m_section, name, QString());
}

} // namespace platform
