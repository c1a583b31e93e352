/*
 * Shows a set of picture files one at a time in a modal dialog that can page, print and copy to
 * the clipboard. The static Execute methods are the way in: they build the dialog, find files and
 * captions through a picture dealer or take them ready-made, and return false without opening it
 * when there are none. Files and captions are parallel lists with one shared index. The pictures
 * have to be taken before the first is shown, and the first shown before the dialog runs.
 */
#include "kivo/ui/main/DlgMassskizze.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/ui/main/DlgCommon.h"
#include "kivo/print/ClsPrintAttribut.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/StrUtils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

// Actions are created before the buttons that are tied to them. The buttons' left edges are only
// placeholders, since resizeEvent places them by the width.
TFrmMassskizze::TFrmMassskizze(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmMassskizze"));
    setWindowTitle(QStringLiteral("Massskizze"));
    SetHelpContext(47);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(500, 150);
    resize(654, 439);
    MakeDealer(false);

    ActionPlus = FormAction(this, "ActionPlus", QStringLiteral(">"));
    ActionPlus->setShortcut(QKeySequence(Qt::Key_2));
    ActionMinus = FormAction(this, "ActionMinus", QStringLiteral("<"));
    ActionMinus->setShortcut(QKeySequence(Qt::Key_1));
    ActionClose = FormAction(this, "ActionClose", QStringLiteral("&Schliessen"));
    ActionClose->setShortcut(QKeySequence(Qt::Key_Insert));
    ActionCopyToClipboard = FormAction(this, "ActionCopyToClipboard", QStringLiteral("&In Zwischenablage"));
    ActionCopyToClipboard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    ActionPrint = FormAction(this, "ActionPrint", QStringLiteral("&Drucken"));

    PanelTop = new vcl::Panel(this, QStringLiteral("PanelTop"));
    PanelTop->SetAlign(vcl::Align::Top);
    LabelCaption = new QLabel(PanelTop);
    LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
    QFont bold = LabelCaption->font();
    bold.setBold(true);
    LabelCaption->setFont(bold);
    PanelButPrev = CommandButton(PanelTop, QStringLiteral("PanelButPrev"), QStringLiteral("ButPrev"), ActionMinus, 0, 4, 30, 23,
                                 ButPrev);
    PanelButNext = CommandButton(PanelTop, QStringLiteral("PanelButNext"), QStringLiteral("ButNext"), ActionPlus, 0, 4, 30, 23,
                                 ButNext);

    PanelMassskizze = new vcl::Panel(this, QStringLiteral("PanelMassskizze"));
    PanelMassskizze->SetAlign(vcl::Align::Client);
    PanelMassskizze->SetColor(Qt::white);
    FramePicture1 = new TFramePicture(PanelMassskizze);
    // The image is a child widget and gets the double-clicks itself; the filter brings them to
    // this form.
    FramePicture1->FImage->installEventFilter(this);

    PanelBottom = BottomPanel(this, QStringLiteral("PanelBottom"), 41);
    PanelButClose = CommandButton(PanelBottom, QStringLiteral("PanelButClose"), QStringLiteral("ButClose"), ActionClose, 0, 9,
                                  100, 23, ButClose);
    PanelButCopyToClipboard = CommandButton(PanelBottom, QStringLiteral("PanelButCopyToClipboard"),
                                            QStringLiteral("ButCopyToClipboard"), ActionCopyToClipboard, 0, 9, 120, 23,
                                            ButCopyToClipboard);
    PanelButPrint = CommandButton(PanelBottom, QStringLiteral("PanelButPrint"), QStringLiteral("ButPrint"), ActionPrint, 0, 9,
                                  100, 23, ButPrint);

    connect(ActionPlus, &QAction::triggered, this, Guarded(this, &TFrmMassskizze::ActionPlusExecute));
    connect(ActionMinus, &QAction::triggered, this, Guarded(this, &TFrmMassskizze::ActionMinusExecute));
    connect(ActionClose, &QAction::triggered, this, Guarded(this, &TFrmMassskizze::ActionCloseExecute));
    connect(ActionCopyToClipboard, &QAction::triggered, this, Guarded(this, &TFrmMassskizze::ActionCopyToClipboardExecute));
    connect(ActionPrint, &QAction::triggered, this, Guarded(this, &TFrmMassskizze::ActionPrintExecute));
    // With no files yet this turns both paging actions off.
    UpdateButtons();
}

TFrmMassskizze::~TFrmMassskizze() = default;

// Replaces the dealer and repeats its whole setup, because a new one knows nothing of the old
// one's extra type and excluded formats.
void TFrmMassskizze::MakeDealer(bool allTypes)
{
    m_dealer = std::make_unique<cPictureDealer>(122, allTypes);
    m_dealer->AddPictureType(121);
    m_dealer->ExcludePictureFormat(5);
    m_dealer->ExcludePictureFormat(11);
}

