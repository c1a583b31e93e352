-- The product catalogue: every table and column the program reads, spelled as the program reads
-- them (SQLite compares names without regard to case, so "laengengruppedef" finds
-- LaengengruppeDef).
--
-- Conventions of the catalogue:
--   * Text tables carry "Sprache" (1 German, 2 French, 3 Italian; 0 in picture and picture-link
--     rows means every language) and the key columns of their main table.
--   * Booleans are BOOLEAN columns holding 0 or 1.
--   * A surcharge is a value column with a mode column: mode 1 an amount, 2 a percentage
--     (22 means the factor 1.22), 3 a price that cannot be calculated, anything else none.
--   * Nominal heat outputs follow EN 442: Qn at 75/65/20 °C with the exponent n in hundredths
--     ("Exponent" 130 is n = 1.30), per section, per metre or per element spacing as the
--     product group's "Aufbaukennzahl" says (1 sections, 2 metres, 3 element spacing, 4 whole).
--     Ceiling panels (Heizkoerpertyp 7) give heating at 55 K and cooling at 10 K per metre.

-- ---- manufacturers ----------------------------------------------------------------------------

CREATE TABLE HERSTELLER (
  Nr          INTEGER NOT NULL PRIMARY KEY,
  GueltigAb   DATE,           -- first day the prices are valid
  Zustand     INTEGER,
  RundenAuf   INTEGER         -- price rounding: 1 whole units, 2 to 0.05, 3 none
);

-- ---- product groups ---------------------------------------------------------------------------

CREATE TABLE Produktegruppe (
  HerstellerNr        INTEGER NOT NULL,
  ProdukteGruppeNr    INTEGER NOT NULL,
  Krit1               BOOLEAN,
  Krit2               BOOLEAN,
  Krit3               BOOLEAN,
  KritLamellen        BOOLEAN,
  KritDoppeltePlatten BOOLEAN,
  InVorbereitung      BOOLEAN,
  Heizkoerpertyp      INTEGER,  -- 7 ceiling radiant panel
  Aufbaukennzahl      INTEGER,
  MinElementzahl      INTEGER,
  MaxElementzahl      INTEGER,
  Elementabstufung    INTEGER,
  GewichtsGrenze      INTEGER,  -- kg
  GewichtsMehrpreis   REAL,
  MehrpreisMode       INTEGER,
  PRIMARY KEY (HerstellerNr, ProdukteGruppeNr)
);

CREATE TABLE ProduktegruppeText (
  HerstellerNr      INTEGER NOT NULL,
  ProdukteGruppeNr  INTEGER NOT NULL,
  Sprache           INTEGER NOT NULL,
  ProduktName       VARCHAR(80),
  Kurztext          VARCHAR(255),
  Langtext          TEXT,
  Dialogtext        VARCHAR(255),
  TabFabrikat       VARCHAR(80),
  TabTyp            VARCHAR(80),
  TabLackierung     VARCHAR(80),  -- code or name of the default colour
  TabPruefdruck     VARCHAR(80),
  Entscheidung1Krit VARCHAR(80),
  Entscheidung2Krit VARCHAR(80),
  Entscheidung3Krit VARCHAR(80),
  PRIMARY KEY (HerstellerNr, ProdukteGruppeNr, Sprache)
);

-- Structures gather product groups under one caption; their ID stands for all members.
CREATE TABLE ProduktegruppeStrukturDef (
  ID              INTEGER NOT NULL PRIMARY KEY,
  HerstellerCode  VARCHAR(80)
);

CREATE TABLE ProduktegruppeStrukturCon (
  ID                INTEGER NOT NULL,
  HerstellerNr      INTEGER NOT NULL,
  ProdukteGruppeNr  INTEGER NOT NULL
);

-- ---- models -----------------------------------------------------------------------------------

