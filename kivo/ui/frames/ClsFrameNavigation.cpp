#include "kivo/ui/frames/ClsFrameNavigation.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/print/ClsPrintAttribut.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>

namespace {

// The background picture refused last, by its file as it stood then. The picture is asked for at
// every refresh of the main window's controls, and a large damaged one cost most of a second each
// time; a file put in its place is tried again.
struct cRefusedPicture {
    QString path;
    qint64 size = -1;
    QDateTime modified;

    bool Is(const QFileInfo& file) const
    {
        return file.filePath() == path && file.size() == size && file.lastModified() == modified;
    }
};

cRefusedPicture& RefusedBackground()
{
    static cRefusedPicture refused;
    return refused;
}

} // namespace

TFrameHKNavigation::TFrameHKNavigation(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    setMinimumSize(129, 97);
    GroupBox1 = new QGroupBox(QStringLiteral("Navigation"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(6, 3, 115, 86);
    Image1 = new QLabel(GroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(3, 26, 86, 50);
    Image1->setScaledContents(true);

    const struct {
        vcl::SpeedButton** button;
        const char* buttonName;
        QAction** action;
        const char* actionName;
        int x, y;
        QStyle::StandardPixmap icon;
        int command;
    } pad[] = {
        {&ButHeightPlus, "ButHeightPlus", &ActionHeightPlus, "ActionHeightPlus", 7, 13, QStyle::SP_ArrowUp, 3},
        {&ButHeightMinus, "ButHeightMinus", &ActionHeightMinus, "ActionHeightMinus", 7, 44, QStyle::SP_ArrowDown, -3},
        {&ButModMinus, "ButModMinus", &ActionModellMinus, "ActionModellMinus", 39, 13, QStyle::SP_ArrowBack, -1},
        {&ButModPlus, "ButModPlus", &ActionModellPlus, "ActionModellPlus", 73, 13, QStyle::SP_ArrowForward, 1},
        {&ButLenMinus, "ButLenMinus", &ActionLenMinus, "ActionLenMinus", 39, 44, QStyle::SP_MediaSeekBackward, -2},
        {&ButLenPlus, "ButLenPlus", &ActionLenPlus, "ActionLenPlus", 73, 43, QStyle::SP_MediaSeekForward, 2},
    };
    for (const auto& b : pad) {
        QAction* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(b.actionName));
        action->setIcon(style()->standardIcon(b.icon));
        auto* button = new vcl::SpeedButton(GroupBox1, QString::fromLatin1(b.buttonName));
        button->SetFlat(true);
        button->SetAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setGeometry(b.x, b.y, 32, 32);
        button->raise();
        const int command = b.command;
        connect(action, &QAction::triggered, this, Guarded([this, action, command] { execute(action, command); }));
        *b.button = button;
        *b.action = action;
    }
}

void TFrameHKNavigation::execute(QAction* action, int command)
{
    m_command = command;
    // The owner installs its callback when it creates the pad; until then a press stays pending.
    if (m_onCommand)
        m_onCommand(action);
}

int TFrameHKNavigation::takeCommand()
{
    const int command = m_command;
    m_command = 0;
    return command;
}

bool TFrameHKNavigation::hasBackground() const
{
    return !Image1->pixmap().isNull();
}

void TFrameHKNavigation::UpdateButtons(bool enabled)
{
    if (!hasBackground()) {
        const QFileInfo file(cPictureDealer::GetImagePath() + QStringLiteral("block.wmf"));
        // The pad works without its background; a missing file is looked for again at the next
        // refresh, a refused one only once it changed.
        if (file.isFile() && !RefusedBackground().Is(file)) {
            try {
                cPrintPicture picture;
                picture.LoadFromFile(file.filePath());
                Image1->setPixmap(QPixmap::fromImage(picture.ToBitmap(Image1->size())));
            } catch (...) {
                MarkCurrentErrorHandled();
                RefusedBackground() = {file.filePath(), file.size(), file.lastModified()};
            }
        }
    }
    setEnabled(enabled);
    for (QAction* a : {ActionModellPlus, ActionModellMinus, ActionLenPlus, ActionLenMinus, ActionHeightPlus, ActionHeightMinus})
        a->setEnabled(enabled);
}
