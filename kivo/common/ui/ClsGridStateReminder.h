#pragma once
// Keeps the column widths of a grid across runs: one comma text of widths per grid in the
// per-user settings file. Created for one restore or one save and destroyed right away.

#include <QString>
#include <memory>

class QTableView;
class QWidget;
class cProgIniFileUAC;

class cGridStateReminder {
public:
    explicit cGridStateReminder(QTableView* grid);
    // A control given in place of a grid is treated as one when it is a table view.
    explicit cGridStateReminder(QWidget* control);
    virtual ~cGridStateReminder();

    void RestoreState(const QString& section, const QString& key);
    void SaveState(const QString& section, const QString& key);

protected:
    virtual void ReadColWidths(const QString& section, const QString& key);
    virtual void WriteColWidths(const QString& section, const QString& key);
    virtual int GetColCount() const;
    virtual void SetColWidth(int column, int width);
    virtual int GetColWidth(int column) const;

private:
    QTableView* Target() const;

    std::unique_ptr<cProgIniFileUAC> m_settings;
    QTableView* m_grid = nullptr;
    QWidget* m_control = nullptr;
};