CREATE TABLE Modell (
  HerstellerNr              INTEGER NOT NULL,
  ProdukteGruppeNr          INTEGER NOT NULL,
  ModellNr                  INTEGER NOT NULL,
  Sondermodell              BOOLEAN,
  EntschKriterium1          BOOLEAN,
  EntschKriterium2          BOOLEAN,
  EntschKriterium3          BOOLEAN,
  Lamellen                  BOOLEAN,
  DoppeltePlatten           BOOLEAN,
  DruckverlustVonMassenstr  BOOLEAN,
  MixedHK                   BOOLEAN,
  OnlyElektro               BOOLEAN,
  NotOnlyWaterHK            BOOLEAN,
  MinAbschnitt              INTEGER,  -- smallest length number or section count
  MaxAbschnitt              INTEGER,
  LaengengruppeNr           INTEGER,
  Max1RohrStufen            INTEGER,
  Zeta                      INTEGER,
  Bautiefe                  INTEGER,  -- mm
  Strahlung                 INTEGER,
  MaxUnterschMS             INTEGER,
  ModellGruppeNr            INTEGER,
  HerstellerGruppeNr        INTEGER,
  VerkaufsGruppeNr          INTEGER,
  AchsenBefestigungen       INTEGER,
  AchsenGrundanzahl         INTEGER,
  BefMatGruppeNr            INTEGER,
  MaxLaengeGrundanzAchsen   INTEGER,
  AchsenPlusProAbschnitt    INTEGER,
  Laenge1Achse              INTEGER,
  AnzahlLen1                INTEGER,
  Laenge2Achse              INTEGER,
  AnzahlLen2                INTEGER,
  Betriebsdruck             INTEGER,  -- bar
  AnschlGrNrNormal          INTEGER,
  AnschlGrNrKupplung        INTEGER,
  NPKKapitel                INTEGER,
  NPKTarif                  INTEGER,
  Steuerart                 INTEGER,
  HoeheEPatrone             INTEGER,  -- mm added by the heating cartridge
  NPKNr1                    INTEGER,
  HKKleinereHoehe           INTEGER,  -- neighbour model numbers, 0 none
  HKGroessereHoehe          INTEGER,
  HKKleinereTiefe           INTEGER,
  HKGroessereTiefe          INTEGER,
  ElementAbstand            REAL,     -- mm
  Laengenabweichung         REAL,     -- mm
  NormleistungSIA           REAL,     -- W, total cooling at 7/12/27 °C
  NormleistungCool          REAL,     -- W, cooling at 10 K
  NormleistungCoolS         REAL,     -- W, sensible cooling at 10 K
  NormleistungEN            REAL,     -- W, Qn at 75/65/20 °C (ceiling panels: 55 K)
  Hoehe                     REAL,     -- mm
  ElementFlaeche            REAL,     -- m²
  ElementLeergewicht        REAL,     -- kg
  ElementVolumen            REAL,     -- l
  Grundpreis                REAL,
  ElementPreis              REAL,
  QElektro                  REAL,     -- W
  Exponent                  INTEGER,  -- hundredths
  ExponentC                 INTEGER,  -- hundredths
  CodeOnlyElektro           VARCHAR(99),
  CodeMixedHK               VARCHAR(99),
  MPSonderlaenge            REAL,
  MPMSonderlaenge           INTEGER,
  MPZwischenbauHoehe        REAL,
  MPMZwischenbauHoehe       INTEGER,
  MPZwischenbaulaenge       REAL,
  MPMZwischenbaulaenge      INTEGER,
  MPSteuerart               REAL,
  MPMSteuerart              INTEGER,
  MPMixed                   REAL,
  MPMMixed                  INTEGER,
  MPNurElektro              REAL,
  MPMNurElektro             INTEGER,
  PRIMARY KEY (HerstellerNr, ProdukteGruppeNr, ModellNr)
);