// Places everything by hand, the buttons counted from the right edge. At 654 by 439 the close
// button starts at 546, and the picture panel is 367 high with the heading and 398 without it.
void TFrmMassskizze::resizeEvent(QResizeEvent* event)
{
    TUrForm::resizeEvent(event);
    const int w = width();
    const int top = PanelTop->isHidden() ? 0 : 31;
    PanelTop->setGeometry(0, 0, w, 31);
    LabelCaption->setGeometry(8, 0, w - 90, 31);
    PanelButPrev->move(w - 72, 4);
    PanelButNext->move(w - 38, 4);
    PanelBottom->setGeometry(0, height() - 41, w, 41);
    PanelButClose->move(w - 108, 9);
    PanelButCopyToClipboard->move(w - 236, 9);
    PanelButPrint->move(w - 344, 9);
    PanelMassskizze->setGeometry(0, top, w, height() - 41 - top);
    FramePicture1->setGeometry(4, 4, PanelMassskizze->width() - 8, PanelMassskizze->height() - 8);
}

bool TFrmMassskizze::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FramePicture1->FImage && event->type() == QEvent::MouseButtonDblClick)
        GuardedCall([this] { FramePictureDblClick(); });
    return TUrForm::eventFilter(watched, event);
}

void TFrmMassskizze::InitPictureFrame()
{
    FramePicture1->initFrame();
}

QImage TFrmMassskizze::ShownImage() const
{
    return FramePicture1->FImage->picture();
}

// Adds to both lists at once, so that one index is valid for both.
void TFrmMassskizze::AddPicture(const QString& file, const QString& caption)
{
    m_files << file;
    m_captions << caption;
    UpdateButtons();
}

bool TFrmMassskizze::TakePictures(const QStringList& files, const QStringList& captions)
{
    if (files.isEmpty())
        return false;
    // value() gives an empty text past the end, so three files with one caption simply leave two
    // without.
    for (qsizetype i = 0; i < files.size(); ++i)
        AddPicture(files[i], captions.value(i));
    return true;
}

// Paging stops at both ends instead of wrapping: with three files, index 0 allows only forward, 1
// both ways and 2 only back.
void TFrmMassskizze::UpdateButtons()
{
    const int count = int(m_files.size());
    ActionPlus->setEnabled(count >= 2 && m_index < count - 1);
    ActionMinus->setEnabled(count >= 2 && m_index > 0);
}

void TFrmMassskizze::ShowPicture()
{
    if (m_files.isEmpty())
        return;
    FramePicture1->LoadPicture(m_files[m_index]);
    const QString& caption = m_captions[m_index];
    LabelCaption->setText(caption);
    // With several files the heading stays even over an empty caption, since the paging buttons
    // sit on it. It therefore does not come and go while paging, and the layout stays valid.
    PanelTop->setVisible(!caption.isEmpty() || m_files.size() > 1);
}

// Tests the range again itself, so the index stays valid whatever the state of the button.
void TFrmMassskizze::ActionPlusExecute()
{
    if (m_index >= int(m_files.size()) - 1)
        return;
    ++m_index;
    UpdateButtons();
    ShowPicture();
}

void TFrmMassskizze::ActionMinusExecute()
{
    if (m_index <= 0)
        return;
    --m_index;
    UpdateButtons();
    ShowPicture();
}

void TFrmMassskizze::ActionCloseExecute()
{
    accept();
}

// Goes round from the button colour to white, to dark blue and back. The panel starts out white,
// so the first double-click makes it dark blue.
void TFrmMassskizze::FramePictureDblClick()
{
    const QColor now = PanelMassskizze->Color();
    if (now == ButtonFace())
        PanelMassskizze->SetColor(Qt::white);
    else if (now == QColor(Qt::white))
        PanelMassskizze->SetColor(QColor(0, 0, 128));
    else
        PanelMassskizze->SetColor(ButtonFace());
}

// Leaves 200 units free on each side. A page of 2400 by 3400 and a picture of 800 by 600 give a
// height of 3000 and a width of 4000; that exceeds 2000, so the result is 2000 by 1500, from (200,
// 200) to (2200, 1700). The picture's height and width must not be 0.
QRect TFrmMassskizze::PrintRect(int pw, int ph, int gw, int gh)
{
    // The picture keeps its aspect: it fills the page's height inside the margins, or its width
    // when it would be too wide for that.
    const qint64 maxWidth = pw - 400;
    // 64 bits, because page height times picture width can exceed an int at high resolutions.
    qint64 height = ph - 400;
    qint64 width = height * gw / gh;
    if (width > maxWidth) {
        width = maxWidth;
        height = maxWidth * gh / gw;
    }
    return QRect(QPoint(200, 200), QPoint(200 + int(width), 200 + int(height)));
}

void TFrmMassskizze::ActionPrintExecute()
{
    // Nothing to print without a graphic of both sizes: the fitting divides by them.
    const QImage shown = ShownImage();
    if (shown.isNull() || shown.width() < 1 || shown.height() < 1)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer.setDocName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Declared after the printer, so it is destroyed before the device it paints on.
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // Only the size is used: unless the printer is set to full page, the painter's origin already
    // lies at the corner of the printable area.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect r = PrintRect(page.width(), page.height(), shown.width(), shown.height());
    // The rectangle's right and bottom are edges, as the page's device units count them.
    painter.drawImage(QRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top()), shown);
    painter.end();
}

