#pragma once
// The person working with the program: role, abbreviation, name and address. There is no login:
// the role comes from the command line ("/admin" with the system's administrator rights,
// "/fieldstaff"; exact, last one wins) or else from "user"/"status" of the options settings file.

#include <QString>
#include <memory>

class cAdresse;
class cHKProgOptions;

class cHKProgUser {
public:
    enum Status { StatusUndetermined = 0, StatusNormal = 20, StatusFieldStaff = 60, StatusAdmin = 99 };

    // Reads the address at once from the options settings file of `options` (not kept).
    explicit cHKProgUser(cHKProgOptions& options);
    virtual ~cHKProgUser();
    cHKProgUser(const cHKProgUser&) = delete;
    cHKProgUser& operator=(const cHKProgUser&) = delete;

    // Owned by the user object; read again after SetAddress.
    cAdresse* GetAddress();
    // Stores the address in its line form; the argument stays the caller's.
    void SetAddress(const cAdresse& address);

    // Determined on first use; a status of 0 is read again on every call.
    int GetStatus();
    void ReadStatus(cHKProgOptions* options = nullptr);
    bool IsAdmin();
    bool IsInternalUser();

    // Per-user settings, read on every call.
    QString GetAbbreviation() const;
    QString GetName() const;

private:
    static std::unique_ptr<cAdresse> ReadAddress(cHKProgOptions& options);

    int m_status = StatusUndetermined;
    std::unique_ptr<cAdresse> m_address;
};