CREATE TABLE ModellText (
  HerstellerNr      INTEGER NOT NULL,
  ProdukteGruppeNr  INTEGER NOT NULL,
  ModellNr          INTEGER NOT NULL,
  Sprache           INTEGER NOT NULL,
  HerstellerCode    VARCHAR(99),
  Bezeichnung       VARCHAR(255),
  PRIMARY KEY (HerstellerNr, ProdukteGruppeNr, ModellNr, Sprache)
);

-- Ratings per fan step; 0 in ProdukteGruppeNr, ModellNr or LaengeNr means "every".
CREATE TABLE LuefterStufe (
  HerstellerNr       INTEGER NOT NULL,
  ProdukteGruppeNr   INTEGER NOT NULL,
  ModellNr           INTEGER NOT NULL,
  LaengeNr           INTEGER NOT NULL,
  Stufe              INTEGER NOT NULL,
  Schallleistung     INTEGER,  -- dB(A)
  Leistungsaufnahme  INTEGER,  -- W
  Waermeabgabe       INTEGER,
  Kaelteabgabe       INTEGER,
  Kaelteabgabe_s     INTEGER,
  Exponent           INTEGER,  -- hundredths
  Flags              INTEGER,  -- bits 0-1 how the outputs apply, 4 exponent, 8 water flow
  Normwasserstrom    REAL,     -- kg/h
  PRIMARY KEY (HerstellerNr, ProdukteGruppeNr, ModellNr, LaengeNr, Stufe)
);

-- Conditions on a model at a length; FilterArt 1 rows are model conditions.
CREATE TABLE Filter (
  FilterArt   INTEGER,
  FilterID    INTEGER,
  Laufnummer  INTEGER,
  Feld        INTEGER,  -- 1 length in mm, 2 length value of the key
  Operator    INTEGER,  -- 1 = 2 < 3 > 4 <= 5 >= 6 <> 7 contains 8 is contained
  Wert        VARCHAR(40),
  Flags       INTEGER
);

-- ---- lengths ----------------------------------------------------------------------------------

CREATE TABLE Laenge (
  HerstellerNr      INTEGER NOT NULL,
  ProdukteGruppeNr  INTEGER NOT NULL,
  LaengeNr          INTEGER NOT NULL,
  Laenge            INTEGER,  -- mm
  Sonderlaenge      BOOLEAN,
  PRIMARY KEY (HerstellerNr, ProdukteGruppeNr, LaengeNr)
);

-- The rows of one length group follow each other.
CREATE TABLE LaengengruppeDef (
  HerstellerNr      INTEGER NOT NULL,
  ProdukteGruppeNr  INTEGER NOT NULL,
  LaengenGruppeNr   INTEGER NOT NULL,
  Laenge            INTEGER NOT NULL,  -- mm
  SonderLen         BOOLEAN
);

-- ---- executions and colours -------------------------------------------------------------------

CREATE TABLE Ausfuehrungsmodellgruppenintern (
  HerstellerNr        INTEGER NOT NULL,
  ProdukteGruppeNr    INTEGER NOT NULL,
  AusfModellGruppeNr  INTEGER NOT NULL,  -- 1 without members: every model
  InternBezeichnung   VARCHAR(80)
);

CREATE TABLE Ausfuehrungsmodellgruppenliste (
  HerstellerNr      INTEGER NOT NULL,
  ProdukteGruppeNr  INTEGER NOT NULL,
  ModellGruppeNr    INTEGER NOT NULL,  -- the execution model group
  ModellNr          INTEGER NOT NULL
);

