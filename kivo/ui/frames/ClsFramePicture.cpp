/*
 * Finds the picture file for a product group, model or mounting and shows it scaled to the widget,
 * or a drawn text in its place. The show methods get a file name from a picture dealer and pass it
 * to LoadPicture, which decides between picture, note and empty. cPictureImage holds at most one
 * of raster image, metafile and note, since each setter clears all three first.
 */
#include "kivo/ui/frames/ClsFramePicture.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/print/ClsPrintAttribut.h"
#include "kivo/print/ClsPrintMetafile.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/ui/frames/ClsVclColors.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

cPictureImage::cPictureImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FImage"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void cPictureImage::clear()
{
    m_image = QImage();
    m_metafile.clear();
    m_note = QImage();
    update();
}

void cPictureImage::load(const QString& fileName)
{
    cPrintPicture picture;
    // Loaded before clear, so a file that throws leaves the earlier content untouched.
    picture.LoadFromFile(fileName);
    clear();
    if (picture.GetKind() == cPrintPicture::Kind::Metafile)
        m_metafile = picture.GetMetafile();
    else
        m_image = picture.GetImage();
    update();
}

void cPictureImage::showNote(const QImage& note)
{
    clear();
    m_note = note;
    update();
}

// A metafile is rendered at the widget's present size, so the result changes with it; a raster
// image or note comes in its own size. Null when nothing is shown.
QImage cPictureImage::picture() const
{
    if (!m_note.isNull())
        return m_note;
    if (!m_metafile.isEmpty()) {
        cPrintPicture picture;
        picture.SetMetafile(m_metafile);
        return picture.ToBitmap(size());
    }
    return m_image;
}

void cPictureImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Notes are drawn unscaled at the top left, so their text stays legible; what exceeds the
    // widget is cut off.
    if (!m_note.isNull()) {
        painter.drawImage(0, 0, m_note);
        return;
    }
    QSize own = m_image.size();
    if (!m_metafile.isEmpty()) {
        own = MetafileSize(m_metafile);
        // A metafile that states no size is stretched over the whole widget.
        if (own.isEmpty())
            own = size();
    }
    if (own.isEmpty())
        return;
    // Scales up as well as down and centres the rest. A 400 x 200 image in a 244 x 164 widget
    // becomes 244 x 122, placed at x 0 and y 21.
    const QSize fitted = own.scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    if (!m_metafile.isEmpty())
        DrawMetafile(painter, m_metafile, target);
    else
        painter.drawImage(target, m_image);
}

TFramePicture::TFramePicture(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    resize(244, 164);
    FImage = new cPictureImage(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FImage);
}

void TFramePicture::LoadPicture(const QString& fileName)
{
    if (fileName.isEmpty()) {
        FImage->clear();
        return;
    }
    // Lower case, so "PLAN.DXF" is recognised too. These two types are decided by name before the
    // file is looked for, so the notice appears even if the file is missing.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QStringLiteral("dxf")) {
        showDrawingNotice(QStringLiteral("DXF kann nicht dargestellt werden)"));
        return;
    }
    if (suffix == QStringLiteral("pdf")) {
        showDrawingNotice(QStringLiteral("PDF kann nicht dargestellt werden)"));
        return;
    }
    if (!QFileInfo(fileName).isFile()) {
        FImage->clear();
        return;
    }
    // Only program errors turn into a note; any other exception passes to the caller.
    try {
        FImage->load(fileName);
    } catch (const eHKProgError& error) {
        // A broken picture file is no failure of the program: its name takes the picture's place.
        error.MarkHandled();
        // At least 1 x 1, because a widget without a size would give a null image that cannot be
        // painted on.
        QImage canvas(FImage->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setPen(vclcolor::FromBGR(vclcolor::clRed));
        // drawText takes the baseline, so the ascent is added to keep the top of the letters
        // inside the canvas.
        painter.drawText(QPoint(1, 1 + painter.fontMetrics().ascent()), QFileInfo(fileName).fileName());
        painter.end();
        FImage->showNote(canvas);
    }
}

void TFramePicture::showDrawingNotice(const QString& text)
{
    // Measured and painted with the same font, which the painter on an image does not take over by
    // itself. A text 200 wide with a line height of 15 gives a bitmap of 204 x 34.
    const QFontMetrics metrics(FImage->font());
    QImage bitmap(metrics.horizontalAdvance(text) + 4, 2 * metrics.height() + 4, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setFont(FImage->font());
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2, 2 + metrics.ascent()), text);
    painter.end();
    FImage->showNote(bitmap);
}

void TFramePicture::showProductGroupPicture(const cProdukteGruppeKey& key)
{
    if (key.getProdukteGruppeNr() < 1) {
        FImage->clear();
        return;
    }
    cPictureDealer dealer(101, false);
    LoadPicture(dealer.GetPGPicture(key.getHerstellerNr(), key.getProdukteGruppeNr()));
}

// Falls back to the product group's picture when the key has no model number or the model has no
// existing file. A file that exists but cannot be read does not fall back: its name is shown.
void TFramePicture::showModellPicture(const cModellKey& key)
{
    if (key.GetModellNr() > 0) {
        cPictureDealer dealer(101, true);
        dealer.ReleasePicture(113);
        dealer.ReleasePicture(225);
        const QString file = dealer.GetModelPicture(key.GetHerstellerNr(), key.GetProdukteGruppeNr(), key.GetModellNr());
        // Tested here although LoadPicture tests it again, since that would empty the widget
        // instead of falling back.
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            LoadPicture(file);
            return;
        }
    }
    showProductGroupPicture(key.GetProdukteGruppeKey());
}

void TFramePicture::showBefMatPicture(int herstellerNr, int befestigungNr)
{
    // Both numbers must be at least 1. There is no fallback picture here: an empty file name
    // leaves the widget empty.
    if (herstellerNr < 1 || befestigungNr < 1) {
        FImage->clear();
        return;
    }
    cPictureDealer dealer(101, true);
    LoadPicture(dealer.GetBefMatPicture(herstellerNr, befestigungNr));
}
