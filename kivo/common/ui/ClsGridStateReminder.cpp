/*
 * Saves a table view's column widths as one comma text in the settings file and sets them again on
 * restore. Both directions work through the column methods, which reach the view by way of Target.
 * Without a view or a model the column count is 0, so a restore changes nothing.
 */
#include "kivo/common/ui/ClsGridStateReminder.h"

#include "shared/ClsProgIniFile.h"
#include "platform/CommaText.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace {

// Grids that share a section need keys of their own, or the later save overwrites the earlier one.
QString KeyName(const QString& key)
{
    return key.isEmpty() ? QStringLiteral("gridcolwidth") : key;
}

} // namespace

cGridStateReminder::cGridStateReminder(QTableView* grid) : m_settings(std::make_unique<cProgIniFileUAC>(false)), m_grid(grid) {}

cGridStateReminder::cGridStateReminder(QWidget* control)
    : m_settings(std::make_unique<cProgIniFileUAC>(false)), m_control(control)
{
}

// Defined here because the unique_ptr needs the complete settings type to delete it.
cGridStateReminder::~cGridStateReminder() = default;

void cGridStateReminder::RestoreState(const QString& section, const QString& key)
{
    ReadColWidths(section, key);
}

void cGridStateReminder::SaveState(const QString& section, const QString& key)
{
    WriteColWidths(section, key);
}

void cGridStateReminder::ReadColWidths(const QString& section, const QString& key)
{
    const QString text = m_settings->GetIniFile()->ReadString(section, KeyName(key), QString());
    const QStringList widths = platform::SplitCommaText(text);
    // The shorter side decides: with "80,120" and three columns, the third keeps its width.
    for (int i = 0; i < widths.size() && i < GetColCount(); ++i) {
        bool ok = false;
        const int w = widths[i].toInt(&ok);
        // An unreadable entry still uses up its column: "80,x,120" gives 80, 50 and 120.
        SetColWidth(i, ok ? w : 50);
    }
}

void cGridStateReminder::WriteColWidths(const QString& section, const QString& key)
{
    QStringList widths;
    for (int i = 0; i < GetColCount(); ++i)
        widths.append(QString::number(GetColWidth(i)));
    m_settings->GetIniFile()->WriteString(section, KeyName(key), platform::JoinCommaText(widths));
}

QTableView* cGridStateReminder::Target() const
{
    return m_grid ? m_grid : qobject_cast<QTableView*>(m_control);
}

int cGridStateReminder::GetColCount() const
{
    QTableView* t = Target();
    // The columns come from the model, so it must be set before widths are restored or saved.
    return t && t->model() ? t->model()->columnCount() : 0;
}

void cGridStateReminder::SetColWidth(int column, int width)
{
    if (QTableView* t = Target())
        t->setColumnWidth(column, width);
}

int cGridStateReminder::GetColWidth(int column) const
{
    QTableView* t = Target();
    return t ? t->columnWidth(column) : 0;
}