-- AusfuehrungsTyp 1 body colours, 5 cover colours, others options.
CREATE TABLE Ausfuehrungszuteilung (
  HerstellerNr          INTEGER NOT NULL,
  ProdukteGruppeNr      INTEGER NOT NULL,
  AusfModellGruppeNr    INTEGER NOT NULL,
  ZuschlagNr            INTEGER NOT NULL,
  BeiWasserHK           BOOLEAN,
  BeiElektroWasserHK    BOOLEAN,
  BeiElektroHK          BOOLEAN,
  MussGewaehltWerden    BOOLEAN,
  ZusatzInfoNoetig      BOOLEAN,
  SkizzeNoetig          BOOLEAN,
  AusfGruppenNr         INTEGER,  -- colour group (Ausfuehrungsgruppe)
  AnschlussgruppenNr    INTEGER,
  BefMatGruppenNr       INTEGER,
  Minimalanzahl         INTEGER,
  Maximalanzahl         INTEGER,
  MinLaenge             INTEGER,
  MaxLaenge             INTEGER,
  Ausschlussnummer      INTEGER,
  Leistungsabweichung   REAL,
  Grundpreis            REAL,
  PauschalMinimalPreis  REAL,
  AusfuehrungsTyp       INTEGER,
  Mehrpreis             REAL,
  MehrpreisMode         INTEGER,
  PRIMARY KEY (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr)
);

CREATE TABLE Ausfuehrungszuteilungtext (
  HerstellerNr        INTEGER NOT NULL,
  ProdukteGruppeNr    INTEGER NOT NULL,
  AusfModellGruppeNr  INTEGER NOT NULL,
  ZuschlagNr          INTEGER NOT NULL,
  Sprache             INTEGER NOT NULL,
  HerstellerCode      VARCHAR(40),
  DialogText          VARCHAR(255),
  Beschreibung        VARCHAR(255),
  PRIMARY KEY (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, Sprache)
);

-- One row per colour of an execution group.
CREATE TABLE Ausfuehrungsgruppe (
  HerstellerNr         INTEGER NOT NULL,
  AusfuehrungGruppeNr  INTEGER NOT NULL,
  Laufnummer           INTEGER NOT NULL,
  Mehrpreis            REAL,
  MehrpreisMode        INTEGER,
  FarbCodierung        VARCHAR(8),  -- screen colour as hexadecimal RRGGBB, empty for none
  PRIMARY KEY (HerstellerNr, AusfuehrungGruppeNr, Laufnummer)
);

CREATE TABLE Ausfuehrungsgruppetext (
  HerstellerNr         INTEGER NOT NULL,
  AusfuehrungGruppeNr  INTEGER NOT NULL,
  Laufnummer           INTEGER NOT NULL,
  Sprache              INTEGER NOT NULL,
  HerstellerCode       VARCHAR(40),  -- the maker's colour code
  Bezeichnung          VARCHAR(80),
  PRIMARY KEY (HerstellerNr, AusfuehrungGruppeNr, Laufnummer, Sprache)
);

-- ---- mounting material ------------------------------------------------------------------------

CREATE TABLE Befestigungstyp (
  HerstellerNr     INTEGER NOT NULL,
  BefestigungsTyp  INTEGER NOT NULL,
  ParentID         INTEGER,  -- parent type, 0 none
  PRIMARY KEY (HerstellerNr, BefestigungsTyp)
);

CREATE TABLE BefestigungstypText (
  HerstellerNr     INTEGER NOT NULL,
  BefestigungsTyp  INTEGER NOT NULL,
  Sprache          INTEGER NOT NULL,
  Beschreibung     VARCHAR(80),
  PRIMARY KEY (HerstellerNr, BefestigungsTyp, Sprache)
);

