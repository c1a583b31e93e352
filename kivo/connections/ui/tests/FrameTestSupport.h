#pragma once
// Driving the connection frames as a user does: menus opened by their buttons, submenus by their
// opening, entries by a click; the shipped catalogue behind them.

#include "kivo/connections/ui/ClsFrameAnschluesse.h"
#include "kivo/database/testing/ShippedCatalogue.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "platform/testing/PrintQString.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace frametest {

// Radiator data whose calculated record names the product group and connection group.
inline std::unique_ptr<cHKProgRadData> RadData(int produkteGruppeNr, int anschlussGruppeNr)
{
    auto data = std::make_unique<cHKProgRadData>();
    cHKDataRecord& record = data->GetHeatingData();
    record.Producer = 1;
    record.ProductGroup = std::uint16_t(produkteGruppeNr);
    record.GroupOfAccession = std::uint16_t(anschlussGruppeNr);
    return data;
}

// "pos:type:dim" of every connection in order, and the code text.
inline QString Describe(const cAnschlussDef& d)
{
    QStringList parts;
    for (int i = 0; i < d.Count(); ++i)
        parts << QStringLiteral("%1:%2:%3").arg(d.Get(i).GetPosition()).arg(d.Get(i).GetTyp()).arg(d.Get(i).GetDimension());
    return parts.join(u' ') + QStringLiteral(" [") + d.GetCode() + u']';
}

} // namespace frametest

class FrameTest : public ShippedCatalogue {
protected:
    void SetUp() override
    {
        ShippedCatalogue::SetUp();
        WriteUserIni("[global]\nimagepath=" KIVO_DIST_DIR "/db/images/\n");
    }
};