// Reads the file anew instead of copying the image on show. False means that nothing reached the
// clipboard, and the caller then tries the metafile.
bool TFrmMassskizze::CopyAsJPEG()
{
    if (m_files.isEmpty())
        return false;
    QImageReader reader(m_files[m_index], "jpeg");
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    QApplication::clipboard()->setImage(image);
    return true;
}

// Puts the metafile's bytes on the clipboard under their own type, without turning them into
// pixels. Any other kind of picture gives false.
bool TFrmMassskizze::CopyAsMetafile()
{
    if (m_files.isEmpty())
        return false;
    cPrintPicture picture;
    try {
        picture.LoadFromFile(m_files[m_index]);
    } catch (...) {
        MarkCurrentErrorHandled(); // nothing is copied, and nothing is said
        return false;
    }
    if (picture.GetKind() != cPrintPicture::Kind::Metafile)
        return false;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/x-wmf"), picture.GetMetafile());
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    return true;
}

void TFrmMassskizze::ActionCopyToClipboardExecute()
{
    if (!CopyAsJPEG())
        CopyAsMetafile();
}

// Model number 0 means the whole group, and then the filter value plays no part. Files and
// captions come from two queries with the same arguments, so that they match by position.
void TFrmMassskizze::FindPictures(cPictureDealer& dealer, const cModellKey& key, int filterValue, QStringList& files,
                                  QStringList& captions)
{
    if (key.GetModellNr() != 0) {
        files = dealer.GetModelPictureFile(key.GetHerstellerNr(), key.GetProdukteGruppeNr(), key.GetModellNr(), filterValue);
        captions = dealer.GetModelPictureText(key.GetHerstellerNr(), key.GetProdukteGruppeNr(), key.GetModellNr(), filterValue);
    } else {
        files = dealer.GetPGPictureFile(key.GetHerstellerNr(), key.GetProdukteGruppeNr());
        captions = dealer.GetPGPictureText(key.GetHerstellerNr(), key.GetProdukteGruppeNr());
    }
}

// The common path of the lookups. A dealer passed in is used as it is and stays the caller's;
// without one the form's own serves.
bool TFrmMassskizze::Run(QWidget* owner, cPictureDealer* ownDealer, const cModellKey& key, int filterValue, bool allTypes,
                         cHTMLHelp* help)
{
    TFrmMassskizze form(owner);
    form.setHTMLHelp(help);
    form.InitPictureFrame();
    // The constructor has built the dealer without all types, so it is replaced only when they are
    // wanted, and before the search uses it.
    if (!ownDealer && allTypes)
        form.MakeDealer(true);
    QStringList files;
    QStringList captions;
    FindPictures(ownDealer ? *ownDealer : form.Dealer(), key, filterValue, files, captions);
    if (!form.TakePictures(files, captions))
        return false;
    form.ShowPicture();
    form.exec();
    return true;
}

bool TFrmMassskizze::ExecuteModell(QWidget* owner, const cLaengenKey& key, bool allTypes, cHTMLHelp* help)
{
    return Run(owner, nullptr, key.GetModellKey(), key.GetLaenge(), allTypes, help);
}

// Passes -1 where ExecuteModell passes the length, as there is none to filter by.
bool TFrmMassskizze::ExecuteData(QWidget* owner, const cModellKey& key, bool allTypes, cHTMLHelp* help)
{
    return Run(owner, nullptr, key, -1, allTypes, help);
}

// Uses a dealer for this one picture type, so the types and excluded formats of MakeDealer do not
// apply. It lives until Run returns, which is after the dialog has closed.
bool TFrmMassskizze::ExecuteFixing(QWidget* owner, const cLaengenKey& key, int pictureType, cHTMLHelp* help)
{
    cPictureDealer dealer(pictureType, false);
    return Run(owner, &dealer, key.GetModellKey(), key.GetLaenge(), false, help);
}

// A record with a length shows pictures of all types for it; with length number 0 it goes by the
// model alone and without the further types.
bool TFrmMassskizze::ExecuteForRecord(QWidget* owner, const cHKDataRecord* data, cHTMLHelp* help)
{
    if (!data)
        return false;
    const cModellKey key(data->Producer, data->ProductGroup, data->Model);
    if (data->LenNo != 0)
        return ExecuteModell(owner, cLaengenKey(key, data->LenNo), true, help);
    return ExecuteData(owner, key, false, help);
}

// Takes ready-made lists, so no dealer is asked. The test for files comes first, and TakePictures
// cannot fail after it.
bool TFrmMassskizze::ExecuteAccessory(QWidget* owner, const QStringList& files, const QStringList& captions, cHTMLHelp* help)
{
    if (files.isEmpty())
        return false;
    TFrmMassskizze form(owner);
    form.setHTMLHelp(help);
    form.InitPictureFrame();
    form.TakePictures(files, captions);
    form.ShowPicture();
    form.exec();
    return true;
}