CREATE TABLE Befestigungsmaterial (
  HerstellerNr               INTEGER NOT NULL,
  BefestigungNr              INTEGER NOT NULL,
  BefestigungsTyp            INTEGER NOT NULL,
  AuszugDispositiv           BOOLEAN,
  KeinArtikel                BOOLEAN,
  GrundMenge                 INTEGER,
  MengeProAchse              INTEGER,
  MengeProBefestigungsPunkt  INTEGER,
  Ausschlussnummer           INTEGER,
  MinHeizkoerperHoehe        INTEGER,  -- 0 no limit
  MaxHeizkoerperHoehe        INTEGER,
  MinimalLaenge              INTEGER,
  MaximalLaenge              INTEGER,
  MinimalGewicht             INTEGER,
  MaximalGewicht             INTEGER,
  MaxGrundLaenge             INTEGER,
  Laenge1                    INTEGER,
  Laenge2                    INTEGER,
  AchsenPlusProAbschnitt     INTEGER,
  AnzahlLen1                 INTEGER,
  AnzahlLen2                 INTEGER,
  KommentarID                INTEGER,
  VerpackungID               INTEGER,
  AusfuehrungID              INTEGER,
  VerwendungID               INTEGER,
  PassendZuID                INTEGER,
  Preis                      REAL,
  PreisProMeter              REAL,
  Mehrpreis                  REAL,
  MehrpreisBerechnung        INTEGER,
  FarbCodierung              VARCHAR(8),
  PRIMARY KEY (HerstellerNr, BefestigungNr)
);

CREATE TABLE BefestigungsmaterialText (
  HerstellerNr     INTEGER NOT NULL,
  BefestigungNr    INTEGER NOT NULL,
  Sprache          INTEGER NOT NULL,
  BezeichnungKurz  VARCHAR(80),
  BezeichnungLang  VARCHAR(255),
  HerstellerCode   VARCHAR(40),
  PRIMARY KEY (HerstellerNr, BefestigungNr, Sprache)
);

CREATE TABLE befestigungsmaterialgruppedef (
  HerstellerNr   INTEGER NOT NULL,
  GruppenNr      INTEGER NOT NULL,
  BefestigungNr  INTEGER NOT NULL
);

CREATE TABLE Befestigungsstruktur (
  HerstellerNr  INTEGER NOT NULL,
  StrukturNr    INTEGER NOT NULL,
  PRIMARY KEY (HerstellerNr, StrukturNr)
);

CREATE TABLE BefestigungsstrukturText (
  HerstellerNr       INTEGER NOT NULL,
  StrukturNr         INTEGER NOT NULL,
  Sprache            INTEGER NOT NULL,
  StrukturHauptText  VARCHAR(80),
  StrukturUnterText  VARCHAR(80),
  PRIMARY KEY (HerstellerNr, StrukturNr, Sprache)
);

-- Typ 1: the node applies to product group GruppeNr (or to its execution model group
-- ModellGruppeNr); any other Typ: the node offers mounting-material group GruppeNr.
CREATE TABLE BefestigungsstrukturCon (
  ID              INTEGER NOT NULL,  -- StrukturNr
  Typ             INTEGER NOT NULL,
  GruppeNr        INTEGER NOT NULL,
  ModellGruppeNr  INTEGER
);

-- ---- accessories ------------------------------------------------------------------------------

CREATE TABLE Zusatzmaterial (
  HerstellerNr   INTEGER NOT NULL,
  ZusatzmatNr    INTEGER NOT NULL,
  Preis          REAL,
  NurMitHK       BOOLEAN,  -- sold only together with a radiator
  ZusatzArtikel  INTEGER,  -- an additional article added with this one, 0 none
  PRIMARY KEY (HerstellerNr, ZusatzmatNr)
);

CREATE TABLE ZusatzmaterialText (
  HerstellerNr    INTEGER NOT NULL,
  ZusatzmatNr     INTEGER NOT NULL,
  Sprache         INTEGER NOT NULL,
  HerstellerCode  VARCHAR(40),
  DialogText      VARCHAR(255),
  Bezeichnung     VARCHAR(255),
  PRIMARY KEY (HerstellerNr, ZusatzmatNr, Sprache)
);

CREATE TABLE ZusatzmaterialgruppeCon (
  HerstellerNr       INTEGER NOT NULL,
  GruppeNr           INTEGER NOT NULL,
  InternBezeichnung  VARCHAR(80),
  PRIMARY KEY (HerstellerNr, GruppeNr)
);

