#pragma once
// A postal and contact address: nine texts, with two text forms of itself. The line form (nine
// quoted fields joined by ", ", line breaks as "&#0013;") stores an address in one settings value
// or project-file element and rebuilds it; the comma text of its display lines feeds the address
// blocks of the print forms.

#include <QString>

class cAdresse {
public:
    // Note the order: the contact comes fifth here although it is the second field. Quotation marks
    // in the address lines become apostrophes.
    cAdresse(QString name, QString adresse, QString plz, QString ort, QString kontakt, QString tel, QString fax, QString mail,
             QString kundenNo);
    // From the line form (or any comma text): items fill the fields in field order, missing ones
    // stay empty, surplus ones are ignored.
    explicit cAdresse(const QString& line = QString());
    cAdresse(const cAdresse&) = default;
    cAdresse& operator=(const cAdresse&) = default;
    virtual ~cAdresse() = default;

    // A new copy built by the nine-text constructor; the caller owns it.
    virtual cAdresse* Clone() const;

    virtual const QString& GetKundenNo() const { return m_kundenNo; }
    virtual const QString& GetName() const { return m_name; }
    virtual const QString& GetKontakt() const { return m_kontakt; }
    // Street, post box and further lines, separated by CR LF.
    virtual const QString& GetAdresse() const { return m_adresse; }
    virtual const QString& GetPLZ() const { return m_plz; }
    virtual const QString& GetOrt() const { return m_ort; }
    virtual const QString& GetTel() const { return m_tel; }
    virtual const QString& GetFax() const { return m_fax; }
    virtual const QString& GetMail() const { return m_mail; }
    virtual void SetTel(const QString& tel) { m_tel = tel; }
    virtual void SetFax(const QString& fax) { m_fax = fax; }
    virtual void SetMail(const QString& mail) { m_mail = mail; }

    virtual QString GetAsLine() const;
    // Name, contact (unless left out or empty), each address line, then postcode and town.
    virtual QString GetAsCommaText(bool withoutContact) const;

    static QString QuoteText(const QString& text);
    static QString DecodeLineBreaks(const QString& text);

private:
    QString m_name;
    QString m_kontakt;
    QString m_adresse;
    QString m_plz;
    QString m_ort;
    QString m_tel;
    QString m_fax;
    QString m_mail;
    QString m_kundenNo;
};
