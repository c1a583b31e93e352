#pragma once
// What the record dialogs share around their buttons: whether the CAD buttons are offered, the
// call into the maker's CAD-data library.

#include <QByteArray>
#include <QStringList>

#include <functional>

class QAction;
class QObject;
class QPlainTextEdit;
class QString;
class QWidget;
namespace vcl {
class Panel;
class SpeedButton;
} // namespace vcl
class TFrameRecordDetails;
class cHTMLHelp;
class cKIVOProject;
struct cHKDataRecord;

namespace recorddialogs {

// A named action of a dialog, and the flat button that shows it.
QAction* NewAction(QObject* parent, const QString& name, const QString& caption);
vcl::SpeedButton* NewButton(QWidget* parent, const QString& name, QAction* action);
// The panel with the CAD button; the dialog shows it when the CAD-data library is offered.
vcl::Panel* NewCADPanel(QWidget* parent, QAction* action);
// The read-only notice beside a colour list that screen colours are not the real ones; its text
// follows the dialog language (key MemoColorInfo).
QPlainTextEdit* NewColourNotice(QWidget* parent);

// The options' "global"/"api": the CAD-data library's buttons are shown.
bool IsCADOffered();
// Loads the CAD-data library for `dialog`, asks it for the product when it is valid and releases
// it again; a library that does not load reports itself.
void ShowCAD(QWidget* dialog, int maker, const QByteArray& product, int length);

// The room box of a dialog's order data offers the project's rooms (none without a project) with
// `room` shown, then the frame starts (TFrameRecordDetails::initFrame).
void InitRecordDetails(TFrameRecordDetails& frame, cKIVOProject* project, const QString& room);

// The project's conditions dialog, which lives in a folder above the record dialogs; the output
// dialogs install it. Without one the conditions button does nothing and reports no confirmation.
using cConditionsDialog = std::function<bool(QWidget* owner, cKIVOProject& project, cHTMLHelp* help)>;
void SetConditionsDialog(cConditionsDialog dialog);
bool ShowConditions(QWidget* owner, cKIVOProject* project, cHTMLHelp* help);

// The dimension sketch of a data record, from the main window's folder; false when it shows
// nothing (or none is installed).
using cSketchViewer = std::function<bool(QWidget* owner, const cHKDataRecord& record, cHTMLHelp* help)>;
void SetSketchViewer(cSketchViewer viewer);
bool ShowSketch(QWidget* owner, const cHKDataRecord& record, cHTMLHelp* help);

// The picture viewer of an accessory, from the main window's folder: the picture files and their
// captions, place by place; false when it shows nothing (or none is installed).
using cAccessoryPictureViewer =
    std::function<bool(QWidget* owner, const QStringList& files, const QStringList& captions, cHTMLHelp* help)>;
void SetAccessoryPictureViewer(cAccessoryPictureViewer viewer);
bool ShowAccessoryPictures(QWidget* owner, const QStringList& files, const QStringList& captions, cHTMLHelp* help);

} // namespace recorddialogs