CREATE TABLE ZusatzmaterialgruppeDef (
  HerstellerNr  INTEGER NOT NULL,
  GruppeNr      INTEGER NOT NULL,
  ZusatzMatNr   INTEGER NOT NULL
);

CREATE TABLE Zusatzmaterialzuteilung (
  HerstellerNr        INTEGER NOT NULL,
  ProdukteGruppeNr    INTEGER NOT NULL,
  AusfModellGruppeNr  INTEGER NOT NULL,
  ZusatzMatGruppeNr   INTEGER NOT NULL
);

-- ---- pictures ---------------------------------------------------------------------------------
-- Dateiname is relative to the picture folder. BildTyp 101 main picture, 113 mounting picture,
-- 121/122 dimension sketches, 125 connection code; BildFormat 1 WMF, 2 BMP, 3 JPEG, 4 EMF.

CREATE TABLE ProduktegruppeBild (
  HerstellerNr      INTEGER NOT NULL,
  ProdukteGruppeNr  INTEGER NOT NULL,
  Sprache           INTEGER NOT NULL,
  BildTyp           INTEGER NOT NULL,
  BildFormat        INTEGER NOT NULL,
  Dateiname         VARCHAR(255),
  KurzTextID        INTEGER  -- bildlink ID of the caption, 0 none
);

CREATE TABLE ModellBild (
  HerstellerNr      INTEGER NOT NULL,
  ProdukteGruppeNr  INTEGER NOT NULL,
  ModellNr          INTEGER NOT NULL,
  Sprache           INTEGER NOT NULL,
  BildTyp           INTEGER NOT NULL,
  BildFormat        INTEGER NOT NULL,
  Dateiname         VARCHAR(255),
  KurzTextID        INTEGER,
  Filter            INTEGER   -- FilterID of the condition the picture needs, 0 none
);

CREATE TABLE BefestigungsmaterialBild (
  HerstellerNr   INTEGER NOT NULL,
  BefestigungNr  INTEGER NOT NULL,
  Sprache        INTEGER NOT NULL,
  BildTyp        INTEGER NOT NULL,
  BildFormat     INTEGER NOT NULL,
  Dateiname      VARCHAR(255),
  KurzTextID     INTEGER
);

CREATE TABLE AnschlusspositionscodeBild (
  HerstellerNr  INTEGER NOT NULL,
  Position      INTEGER NOT NULL,
  Positionsart  INTEGER NOT NULL,
  Sprache       INTEGER NOT NULL,
  BildTyp       INTEGER NOT NULL,
  BildFormat    INTEGER NOT NULL,
  Dateiname     VARCHAR(255)
);

CREATE TABLE bildlink (
  ID       INTEGER NOT NULL,
  Sprache  INTEGER NOT NULL,
  TextID   INTEGER NOT NULL,
  PRIMARY KEY (ID, Sprache)
);

CREATE TABLE bildtext (
  ID    INTEGER NOT NULL PRIMARY KEY,
  Text  VARCHAR(255)
);

-- ---- connections ------------------------------------------------------------------------------
-- Positions 1 to 22 run anticlockwise around the radiator's front outline from the left end of
-- the bottom edge; dimension codes 3/4 are 1/2", 5/6 3/4".

CREATE TABLE Anschlusspositionscode (
  HerstellerNr  INTEGER NOT NULL,
  Position      INTEGER NOT NULL,
  Positionsart  INTEGER NOT NULL,
  VLPosition    INTEGER,
  RLPosition    INTEGER,
  PosCombiCode  INTEGER,
  PRIMARY KEY (HerstellerNr, Position, Positionsart)
);

CREATE TABLE AnschlusspositionscodeText (
  HerstellerNr           INTEGER NOT NULL,
  Position               INTEGER NOT NULL,
  Positionsart           INTEGER NOT NULL,
  Sprache                INTEGER NOT NULL,
  HerstellerCode         VARCHAR(40),
  HerstellerBezeichnung  VARCHAR(255),
  PRIMARY KEY (HerstellerNr, Position, Positionsart, Sprache)
);

