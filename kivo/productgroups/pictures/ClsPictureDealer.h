#pragma once
// The picture files of catalogue items (product groups, models, mounting material, connection
// position codes, surface finishes) and the captions of picture series. A dealer is set up with
// the picture types it wants and the types and formats it refuses, then answers lookups with the
// full file name in the image folder, or the empty text.
//
// A file name comes from the catalogue and is taken only as a name inside the image folder: one
// that climbs out of it ("..", an absolute path, a drive letter) makes its row count as absent.
// A name that does not exist with its exact spelling is matched without regard to case (the
// catalogue was made on a file system that ignores case). The dealer never opens a file; its
// callers test that the file exists before they load it.
//
// One dealer per caller, on the window thread. Database errors pass to the caller.

#include "kivo/database/ClsDatabase.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>

class cPictureDealer {
public:
    // Wants `firstType` unless it is -1. With `fallback` a single lookup takes the first row of a
    // type below 200 when no row of a wanted type serves, and a series takes every type that is
    // not refused.
    cPictureDealer(int firstType, bool fallback);
    virtual ~cPictureDealer();
    cPictureDealer(const cPictureDealer&) = delete;
    cPictureDealer& operator=(const cPictureDealer&) = delete;

    void AddPictureType(int type);
    void ReleasePicture(int type);
    void ExcludePictureFormat(int format);

    // The image folder: "imagepath" of section "global" of the program settings file when its
    // "network" is set, else of the per-user settings file; by default that file's folder with
    // "db/images/". File names are appended to it as they are.
    static QString GetImagePath();

    QString GetPGPicture(int herstellerNr, int produkteGruppeNr);
    QString GetModelPicture(int herstellerNr, int produkteGruppeNr, int modellNr);
    QString GetBefMatPicture(int herstellerNr, int befestigungNr);
    QString GetConnectionPosPicture(int herstellerNr, int position, int positionsart);
    // The swatch of a surface code; "V4A" in any letter case, every other code exactly.
    QString GetSurfacePicture(const QString& code) const;

    // Picture series: the items of the rows that fit the dealer, in table order; the file series
    // and the text series of one request list the same rows. Kept as lists: a catalogue name or
    // caption may hold any character, a ";" too.
    QString GetLinkText(int linkId);
    QStringList GetPGPictureFile(int herstellerNr, int produkteGruppeNr);
    QStringList GetPGPictureText(int herstellerNr, int produkteGruppeNr);
    // The model's series followed by its product group's. With a length value other than -1 a
    // row is taken only when the model filter rule its column Filter names holds for the model
    // at that length.
    QStringList GetModelPictureFile(int herstellerNr, int produkteGruppeNr, int modellNr, int laenge);
    QStringList GetModelPictureText(int herstellerNr, int produkteGruppeNr, int modellNr, int laenge);
    QString GetBefMatPictureText(int herstellerNr, int befestigungNr);

    // False for a name that leaves the folder: "..", an absolute path, a drive letter.
    static bool StaysInFolder(const QString& fileName);
    // The folder followed by the name ("\" read as "/"), matched without regard to case when
    // the exact spelling is missing; the empty text for a name that leaves the folder.
    static QString FileInFolder(const QString& folder, const QString& fileName);

private:
    struct cKeyColumn {
        const char* name;
        int value;
    };
    enum class eSeries { Files, Texts };
    class cChoice;
    // The picture columns of a result, found once for all its rows.
    class cRow;

    QString single(const char* table, std::initializer_list<cKeyColumn> key, bool spanLanguages);
    // Makes the table the held one and calls `row` for every row of the key (through a range
    // where the table offers the index, else by walking it); `languageRange` spans Sprache too.
    void walkHeld(const char* table, std::initializer_list<cKeyColumn> key, bool languageRange,
                  const std::function<bool(const cRow&)>& row);
    cHKTable& held(const QString& table);
    bool acceptsSeriesRow(const cRow& row) const;
    void appendItem(QStringList& series, const cRow& row, eSeries kind);
    QStringList modelSeries(int herstellerNr, int produkteGruppeNr, int modellNr, int laenge, eSeries kind);
    QStringList pgSeries(int herstellerNr, int produkteGruppeNr, eSeries kind);
    bool LoadLinkTexts();

    bool m_fallback;
    std::set<int> m_wantedTypes;
    std::set<int> m_refusedTypes;
    std::set<int> m_refusedFormats;
    std::map<int, std::map<int, int>> m_linkTexts;
    std::map<int, QString> m_texts;
    std::unique_ptr<cHKTable> m_pictureTable;
    std::unique_ptr<cHKTable> m_linkTable;
    std::unique_ptr<cHKTable> m_textTable;
    QString m_pictureTableName;
};
