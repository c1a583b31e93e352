#pragma once
// The registry, read side: the stand-in of RegOpenKeyEx/RegQueryValueEx as the class library's
// TRegistry offers them. Each hive is an ini-format file; a section is a key path (without
// leading or trailing "\"), its entries are the key's string values:
//   current user   $KIVO_REGISTRY_HKCU, else $XDG_CONFIG_HOME/VEXO/registry.ini
//   local machine  $KIVO_REGISTRY_HKLM, else /etc/VEXO/registry.ini
// Key paths and value names compare without regard to case, as the registry's do. A key exists
// when its section exists or a section of one of its subkeys does.

#include <QString>
#include <memory>

namespace platform {

class IniFile;

enum class RegistryHive { CurrentUser, LocalMachine };

// The file that holds the hive.
QString RegistryHiveFile(RegistryHive hive);

class Registry {
public:
    explicit Registry(RegistryHive root = RegistryHive::CurrentUser);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    RegistryHive RootKey() const { return m_root; }
    void SetRootKey(RegistryHive root);

    // Opens an existing key; false (and no key open) when it does not exist.
    bool OpenKeyReadOnly(const QString& keyPath);
    void CloseKey();
    bool HasOpenKey() const { return m_open; }
    bool KeyExists(const QString& keyPath) const;

    bool ValueExists(const QString& name) const;
    // The string value of the open key; empty when no key is open or the value is missing.
    QString ReadString(const QString& name) const;

    // "\SOFTWARE\a\" -> "SOFTWARE\a": the form in which key paths name sections.
    static QString NormalizeKeyPath(const QString& keyPath);

private:
    // The section of the key (empty when only subkeys have sections); false when it does not exist.
    bool FindKey(const QString& keyPath, QString* section) const;

    RegistryHive m_root;
    bool m_open = false;
    QString m_section;
    std::unique_ptr<IniFile> m_ini;
};

} // namespace platform