-- One row per connection layout; rows with equal maker, product group and AnschlussGruppeNr
-- form a connection group.
CREATE TABLE Anschlussgruppe (
  ID                       INTEGER NOT NULL PRIMARY KEY,
  HerstellerNr             INTEGER NOT NULL,
  ProdukteGruppeNr         INTEGER NOT NULL,
  AnschlussGruppeNr        INTEGER NOT NULL,
  AnschlussgruppenCode     VARCHAR(40),
  Kupplungsgruppe          INTEGER,
  KupplungsPosNr           INTEGER,
  PrioritaetArt            INTEGER,
  AnschlussTechnikNr       INTEGER,  -- 1 valve technique
  PositionVL               INTEGER,  -- Anschlusspositionscode.Position
  PositionsartVL           INTEGER,
  PositionRL               INTEGER,
  PositionsartRL           INTEGER,
  DimensionGruppeNrVL      INTEGER,
  DimensionGruppeNrRL      INTEGER,
  AchsenDistanzArt         INTEGER,
  AchsenDistanzAbw         INTEGER,
  MinSonderachsAbstand     INTEGER,
  AbstufungSonderachsAbst  INTEGER,
  EntlueftungPosGruppeNr   INTEGER,
  EntleerungPosGruppeNr    INTEGER,
  SonderachsDistanzOk      BOOLEAN,
  EntlueftungObligatorisch BOOLEAN,
  EntleerungObligatorisch  BOOLEAN,
  VLVentilObligatorisch    BOOLEAN,
  RLVentilObligatorisch    BOOLEAN,
  MPAnschlussAnordnung     REAL,
  MPMAnschlussAnordnung    INTEGER,
  MPAnschlusstechnik       REAL,
  MPMAnschlusstechnik      INTEGER
);

CREATE TABLE AnschlussgruppeText (
  ID              INTEGER NOT NULL,
  Sprache         INTEGER NOT NULL,
  HerstellerCode  VARCHAR(40),
  PRIMARY KEY (ID, Sprache)
);

CREATE TABLE anschlussdimensionsgruppedef (
  HerstellerNr       INTEGER NOT NULL,
  ProdukteGruppeNr   INTEGER NOT NULL,
  DimensionGruppeNr  INTEGER NOT NULL,
  DimensionNr        INTEGER NOT NULL,
  Standarddimension  BOOLEAN,
  MPArtDimension     INTEGER,
  MPDimension        REAL
);

CREATE TABLE entlueftungspositionsgruppe (
  HerstellerNr        INTEGER NOT NULL,
  ProdGruppeNr        INTEGER NOT NULL,
  PosGruppeNr         INTEGER NOT NULL,
  Typ                 INTEGER,
  Position            INTEGER,
  Positionsart        INTEGER,
  DimensionsGruppeNr  INTEGER,
  PosCombiCode        INTEGER,
  Mehrpreis           REAL,
  MehrpreisMode       INTEGER
);

CREATE TABLE entleerungspositionsgruppe (
  HerstellerNr        INTEGER NOT NULL,
  ProdGruppeNr        INTEGER NOT NULL,
  PosGruppeNr         INTEGER NOT NULL,
  Typ                 INTEGER,
  Position            INTEGER,
  Positionsart        INTEGER,
  DimensionsGruppeNr  INTEGER,
  PosCombiCode        INTEGER,
  Mehrpreis           REAL,
  MehrpreisMode       INTEGER
);

-- Coupling positions of a layout: KupplungsPos holds the two ends as end1 * 256 + end2.
CREATE TABLE AnschlussgruppeKupplung (
  ID              INTEGER NOT NULL,  -- Anschlussgruppe.ID
  KupplungsPos    INTEGER NOT NULL,
  Positionsart    INTEGER NOT NULL,
  KupplungsDefNr  INTEGER NOT NULL
);
