#pragma once
// One product picture: of a product group, a model or a mounting article as the picture dealer
// finds it, or any file the owner names. Drawings (.dxf, .pdf) are announced by a short notice;
// a file that cannot be read leaves its name in red. Every look-up reads the file again.

#include "platform/widgets/VclWidgets.h"

#include <QImage>
#include <QWidget>

class cModellKey;
class cProdukteGruppeKey;

// The picture area: a bitmap or a metafile, centred and scaled to fit without distortion; or a
// note drawn at the top left as it is.
class cPictureImage : public QWidget {
    Q_OBJECT
public:
    explicit cPictureImage(QWidget* parent = nullptr);

    void clear();
    // Throws the picture's load error.
    void load(const QString& fileName);
    void showNote(const QImage& note);
    bool isEmpty() const { return m_image.isNull() && m_metafile.isEmpty() && m_note.isNull(); }
    // What the area shows, at the picture's own size: the bitmap, the replayed metafile or the
    // note; null when empty.
    QImage picture() const;
    const QImage& note() const { return m_note; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QByteArray m_metafile;
    QImage m_note;
};

class TFramePicture : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFramePicture(QWidget* parent = nullptr, const QString& name = QStringLiteral("FramePicture1"));

    void initFrame() {}
    void exitFrame() {}

    void LoadPicture(const QString& fileName);
    void showProductGroupPicture(const cProdukteGruppeKey& key);
    // The model's own picture when its file exists, else its product group's.
    void showModellPicture(const cModellKey& key);
    void showBefMatPicture(int herstellerNr, int befestigungNr);

    void FrameResize(QObject*) {}

    cPictureImage* FImage;

private:
    void showDrawingNotice(const QString& text);
};
