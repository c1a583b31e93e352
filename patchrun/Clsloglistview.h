#pragma once
// The log sink of the updater's window: every accepted line becomes a row of a list view, its
// level shown by the state image of that number. Warnings and worse are painted at once.

#include "shared/ClsLogFile.h"

#include <QIcon>

class QListWidget;

class cLogListView : public cLogObject {
public:
    // The role under which a row keeps its level (the state image index).
    static constexpr int kStateImageRole = Qt::UserRole + 1;

    explicit cLogListView(QListWidget* view);
    ~cLogListView() override;

    void Write(int level, const QString& text) override;

    // The state image of a level (0 to 6; other numbers give none).
    static QIcon StateImage(int index);

private:
    QListWidget* m_view;
};
