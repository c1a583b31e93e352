#pragma once
// The data objects of the accessory and custom-article records: the article's price and text, a
// colour and a surcharge, and for a custom article a connection definition. Deep value copies;
// GetColor creates the default colour when there is none, the other parts are given as held.

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/database/ClsHKFarbe.h"

#include <QString>

#include <memory>

class cHKProgAccData {
public:
    cHKProgAccData() = default;
    // The colour, when given, is taken through SetColor.
    cHKProgAccData(int materialNo, double price, QString artNo, QString text, const cHKFarbe* colour);
    cHKProgAccData(const cHKProgAccData& other);
    cHKProgAccData& operator=(const cHKProgAccData& other);
    virtual ~cHKProgAccData() = default;

    // -1 for an article of neither the accessory nor the mounting catalogue.
    int GetMaterialNo() const { return m_materialNo; }
    // Before surcharge, rounding and exchange rate.
    double GetPrice() const { return m_price; }
    const QString& GetArtNo() const { return m_artNo; }
    const QString& GetText() const { return m_text; }

    bool HasColor() const { return bool(m_color); }
    cHKFarbe& GetColor();
    const cHKFarbe* PeekColor() const { return m_color.get(); }
    void SetColor(const cHKFarbe& colour);

    // Null when the article has no surcharge.
    const cDiscount* GetAddPrice() const { return m_addPrice.get(); }
    void SetAddPrice(const cDiscount& surcharge) { m_addPrice = std::make_unique<cDiscount>(surcharge); }

private:
    int m_materialNo = -1;
    double m_price = 0.0;
    QString m_artNo;
    QString m_text;
    std::unique_ptr<cHKFarbe> m_color;
    std::unique_ptr<cDiscount> m_addPrice;
};

class cHKProgCustomData {
public:
    cHKProgCustomData() = default;
    // The colour, when given, is taken through SetColor.
    cHKProgCustomData(double price, QString text, const cHKFarbe* colour);
    cHKProgCustomData(const cHKProgCustomData& other);
    cHKProgCustomData& operator=(const cHKProgCustomData& other);
    virtual ~cHKProgCustomData() = default;

    // Before the exchange rate.
    double GetPrice() const { return m_price; }
    const QString& GetText() const { return m_text; }

    bool HasColor() const { return bool(m_color); }
    cHKFarbe& GetColor();
    const cHKFarbe* PeekColor() const { return m_color.get(); }
    void SetColor(const cHKFarbe& colour);

    // Null when missing; neither creates anything.
    const cDiscount* GetAddPrice() const { return m_addPrice.get(); }
    void SetAddPrice(const cDiscount& surcharge) { m_addPrice = std::make_unique<cDiscount>(surcharge); }
    const cAnschlussDef* GetConnection() const { return m_connection.get(); }
    void SetConnection(const cAnschlussDef& connection) { m_connection = std::make_unique<cAnschlussDef>(connection); }

private:
    double m_price = 0.0;
    QString m_text;
    std::unique_ptr<cHKFarbe> m_color;
    std::unique_ptr<cDiscount> m_addPrice;
    std::unique_ptr<cAnschlussDef> m_connection;
};
