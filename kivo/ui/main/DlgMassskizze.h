#pragma once
// The viewer of a model's, a product group's or an accessory's pictures (dimension sketches,
// mounting pictures and other picture files of the catalogue's picture tables): one picture at a
// time with its caption, stepped through with two arrows, printed on one page or copied to the
// clipboard. Every entry answers whether there was a picture to show.
#include "kivo/common/ui/DlgUrForm.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class TFramePicture;
class cLaengenKey;
class cModellKey;
class cPictureDealer;
struct cHKDataRecord;
namespace vcl {
class Panel;
class SpeedButton;
} // namespace vcl

class TFrmMassskizze : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmMassskizze(QWidget* owner = nullptr);
    ~TFrmMassskizze() override;

    static bool ExecuteForRecord(QWidget* owner, const cHKDataRecord* data, cHTMLHelp* help);
    static bool ExecuteModell(QWidget* owner, const cLaengenKey& key, bool allTypes, cHTMLHelp* help);
    static bool ExecuteData(QWidget* owner, const cModellKey& key, bool allTypes, cHTMLHelp* help);
    static bool ExecuteFixing(QWidget* owner, const cLaengenKey& key, int pictureType, cHTMLHelp* help);
    static bool ExecuteAccessory(QWidget* owner, const QStringList& files, const QStringList& captions, cHTMLHelp* help);

    // The form's steps, for the entries (and tests that drive the form without its modal loop).
    // Takes the files with the caption of the same place (none where the captions end); false
    // when there is no file.
    bool TakePictures(const QStringList& files, const QStringList& captions);
    // The pictures the dealer finds for the key; `filterValue` -1 for none.
    static void FindPictures(cPictureDealer& dealer, const cModellKey& key, int filterValue, QStringList& files,
                             QStringList& captions);
    void InitPictureFrame();
    void AddPicture(const QString& file, const QString& caption);
    void ShowPicture();
    void UpdateButtons();
    bool CopyAsJPEG();
    bool CopyAsMetafile();
    void FramePictureDblClick();

    void ActionPlusExecute();
    void ActionMinusExecute();
    void ActionPrintExecute();
    void ActionCopyToClipboardExecute();
    void ActionCloseExecute();

    // The rectangle (left, top, right, bottom) a graphic of gw x gh is printed into on a page of
    // pw x ph device units: a 200-unit margin, fitted to the height, and to the width when too
    // wide, always with the graphic's aspect. Right and bottom are edges: the width is right - left.
    static QRect PrintRect(int pw, int ph, int gw, int gh);

    int CurrentIndex() const { return m_index; }
    const QStringList& Files() const { return m_files; }
    const QStringList& Captions() const { return m_captions; }
    cPictureDealer& Dealer() { return *m_dealer; }
    // The form's dealer: types 122 and 121, not the formats 5 and 11; `allTypes` takes every type
    // that is not refused.
    void MakeDealer(bool allTypes);
    // The graphic the frame shows (null for a missing file).
    QImage ShownImage() const;

    vcl::Panel* PanelTop;
    QLabel* LabelCaption;
    vcl::Panel* PanelButPrev;
    vcl::SpeedButton* ButPrev;
    vcl::Panel* PanelButNext;
    vcl::SpeedButton* ButNext;
    vcl::Panel* PanelMassskizze;
    TFramePicture* FramePicture1;
    vcl::Panel* PanelBottom;
    vcl::Panel* PanelButClose;
    vcl::SpeedButton* ButClose;
    vcl::Panel* PanelButCopyToClipboard;
    vcl::SpeedButton* ButCopyToClipboard;
    vcl::Panel* PanelButPrint;
    vcl::SpeedButton* ButPrint;
    QAction* ActionPlus;
    QAction* ActionMinus;
    QAction* ActionPrint;
    QAction* ActionCopyToClipboard;
    QAction* ActionClose;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool Run(QWidget* owner, cPictureDealer* ownDealer, const cModellKey& key, int filterValue, bool allTypes,
                    cHTMLHelp* help);

    int m_index = 0;
    std::unique_ptr<cPictureDealer> m_dealer;
    QStringList m_files;
    QStringList m_captions;
};
