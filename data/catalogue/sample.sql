-- Sample catalogue of the maker Morvell: enough of every table for every feature of the program
-- to be reachable. Outputs follow EN 442 (Qn at 75/65/20 °C, exponent n); prices in CHF.
-- Add rows here; data/catalogue/schema.sql holds the tables.

BEGIN;

-- ---- manufacturer ---------------------------------------------------------------------------

INSERT INTO HERSTELLER (Nr, GueltigAb, Zustand, RundenAuf) VALUES
  (1, '2025-04-01', 0, 2);

-- ---- product groups -------------------------------------------------------------------------
-- 100/105 panel radiators, 120 ceiling panels (Heizkoerpertyp 7), 175 the air console, 210 a
-- sections radiator, 300/310 bathroom radiators (310 electric only).

INSERT INTO Produktegruppe (HerstellerNr, ProdukteGruppeNr, Krit1, Krit2, Krit3, KritLamellen, KritDoppeltePlatten, InVorbereitung, Heizkoerpertyp, Aufbaukennzahl, MinElementzahl, MaxElementzahl, Elementabstufung, GewichtsGrenze, GewichtsMehrpreis, MehrpreisMode) VALUES
  (1, 100, 1, 0, 0, 1, 1, 0, 1, 2, 0, 0, 0, 0, 0.0, 0),
  (1, 105, 0, 0, 0, 1, 1, 0, 1, 2, 0, 0, 0, 0, 0.0, 0),
  (1, 120, 0, 0, 0, 0, 0, 0, 7, 2, 0, 0, 0, 0, 0.0, 0),
  (1, 175, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0.0, 0),
  (1, 210, 0, 0, 0, 0, 0, 0, 1, 1, 4, 40, 1, 80, 45.0, 1),
  (1, 300, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0.0, 0),
  (1, 310, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0.0, 0);

INSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName, Kurztext, Langtext, Dialogtext, TabFabrikat, TabTyp, TabLackierung, TabPruefdruck, Entscheidung1Krit, Entscheidung2Krit, Entscheidung3Krit) VALUES
  (1, 100, 1, 'Planora Flachheizkörper', 'Flachheizkörper mit Profilfront', 'Planora Flachheizkörper aus Stahl, Typen 11 bis 33, pulverbeschichtet.', 'Flachheizkörper Planora', 'Morvell Planora', 'Flachheizkörper', '9016', 'Prüfdruck 13 bar', 'mit Abdeckung', '', ''),
  (1, 100, 2, 'Planora radiateur plat', 'Radiateur plat à façade profilée', 'Radiateur plat Planora en acier, types 11 à 33, thermolaqué.', 'Radiateur plat Planora', 'Morvell Planora', 'Radiateur plat', '9016', 'Pression d''essai 13 bar', 'avec grille', '', ''),
  (1, 100, 3, 'Planora radiatore piatto', 'Radiatore piatto con frontale profilato', 'Radiatore piatto Planora in acciaio, tipi da 11 a 33, verniciato a polvere.', 'Radiatore piatto Planora', 'Morvell Planora', 'Radiatore piatto', '9016', 'Pressione di prova 13 bar', 'con copertura', '', ''),
  (1, 105, 1, 'Planora Hygiene', 'Hygieneheizkörper ohne Konvektionsbleche', 'Planora Hygiene für Spitäler und Praxen, leicht zu reinigen.', 'Hygieneheizkörper', 'Morvell Planora', 'Hygieneheizkörper', '9016', 'Prüfdruck 13 bar', '', '', ''),
  (1, 105, 2, 'Planora Hygiène', 'Radiateur hygiénique sans ailettes', 'Planora Hygiène pour hôpitaux et cabinets, facile à nettoyer.', 'Radiateur hygiénique', 'Morvell Planora', 'Radiateur hygiénique', '9016', 'Pression d''essai 13 bar', '', '', ''),
  (1, 105, 3, 'Planora Igiene', 'Radiatore igienico senza lamelle', 'Planora Igiene per ospedali e studi, facile da pulire.', 'Radiatore igienico', 'Morvell Planora', 'Radiatore igienico', '9016', 'Pressione di prova 13 bar', '', '', ''),
  (1, 120, 1, 'Caelo Deckenstrahlplatte', 'Deckenstrahlplatte zum Heizen und Kühlen', 'Caelo Deckenstrahlplatte, Breiten 300 bis 900 mm, Heizen und Kühlen.', 'Deckenstrahlplatte Caelo', 'Morvell Caelo', 'Deckenstrahlplatte', '9016', 'Prüfdruck 10 bar', '', '', ''),
  (1, 120, 2, 'Caelo panneau rayonnant', 'Panneau rayonnant pour chauffer et rafraîchir', 'Panneau rayonnant Caelo, largeurs 300 à 900 mm, chauffage et rafraîchissement.', 'Panneau rayonnant Caelo', 'Morvell Caelo', 'Panneau rayonnant', '9016', 'Pression d''essai 10 bar', '', '', ''),
  (1, 120, 3, 'Caelo pannello radiante', 'Pannello radiante per riscaldare e raffrescare', 'Pannello radiante Caelo, larghezze da 300 a 900 mm, riscaldamento e raffrescamento.', 'Pannello radiante Caelo', 'Morvell Caelo', 'Pannello radiante', '9016', 'Pressione di prova 10 bar', '', '', ''),
  (1, 175, 1, 'Aerolo Luftkonsole', 'Gebläsekonvektor zum Heizen und Kühlen', 'Aerolo Luftkonsole mit drei Lüfterstufen, Heizen und Kühlen.', 'Luftkonsole Aerolo', 'Morvell Aerolo', 'Luftkonsole', '9016', 'Prüfdruck 10 bar', '', '', ''),
  (1, 175, 2, 'Aerolo console à air', 'Ventilo-convecteur pour chauffer et rafraîchir', 'Console à air Aerolo à trois vitesses, chauffage et rafraîchissement.', 'Console à air Aerolo', 'Morvell Aerolo', 'Console à air', '9016', 'Pression d''essai 10 bar', '', '', ''),
  (1, 175, 3, 'Aerolo console ad aria', 'Ventilconvettore per riscaldare e raffrescare', 'Console ad aria Aerolo a tre velocità, riscaldamento e raffrescamento.', 'Console ad aria Aerolo', 'Morvell Aerolo', 'Console ad aria', '9016', 'Pressione di prova 10 bar', '', '', ''),
  (1, 210, 1, 'Tubea Röhrenradiator', 'Röhrenradiator aus Stahl, 2 bis 6 Säulen', 'Tubea Röhrenradiator, Gliederzahl 4 bis 40, Bauhöhen 300 bis 1800 mm.', 'Röhrenradiator Tubea', 'Morvell Tubea', 'Röhrenradiator', '9016', 'Prüfdruck 13 bar', '', '', ''),
  (1, 210, 2, 'Tubea radiateur tubulaire', 'Radiateur tubulaire en acier, 2 à 6 colonnes', 'Radiateur tubulaire Tubea, 4 à 40 éléments, hauteurs 300 à 1800 mm.', 'Radiateur tubulaire Tubea', 'Morvell Tubea', 'Radiateur tubulaire', '9016', 'Pression d''essai 13 bar', '', '', ''),
  (1, 210, 3, 'Tubea radiatore tubolare', 'Radiatore tubolare in acciaio, da 2 a 6 colonne', 'Radiatore tubolare Tubea, da 4 a 40 elementi, altezze da 300 a 1800 mm.', 'Radiatore tubolare Tubea', 'Morvell Tubea', 'Radiatore tubolare', '9016', 'Pressione di prova 13 bar', '', '', ''),
  (1, 300, 1, 'Balneo Badheizkörper', 'Badheizkörper für Warmwasser oder Mischbetrieb', 'Balneo Badheizkörper, Warmwasser oder Mischbetrieb mit Heizpatrone.', 'Badheizkörper Balneo', 'Morvell Balneo', 'Badheizkörper', '9016', 'Prüfdruck 10 bar', '', '', ''),
  (1, 300, 2, 'Balneo radiateur de salle de bains', 'Radiateur sèche-serviettes eau chaude ou mixte', 'Radiateur Balneo, eau chaude ou fonctionnement mixte avec cartouche chauffante.', 'Radiateur Balneo', 'Morvell Balneo', 'Sèche-serviettes', '9016', 'Pression d''essai 10 bar', '', '', ''),
  (1, 300, 3, 'Balneo radiatore da bagno', 'Scaldasalviette ad acqua calda o misto', 'Radiatore Balneo, acqua calda o funzionamento misto con resistenza.', 'Radiatore Balneo', 'Morvell Balneo', 'Scaldasalviette', '9016', 'Pressione di prova 10 bar', '', '', ''),
  (1, 310, 1, 'Balneo Elektro', 'Elektrischer Badheizkörper', 'Balneo Elektro, rein elektrischer Badheizkörper mit Regler.', 'Elektro-Badheizkörper Balneo', 'Morvell Balneo', 'Elektro-Badheizkörper', '9016', '', '', '', ''),
  (1, 310, 2, 'Balneo électrique', 'Sèche-serviettes électrique', 'Balneo électrique, sèche-serviettes purement électrique avec régulateur.', 'Sèche-serviettes électrique Balneo', 'Morvell Balneo', 'Sèche-serviettes électrique', '9016', '', '', '', ''),
  (1, 310, 3, 'Balneo elettrico', 'Scaldasalviette elettrico', 'Balneo elettrico, scaldasalviette puramente elettrico con regolatore.', 'Scaldasalviette elettrico Balneo', 'Morvell Balneo', 'Scaldasalviette elettrico', '9016', '', '', '', '');

-- The two bathroom groups under one caption; 900 stands for both in purchase conditions.
INSERT INTO ProduktegruppeStrukturDef (ID, HerstellerCode) VALUES
  (900, 'Balneo');

INSERT INTO ProduktegruppeStrukturCon (ID, HerstellerNr, ProdukteGruppeNr) VALUES
  (900, 1, 300),
  (900, 1, 310);

-- ---- models ---------------------------------------------------------------------------------
-- NormleistungEN per metre (100, 105, 120, 175), per section (210) or per 100 mm of width (300).
-- Ceiling panel 120/5 heats only (no cooling values); air console 175/3 has no fan steps of its
-- own and takes the product group's.
-- Planora Hygiene 105/1 to 105/3 cool as well (NormleistungCool 10 K below the room, exponent 1).

INSERT INTO Modell (HerstellerNr, ProdukteGruppeNr, ModellNr, Sondermodell, EntschKriterium1, EntschKriterium2, EntschKriterium3, Lamellen, DoppeltePlatten, DruckverlustVonMassenstr, MixedHK, OnlyElektro, NotOnlyWaterHK, MinAbschnitt, MaxAbschnitt, LaengengruppeNr, Max1RohrStufen, Zeta, Bautiefe, Strahlung, MaxUnterschMS, ModellGruppeNr, HerstellerGruppeNr, VerkaufsGruppeNr, AchsenBefestigungen, AchsenGrundanzahl, BefMatGruppeNr, MaxLaengeGrundanzAchsen, AchsenPlusProAbschnitt, Laenge1Achse, AnzahlLen1, Laenge2Achse, AnzahlLen2, Betriebsdruck, AnschlGrNrNormal, AnschlGrNrKupplung, NPKKapitel, NPKTarif, Steuerart, HoeheEPatrone, NPKNr1, HKKleinereHoehe, HKGroessereHoehe, HKKleinereTiefe, HKGroessereTiefe, ElementAbstand, Laengenabweichung, NormleistungSIA, NormleistungCool, NormleistungCoolS, NormleistungEN, Hoehe, ElementFlaeche, ElementLeergewicht, ElementVolumen, Grundpreis, ElementPreis, QElektro, Exponent, ExponentC, CodeOnlyElektro, CodeMixedHK, MPSonderlaenge, MPMSonderlaenge, MPZwischenbauHoehe, MPMZwischenbauHoehe, MPZwischenbaulaenge, MPMZwischenbaulaenge, MPSteuerart, MPMSteuerart, MPMixed, MPMMixed, MPNurElektro, MPMNurElektro) VALUES
  (1, 100, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 14, 0, 0, 0, 61, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 101, 0, 2, 0, 5, 0.0, 0.0, 0.0, 0.0, 0.0, 504.0, 300.0, 0.67, 7.1, 1.6, 38.0, 82.2, 0.0, 130, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 14, 0, 0, 0, 61, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 102, 1, 3, 0, 6, 0.0, 0.0, 0.0, 0.0, 0.0, 774.0, 500.0, 1.03, 11.4, 2.5, 38.0, 91.4, 0.0, 130, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 14, 0, 0, 0, 61, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 103, 2, 4, 0, 7, 0.0, 0.0, 0.0, 0.0, 0.0, 900.0, 600.0, 1.2, 13.6, 3.0, 38.0, 96.0, 0.0, 130, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 14, 0, 0, 0, 61, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 104, 3, 0, 0, 8, 0.0, 0.0, 0.0, 0.0, 0.0, 1260.0, 900.0, 1.68, 19.9, 4.4, 38.0, 109.2, 0.0, 130, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 5, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 66, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 105, 0, 6, 1, 9, 0.0, 0.0, 0.0, 0.0, 0.0, 728.0, 300.0, 1.01, 10.2, 2.3, 38.0, 109.6, 0.0, 132, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 6, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 66, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 106, 5, 7, 2, 10, 0.0, 0.0, 0.0, 0.0, 0.0, 1118.0, 500.0, 1.55, 16.5, 3.7, 38.0, 121.9, 0.0, 132, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 7, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 66, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 107, 6, 8, 3, 11, 0.0, 0.0, 0.0, 0.0, 0.0, 1300.0, 600.0, 1.8, 19.6, 4.4, 38.0, 128.0, 0.0, 132, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 8, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 66, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 108, 7, 0, 4, 12, 0.0, 0.0, 0.0, 0.0, 0.0, 1820.0, 900.0, 2.52, 28.6, 6.4, 38.0, 145.7, 0.0, 132, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 9, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 100, 0, 0, 2, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 109, 0, 10, 5, 13, 0.0, 0.0, 0.0, 0.0, 0.0, 918.0, 300.0, 1.01, 15.0, 3.0, 38.0, 130.1, 0.0, 133, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 10, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 100, 0, 0, 2, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 110, 9, 11, 6, 14, 0.0, 0.0, 0.0, 0.0, 0.0, 1410.0, 500.0, 1.55, 24.2, 4.9, 38.0, 144.7, 0.0, 133, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 11, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 100, 0, 0, 2, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 111, 10, 12, 7, 15, 0.0, 0.0, 0.0, 0.0, 0.0, 1640.0, 600.0, 1.8, 28.8, 5.8, 38.0, 152.0, 0.0, 133, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 12, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 100, 0, 0, 2, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 112, 11, 0, 8, 16, 0.0, 0.0, 0.0, 0.0, 0.0, 2296.0, 900.0, 2.52, 42.0, 8.5, 38.0, 173.0, 0.0, 133, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 13, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 155, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 113, 0, 14, 9, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 1310.0, 300.0, 1.34, 21.3, 4.5, 38.0, 183.2, 0.0, 134, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 14, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 155, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 114, 13, 15, 10, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 2012.0, 500.0, 2.06, 34.4, 7.3, 38.0, 203.7, 0.0, 134, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 15, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 14, 0, 0, 0, 155, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 115, 14, 16, 11, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 2340.0, 600.0, 2.4, 41.0, 8.7, 38.0, 214.0, 0.0, 134, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 100, 16, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 9, 0, 0, 0, 155, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 116, 15, 0, 12, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 3276.0, 900.0, 3.36, 59.9, 12.7, 38.0, 243.5, 0.0, 134, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 105, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 47, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 201, 0, 2, 0, 4, 0.0, 0.0, 0.0, 120.0, 120.0, 482.0, 500.0, 0.47, 9.2, 2.4, 42.0, 99.0, 0.0, 126, 100, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 105, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 47, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 202, 1, 3, 0, 5, 0.0, 0.0, 0.0, 140.0, 140.0, 560.0, 600.0, 0.55, 11.0, 2.8, 42.0, 104.0, 0.0, 126, 100, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 105, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 47, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 203, 2, 0, 0, 6, 0.0, 0.0, 0.0, 196.0, 196.0, 784.0, 900.0, 0.77, 16.1, 4.1, 42.0, 118.4, 0.0, 126, 100, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 105, 4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 9, 0, 0, 0, 66, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 204, 0, 5, 1, 7, 0.0, 0.0, 0.0, 0.0, 0.0, 843.0, 500.0, 0.95, 18.5, 4.7, 42.0, 139.0, 0.0, 127, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 105, 5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 9, 0, 0, 0, 66, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 205, 4, 6, 2, 8, 0.0, 0.0, 0.0, 0.0, 0.0, 980.0, 600.0, 1.1, 22.0, 5.6, 42.0, 146.0, 0.0, 127, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 105, 6, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 9, 0, 0, 0, 66, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 206, 5, 0, 3, 9, 0.0, 0.0, 0.0, 0.0, 0.0, 1372.0, 900.0, 1.54, 32.1, 8.2, 42.0, 166.1, 0.0, 127, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 105, 7, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 9, 0, 0, 0, 102, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 207, 0, 8, 4, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 1221.0, 500.0, 1.42, 27.7, 7.1, 42.0, 195.2, 0.0, 128, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 105, 8, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 9, 0, 0, 0, 102, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 208, 7, 9, 5, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 1420.0, 600.0, 1.65, 33.0, 8.4, 42.0, 205.0, 0.0, 128, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 105, 9, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 9, 0, 0, 0, 102, 0, 0, 1, 1, 1, 2, 2, 1, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 209, 8, 0, 6, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 1988.0, 900.0, 2.31, 48.2, 12.3, 42.0, 233.3, 0.0, 128, 0, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 120, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 11, 0, 0, 0, 300, 0, 0, 1, 1, 1, 2, 2, 3, 2000, 1, 1000, 4, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 301, 0, 0, 0, 2, 0.0, 0.0, 0.0, 48.0, 48.0, 230.0, 45.0, 0.3, 4.8, 0.75, 60.0, 78.0, 0.0, 115, 105, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 120, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 11, 0, 0, 0, 450, 0, 0, 1, 1, 1, 2, 2, 3, 2000, 1, 1000, 4, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 302, 0, 0, 1, 3, 0.0, 0.0, 0.0, 70.0, 70.0, 330.0, 45.0, 0.45, 7.2, 1.12, 60.0, 117.0, 0.0, 115, 105, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 120, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 11, 0, 0, 0, 600, 0, 0, 1, 1, 1, 2, 2, 3, 2000, 1, 1000, 4, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 303, 0, 0, 2, 4, 0.0, 0.0, 0.0, 92.0, 92.0, 430.0, 45.0, 0.6, 9.6, 1.5, 60.0, 156.0, 0.0, 115, 105, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 120, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 11, 0, 0, 0, 900, 0, 0, 1, 1, 1, 2, 2, 3, 2000, 1, 1000, 4, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 304, 0, 0, 3, 0, 0.0, 0.0, 0.0, 134.0, 134.0, 620.0, 45.0, 0.9, 14.4, 2.25, 60.0, 234.0, 0.0, 115, 105, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 175, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 120, 0, 0, 1, 1, 1, 2, 2, 2, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 401, 0, 2, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 540.0, 200.0, 0.8, 14.0, 1.2, 420.0, 380.0, 0.0, 128, 100, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 175, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 120, 0, 0, 1, 1, 1, 2, 2, 2, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 402, 1, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 820.0, 400.0, 0.8, 14.0, 1.2, 420.0, 380.0, 0.0, 128, 100, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 65, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 501, 0, 2, 0, 5, 46.0, 0.0, 0.0, 0.0, 0.0, 24.6, 300.0, 0.06, 0.44, 0.18, 35.0, 10.63, 0.0, 127, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 65, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 502, 1, 3, 0, 6, 46.0, 0.0, 0.0, 0.0, 0.0, 44.6, 600.0, 0.12, 0.79, 0.32, 35.0, 12.96, 0.0, 127, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 65, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 503, 2, 4, 0, 7, 46.0, 0.0, 0.0, 0.0, 0.0, 63.4, 900.0, 0.16, 1.12, 0.46, 35.0, 15.14, 0.0, 127, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 30, 0, 0, 0, 65, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 504, 3, 0, 0, 8, 46.0, 0.0, 0.0, 0.0, 0.0, 116.1, 1800.0, 0.3, 2.06, 0.84, 35.0, 21.25, 0.0, 127, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 101, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 505, 0, 6, 1, 9, 46.0, 0.0, 0.0, 0.0, 0.0, 34.1, 300.0, 0.09, 0.61, 0.25, 35.0, 14.76, 0.0, 128, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 101, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 506, 5, 7, 2, 10, 46.0, 0.0, 0.0, 0.0, 0.0, 62.0, 600.0, 0.16, 1.1, 0.45, 35.0, 18.0, 0.0, 128, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 101, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 507, 6, 8, 3, 11, 46.0, 0.0, 0.0, 0.0, 0.0, 88.0, 900.0, 0.23, 1.56, 0.64, 35.0, 21.02, 0.0, 128, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 30, 0, 0, 0, 101, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 508, 7, 0, 4, 12, 46.0, 0.0, 0.0, 0.0, 0.0, 161.2, 1800.0, 0.42, 2.86, 1.17, 35.0, 29.52, 0.0, 128, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 136, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 509, 0, 10, 5, 13, 46.0, 0.0, 0.0, 0.0, 0.0, 43.6, 300.0, 0.11, 0.77, 0.32, 35.0, 18.89, 0.0, 129, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 136, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 510, 9, 11, 6, 14, 46.0, 0.0, 0.0, 0.0, 0.0, 79.4, 600.0, 0.2, 1.41, 0.58, 35.0, 23.04, 0.0, 129, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 136, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 511, 10, 12, 7, 15, 46.0, 0.0, 0.0, 0.0, 0.0, 112.7, 900.0, 0.29, 2.0, 0.82, 35.0, 26.91, 0.0, 129, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 30, 0, 0, 0, 136, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 512, 11, 0, 8, 16, 46.0, 0.0, 0.0, 0.0, 0.0, 206.3, 1800.0, 0.53, 3.66, 1.5, 35.0, 37.79, 0.0, 129, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 205, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 513, 0, 14, 9, 0, 46.0, 0.0, 0.0, 0.0, 0.0, 63.1, 300.0, 0.16, 1.12, 0.46, 35.0, 27.31, 0.0, 130, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 205, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 514, 13, 15, 10, 0, 46.0, 0.0, 0.0, 0.0, 0.0, 114.7, 600.0, 0.3, 2.04, 0.83, 35.0, 33.3, 0.0, 130, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, 205, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 515, 14, 16, 11, 0, 46.0, 0.0, 0.0, 0.0, 0.0, 162.9, 900.0, 0.42, 2.89, 1.18, 35.0, 38.89, 0.0, 130, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 210, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 30, 0, 0, 0, 205, 0, 0, 1, 1, 1, 2, 2, 1, 1200, 1, 600, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 516, 15, 0, 12, 0, 46.0, 0.0, 0.0, 0.0, 0.0, 298.2, 1800.0, 0.77, 5.29, 2.16, 35.0, 54.61, 0.0, 130, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 300, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 30, 0, 0, 1, 1, 1, 4, 1, 4, 800, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 601, 0, 2, 0, 0, 100.0, 0.0, 0.0, 0.0, 0.0, 52.0, 800.0, 0.04, 1.12, 0.4, 120.0, 25.6, 0.0, 125, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 300, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 30, 0, 0, 1, 1, 1, 4, 1, 4, 800, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 602, 1, 3, 0, 0, 100.0, 0.0, 0.0, 0.0, 0.0, 76.0, 1200.0, 0.06, 1.68, 0.6, 120.0, 38.4, 0.0, 125, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 300, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 30, 0, 0, 1, 1, 1, 4, 1, 4, 800, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 603, 2, 4, 0, 0, 100.0, 0.0, 0.0, 0.0, 0.0, 93.0, 1500.0, 0.07, 2.1, 0.75, 120.0, 48.0, 0.0, 125, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 300, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 30, 0, 0, 1, 1, 1, 4, 1, 4, 800, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 604, 3, 0, 0, 0, 100.0, 0.0, 0.0, 0.0, 0.0, 110.0, 1800.0, 0.09, 2.52, 0.9, 120.0, 57.6, 0.0, 125, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 300, 21, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 30, 0, 0, 1, 1, 1, 4, 1, 4, 800, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 60, 621, 0, 0, 0, 0, 100.0, 0.0, 0.0, 0.0, 0.0, 76.0, 1200.0, 0.06, 1.68, 0.6, 180.0, 38.4, 600.0, 125, 0, '', 'BA-M-1200', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 140.0, 1, 0.0, 0),
  (1, 300, 22, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 30, 0, 0, 1, 1, 1, 4, 1, 4, 800, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 60, 622, 0, 0, 0, 0, 100.0, 0.0, 0.0, 0.0, 0.0, 110.0, 1800.0, 0.09, 2.52, 0.9, 180.0, 57.6, 900.0, 125, 0, '', 'BA-M-1800', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 140.0, 1, 0.0, 0),
  (1, 310, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 30, 0, 0, 1, 1, 1, 4, 1, 4, 800, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 60, 701, 0, 0, 0, 0, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1200.0, 0.0, 0.0, 0.0, 260.0, 36.0, 600.0, 125, 0, 'BE-1200-DS', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 310, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 30, 0, 0, 1, 1, 1, 4, 1, 4, 800, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 60, 702, 0, 0, 0, 0, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1800.0, 0.0, 0.0, 0.0, 260.0, 54.0, 900.0, 125, 0, 'BE-1800-RS', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0);

INSERT INTO ModellText (HerstellerNr, ProdukteGruppeNr, ModellNr, Sprache, HerstellerCode, Bezeichnung) VALUES
  (1, 100, 1, 1, 'PL11-300', 'Planora Typ 11, Höhe 300'),
  (1, 100, 1, 2, 'PL11-300', 'Planora type 11, hauteur 300'),
  (1, 100, 1, 3, 'PL11-300', 'Planora tipo 11, altezza 300'),
  (1, 100, 2, 1, 'PL11-500', 'Planora Typ 11, Höhe 500'),
  (1, 100, 2, 2, 'PL11-500', 'Planora type 11, hauteur 500'),
  (1, 100, 2, 3, 'PL11-500', 'Planora tipo 11, altezza 500'),
  (1, 100, 3, 1, 'PL11-600', 'Planora Typ 11, Höhe 600'),
  (1, 100, 3, 2, 'PL11-600', 'Planora type 11, hauteur 600'),
  (1, 100, 3, 3, 'PL11-600', 'Planora tipo 11, altezza 600'),
  (1, 100, 4, 1, 'PL11-900', 'Planora Typ 11, Höhe 900'),
  (1, 100, 4, 2, 'PL11-900', 'Planora type 11, hauteur 900'),
  (1, 100, 4, 3, 'PL11-900', 'Planora tipo 11, altezza 900'),
  (1, 100, 5, 1, 'PL21-300', 'Planora Typ 21, Höhe 300'),
  (1, 100, 5, 2, 'PL21-300', 'Planora type 21, hauteur 300'),
  (1, 100, 5, 3, 'PL21-300', 'Planora tipo 21, altezza 300'),
  (1, 100, 6, 1, 'PL21-500', 'Planora Typ 21, Höhe 500'),
  (1, 100, 6, 2, 'PL21-500', 'Planora type 21, hauteur 500'),
  (1, 100, 6, 3, 'PL21-500', 'Planora tipo 21, altezza 500'),
  (1, 100, 7, 1, 'PL21-600', 'Planora Typ 21, Höhe 600'),
  (1, 100, 7, 2, 'PL21-600', 'Planora type 21, hauteur 600'),
  (1, 100, 7, 3, 'PL21-600', 'Planora tipo 21, altezza 600'),
  (1, 100, 8, 1, 'PL21-900', 'Planora Typ 21, Höhe 900'),
  (1, 100, 8, 2, 'PL21-900', 'Planora type 21, hauteur 900'),
  (1, 100, 8, 3, 'PL21-900', 'Planora tipo 21, altezza 900'),
  (1, 100, 9, 1, 'PL22-300', 'Planora Typ 22, Höhe 300'),
  (1, 100, 9, 2, 'PL22-300', 'Planora type 22, hauteur 300'),
  (1, 100, 9, 3, 'PL22-300', 'Planora tipo 22, altezza 300'),
  (1, 100, 10, 1, 'PL22-500', 'Planora Typ 22, Höhe 500'),
  (1, 100, 10, 2, 'PL22-500', 'Planora type 22, hauteur 500'),
  (1, 100, 10, 3, 'PL22-500', 'Planora tipo 22, altezza 500'),
  (1, 100, 11, 1, 'PL22-600', 'Planora Typ 22, Höhe 600'),
  (1, 100, 11, 2, 'PL22-600', 'Planora type 22, hauteur 600'),
  (1, 100, 11, 3, 'PL22-600', 'Planora tipo 22, altezza 600'),
  (1, 100, 12, 1, 'PL22-900', 'Planora Typ 22, Höhe 900'),
  (1, 100, 12, 2, 'PL22-900', 'Planora type 22, hauteur 900'),
  (1, 100, 12, 3, 'PL22-900', 'Planora tipo 22, altezza 900'),
  (1, 100, 13, 1, 'PL33-300', 'Planora Typ 33, Höhe 300'),
  (1, 100, 13, 2, 'PL33-300', 'Planora type 33, hauteur 300'),
  (1, 100, 13, 3, 'PL33-300', 'Planora tipo 33, altezza 300'),
  (1, 100, 14, 1, 'PL33-500', 'Planora Typ 33, Höhe 500'),
  (1, 100, 14, 2, 'PL33-500', 'Planora type 33, hauteur 500'),
  (1, 100, 14, 3, 'PL33-500', 'Planora tipo 33, altezza 500'),
  (1, 100, 15, 1, 'PL33-600', 'Planora Typ 33, Höhe 600'),
  (1, 100, 15, 2, 'PL33-600', 'Planora type 33, hauteur 600'),
  (1, 100, 15, 3, 'PL33-600', 'Planora tipo 33, altezza 600'),
  (1, 100, 16, 1, 'PL33-900', 'Planora Typ 33, Höhe 900'),
  (1, 100, 16, 2, 'PL33-900', 'Planora type 33, hauteur 900'),
  (1, 100, 16, 3, 'PL33-900', 'Planora tipo 33, altezza 900'),
  (1, 105, 1, 1, 'PH10-500', 'Planora Hygiene Typ 10, Höhe 500'),
  (1, 105, 1, 2, 'PH10-500', 'Planora Hygiène type 10, hauteur 500'),
  (1, 105, 1, 3, 'PH10-500', 'Planora Igiene tipo 10, altezza 500'),
  (1, 105, 2, 1, 'PH10-600', 'Planora Hygiene Typ 10, Höhe 600'),
  (1, 105, 2, 2, 'PH10-600', 'Planora Hygiène type 10, hauteur 600'),
  (1, 105, 2, 3, 'PH10-600', 'Planora Igiene tipo 10, altezza 600'),
  (1, 105, 3, 1, 'PH10-900', 'Planora Hygiene Typ 10, Höhe 900'),
  (1, 105, 3, 2, 'PH10-900', 'Planora Hygiène type 10, hauteur 900'),
  (1, 105, 3, 3, 'PH10-900', 'Planora Igiene tipo 10, altezza 900'),
  (1, 105, 4, 1, 'PH20-500', 'Planora Hygiene Typ 20, Höhe 500'),
  (1, 105, 4, 2, 'PH20-500', 'Planora Hygiène type 20, hauteur 500'),
  (1, 105, 4, 3, 'PH20-500', 'Planora Igiene tipo 20, altezza 500'),
  (1, 105, 5, 1, 'PH20-600', 'Planora Hygiene Typ 20, Höhe 600'),
  (1, 105, 5, 2, 'PH20-600', 'Planora Hygiène type 20, hauteur 600'),
  (1, 105, 5, 3, 'PH20-600', 'Planora Igiene tipo 20, altezza 600'),
  (1, 105, 6, 1, 'PH20-900', 'Planora Hygiene Typ 20, Höhe 900'),
  (1, 105, 6, 2, 'PH20-900', 'Planora Hygiène type 20, hauteur 900'),
  (1, 105, 6, 3, 'PH20-900', 'Planora Igiene tipo 20, altezza 900'),
  (1, 105, 7, 1, 'PH30-500', 'Planora Hygiene Typ 30, Höhe 500'),
  (1, 105, 7, 2, 'PH30-500', 'Planora Hygiène type 30, hauteur 500'),
  (1, 105, 7, 3, 'PH30-500', 'Planora Igiene tipo 30, altezza 500'),
  (1, 105, 8, 1, 'PH30-600', 'Planora Hygiene Typ 30, Höhe 600'),
  (1, 105, 8, 2, 'PH30-600', 'Planora Hygiène type 30, hauteur 600'),
  (1, 105, 8, 3, 'PH30-600', 'Planora Igiene tipo 30, altezza 600'),
  (1, 105, 9, 1, 'PH30-900', 'Planora Hygiene Typ 30, Höhe 900'),
  (1, 105, 9, 2, 'PH30-900', 'Planora Hygiène type 30, hauteur 900'),
  (1, 105, 9, 3, 'PH30-900', 'Planora Igiene tipo 30, altezza 900'),
  (1, 120, 1, 1, 'CA-300', 'Caelo Deckenstrahlplatte, Breite 300'),
  (1, 120, 1, 2, 'CA-300', 'Caelo panneau rayonnant, largeur 300'),
  (1, 120, 1, 3, 'CA-300', 'Caelo pannello radiante, larghezza 300'),
  (1, 120, 2, 1, 'CA-450', 'Caelo Deckenstrahlplatte, Breite 450'),
  (1, 120, 2, 2, 'CA-450', 'Caelo panneau rayonnant, largeur 450'),
  (1, 120, 2, 3, 'CA-450', 'Caelo pannello radiante, larghezza 450'),
  (1, 120, 3, 1, 'CA-600', 'Caelo Deckenstrahlplatte, Breite 600'),
  (1, 120, 3, 2, 'CA-600', 'Caelo panneau rayonnant, largeur 600'),
  (1, 120, 3, 3, 'CA-600', 'Caelo pannello radiante, larghezza 600'),
  (1, 120, 4, 1, 'CA-900', 'Caelo Deckenstrahlplatte, Breite 900'),
  (1, 120, 4, 2, 'CA-900', 'Caelo panneau rayonnant, largeur 900'),
  (1, 120, 4, 3, 'CA-900', 'Caelo pannello radiante, larghezza 900'),
  (1, 175, 1, 1, 'AE-200', 'Aerolo Luftkonsole, Höhe 200'),
  (1, 175, 1, 2, 'AE-200', 'Aerolo console à air, hauteur 200'),
  (1, 175, 1, 3, 'AE-200', 'Aerolo console ad aria, altezza 200'),
  (1, 175, 2, 1, 'AE-400', 'Aerolo Luftkonsole, Höhe 400'),
  (1, 175, 2, 2, 'AE-400', 'Aerolo console à air, hauteur 400'),
  (1, 175, 2, 3, 'AE-400', 'Aerolo console ad aria, altezza 400'),
  (1, 210, 1, 1, 'TU2-300', 'Tubea 2-Säuler, Höhe 300'),
  (1, 210, 1, 2, 'TU2-300', 'Tubea 2 colonnes, hauteur 300'),
  (1, 210, 1, 3, 'TU2-300', 'Tubea 2 colonne, altezza 300'),
  (1, 210, 2, 1, 'TU2-600', 'Tubea 2-Säuler, Höhe 600'),
  (1, 210, 2, 2, 'TU2-600', 'Tubea 2 colonnes, hauteur 600'),
  (1, 210, 2, 3, 'TU2-600', 'Tubea 2 colonne, altezza 600'),
  (1, 210, 3, 1, 'TU2-900', 'Tubea 2-Säuler, Höhe 900'),
  (1, 210, 3, 2, 'TU2-900', 'Tubea 2 colonnes, hauteur 900'),
  (1, 210, 3, 3, 'TU2-900', 'Tubea 2 colonne, altezza 900'),
  (1, 210, 4, 1, 'TU2-1800', 'Tubea 2-Säuler, Höhe 1800'),
  (1, 210, 4, 2, 'TU2-1800', 'Tubea 2 colonnes, hauteur 1800'),
  (1, 210, 4, 3, 'TU2-1800', 'Tubea 2 colonne, altezza 1800'),
  (1, 210, 5, 1, 'TU3-300', 'Tubea 3-Säuler, Höhe 300'),
  (1, 210, 5, 2, 'TU3-300', 'Tubea 3 colonnes, hauteur 300'),
  (1, 210, 5, 3, 'TU3-300', 'Tubea 3 colonne, altezza 300'),
  (1, 210, 6, 1, 'TU3-600', 'Tubea 3-Säuler, Höhe 600'),
  (1, 210, 6, 2, 'TU3-600', 'Tubea 3 colonnes, hauteur 600'),
  (1, 210, 6, 3, 'TU3-600', 'Tubea 3 colonne, altezza 600'),
  (1, 210, 7, 1, 'TU3-900', 'Tubea 3-Säuler, Höhe 900'),
  (1, 210, 7, 2, 'TU3-900', 'Tubea 3 colonnes, hauteur 900'),
  (1, 210, 7, 3, 'TU3-900', 'Tubea 3 colonne, altezza 900'),
  (1, 210, 8, 1, 'TU3-1800', 'Tubea 3-Säuler, Höhe 1800'),
  (1, 210, 8, 2, 'TU3-1800', 'Tubea 3 colonnes, hauteur 1800'),
  (1, 210, 8, 3, 'TU3-1800', 'Tubea 3 colonne, altezza 1800'),
  (1, 210, 9, 1, 'TU4-300', 'Tubea 4-Säuler, Höhe 300'),
  (1, 210, 9, 2, 'TU4-300', 'Tubea 4 colonnes, hauteur 300'),
  (1, 210, 9, 3, 'TU4-300', 'Tubea 4 colonne, altezza 300'),
  (1, 210, 10, 1, 'TU4-600', 'Tubea 4-Säuler, Höhe 600'),
  (1, 210, 10, 2, 'TU4-600', 'Tubea 4 colonnes, hauteur 600'),
  (1, 210, 10, 3, 'TU4-600', 'Tubea 4 colonne, altezza 600'),
  (1, 210, 11, 1, 'TU4-900', 'Tubea 4-Säuler, Höhe 900'),
  (1, 210, 11, 2, 'TU4-900', 'Tubea 4 colonnes, hauteur 900'),
  (1, 210, 11, 3, 'TU4-900', 'Tubea 4 colonne, altezza 900'),
  (1, 210, 12, 1, 'TU4-1800', 'Tubea 4-Säuler, Höhe 1800'),
  (1, 210, 12, 2, 'TU4-1800', 'Tubea 4 colonnes, hauteur 1800'),
  (1, 210, 12, 3, 'TU4-1800', 'Tubea 4 colonne, altezza 1800'),
  (1, 210, 13, 1, 'TU6-300', 'Tubea 6-Säuler, Höhe 300'),
  (1, 210, 13, 2, 'TU6-300', 'Tubea 6 colonnes, hauteur 300'),
  (1, 210, 13, 3, 'TU6-300', 'Tubea 6 colonne, altezza 300'),
  (1, 210, 14, 1, 'TU6-600', 'Tubea 6-Säuler, Höhe 600'),
  (1, 210, 14, 2, 'TU6-600', 'Tubea 6 colonnes, hauteur 600'),
  (1, 210, 14, 3, 'TU6-600', 'Tubea 6 colonne, altezza 600'),
  (1, 210, 15, 1, 'TU6-900', 'Tubea 6-Säuler, Höhe 900'),
  (1, 210, 15, 2, 'TU6-900', 'Tubea 6 colonnes, hauteur 900'),
  (1, 210, 15, 3, 'TU6-900', 'Tubea 6 colonne, altezza 900'),
  (1, 210, 16, 1, 'TU6-1800', 'Tubea 6-Säuler, Höhe 1800'),
  (1, 210, 16, 2, 'TU6-1800', 'Tubea 6 colonnes, hauteur 1800'),
  (1, 210, 16, 3, 'TU6-1800', 'Tubea 6 colonne, altezza 1800'),
  (1, 300, 1, 1, 'BA-800', 'Balneo 800'),
  (1, 300, 1, 2, 'BA-800', 'Balneo 800'),
  (1, 300, 1, 3, 'BA-800', 'Balneo 800'),
  (1, 300, 2, 1, 'BA-1200', 'Balneo 1200'),
  (1, 300, 2, 2, 'BA-1200', 'Balneo 1200'),
  (1, 300, 2, 3, 'BA-1200', 'Balneo 1200'),
  (1, 300, 3, 1, 'BA-1500', 'Balneo 1500'),
  (1, 300, 3, 2, 'BA-1500', 'Balneo 1500'),
  (1, 300, 3, 3, 'BA-1500', 'Balneo 1500'),
  (1, 300, 4, 1, 'BA-1800', 'Balneo 1800'),
  (1, 300, 4, 2, 'BA-1800', 'Balneo 1800'),
  (1, 300, 4, 3, 'BA-1800', 'Balneo 1800'),
  (1, 300, 21, 1, 'BA-M-1200', 'Balneo 1200 Mischbetrieb /RS'),
  (1, 300, 21, 2, 'BA-M-1200', 'Balneo 1200 fonctionnement mixte /RS'),
  (1, 300, 21, 3, 'BA-M-1200', 'Balneo 1200 funzionamento misto /RS'),
  (1, 300, 22, 1, 'BA-M-1800', 'Balneo 1800 Mischbetrieb /RS'),
  (1, 300, 22, 2, 'BA-M-1800', 'Balneo 1800 fonctionnement mixte /RS'),
  (1, 300, 22, 3, 'BA-M-1800', 'Balneo 1800 funzionamento misto /RS'),
  (1, 310, 1, 1, 'BE-1200', 'Balneo Elektro 1200 /DS'),
  (1, 310, 1, 2, 'BE-1200', 'Balneo électrique 1200 /DS'),
  (1, 310, 1, 3, 'BE-1200', 'Balneo elettrico 1200 /DS'),
  (1, 310, 2, 1, 'BE-1800', 'Balneo Elektro 1800 /RS'),
  (1, 310, 2, 2, 'BE-1800', 'Balneo électrique 1800 /RS'),
  (1, 310, 2, 3, 'BE-1800', 'Balneo elettrico 1800 /RS');

-- Heating-only ceiling panel and the air console without fan steps of its own.
INSERT INTO Modell (HerstellerNr, ProdukteGruppeNr, ModellNr, Sondermodell, EntschKriterium1, EntschKriterium2, EntschKriterium3, Lamellen, DoppeltePlatten, DruckverlustVonMassenstr, MixedHK, OnlyElektro, NotOnlyWaterHK, MinAbschnitt, MaxAbschnitt, LaengengruppeNr, Max1RohrStufen, Zeta, Bautiefe, Strahlung, MaxUnterschMS, ModellGruppeNr, HerstellerGruppeNr, VerkaufsGruppeNr, AchsenBefestigungen, AchsenGrundanzahl, BefMatGruppeNr, MaxLaengeGrundanzAchsen, AchsenPlusProAbschnitt, Laenge1Achse, AnzahlLen1, Laenge2Achse, AnzahlLen2, Betriebsdruck, AnschlGrNrNormal, AnschlGrNrKupplung, NPKKapitel, NPKTarif, Steuerart, HoeheEPatrone, NPKNr1, HKKleinereHoehe, HKGroessereHoehe, HKKleinereTiefe, HKGroessereTiefe, ElementAbstand, Laengenabweichung, NormleistungSIA, NormleistungCool, NormleistungCoolS, NormleistungEN, Hoehe, ElementFlaeche, ElementLeergewicht, ElementVolumen, Grundpreis, ElementPreis, QElektro, Exponent, ExponentC, CodeOnlyElektro, CodeMixedHK, MPSonderlaenge, MPMSonderlaenge, MPZwischenbauHoehe, MPMZwischenbauHoehe, MPZwischenbaulaenge, MPMZwischenbaulaenge, MPSteuerart, MPMSteuerart, MPMixed, MPMMixed, MPNurElektro, MPMNurElektro) VALUES
  (1, 120, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 11, 0, 0, 0, 300, 0, 0, 1, 1, 1, 2, 2, 3, 2000, 1, 1000, 4, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 305, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 230.0, 45.0, 0.3, 4.8, 0.0, 55.0, 72.0, 0.0, 115, 0, '', '', 0.0, 0, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0),
  (1, 175, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 120, 0, 0, 1, 1, 1, 2, 2, 2, 1600, 1, 800, 2, 0, 0, 10, 1, 2, 421, 2025, 0, 0, 403, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 1100.0, 600.0, 1.2, 21.0, 1.8, 520.0, 420.0, 0.0, 128, 100, '', '', 15.0, 2, 20.0, 2, 10.0, 2, 0.0, 0, 0.0, 0, 0.0, 0);

INSERT INTO ModellText (HerstellerNr, ProdukteGruppeNr, ModellNr, Sprache, HerstellerCode, Bezeichnung) VALUES
  (1, 120, 5, 1, 'CA-300-H', 'Caelo Heizplatte, Breite 300, ohne Kühlung'),
  (1, 120, 5, 2, 'CA-300-H', 'Caelo panneau chauffant, largeur 300, sans rafraîchissement'),
  (1, 120, 5, 3, 'CA-300-H', 'Caelo pannello riscaldante, larghezza 300, senza raffrescamento'),
  (1, 175, 3, 1, 'AE-600', 'Aerolo Luftkonsole, Höhe 600'),
  (1, 175, 3, 2, 'AE-600', 'Aerolo console à air, hauteur 600'),
  (1, 175, 3, 3, 'AE-600', 'Aerolo console ad aria, altezza 600');

-- Fan steps of the air console: outputs as percentages (flags 2) of the natural-convection output, with their own exponent (4) and water flow (8).
-- Model 2 has a row of its own at length number 3, step 3; the product-group rows (model 0) serve model 3, from step 2 on without a water flow of their own.
INSERT INTO LuefterStufe (HerstellerNr, ProdukteGruppeNr, ModellNr, LaengeNr, Stufe, Schallleistung, Leistungsaufnahme, Waermeabgabe, Kaelteabgabe, Kaelteabgabe_s, Exponent, Flags, Normwasserstrom) VALUES
  (1, 175, 1, 0, 1, 28, 4, 150, 35, 28, 112, 14, 69.75),
  (1, 175, 1, 0, 2, 35, 9, 220, 52, 41, 108, 14, 102.3),
  (1, 175, 1, 0, 3, 42, 18, 300, 70, 55, 105, 14, 139.5),
  (1, 175, 2, 0, 1, 28, 4, 150, 35, 28, 112, 14, 105.9),
  (1, 175, 2, 0, 2, 35, 9, 220, 52, 41, 108, 14, 155.32),
  (1, 175, 2, 0, 3, 42, 18, 300, 70, 55, 105, 14, 211.8),
  (1, 175, 2, 3, 3, 44, 20, 320, 75, 58, 104, 14, 226.0),
  (1, 175, 0, 0, 1, 28, 4, 150, 35, 28, 112, 14, 0.0),
  (1, 175, 0, 0, 2, 35, 9, 220, 52, 41, 108, 6, 0.0),
  (1, 175, 0, 0, 3, 42, 18, 300, 70, 55, 105, 6, 0.0);

-- Model conditions: 1 length value >= 1600, 2 <= 1400, 3 length 600..1800 mm; FilterArt 2 is no model rule.
INSERT INTO Filter (FilterArt, FilterID, Laufnummer, Feld, Operator, Wert, Flags) VALUES
  (1, 1, 1, 2, 5, '1600', 0),
  (1, 2, 1, 2, 4, '1400', 0),
  (1, 3, 1, 1, 5, '600', 0),
  (1, 3, 2, 1, 4, '1800', 0),
  (2, 9, 1, 2, 1, '0', 0);

-- ---- lengths --------------------------------------------------------------------------------

-- Lengths of the product groups counted in metres; 20 and 21 are special lengths.
INSERT INTO Laenge (HerstellerNr, ProdukteGruppeNr, LaengeNr, Laenge, Sonderlaenge) VALUES
  (1, 100, 1, 400, 0),
  (1, 100, 2, 600, 0),
  (1, 100, 3, 800, 0),
  (1, 100, 4, 1000, 0),
  (1, 100, 5, 1200, 0),
  (1, 100, 6, 1400, 0),
  (1, 100, 7, 1600, 0),
  (1, 100, 8, 1800, 0),
  (1, 100, 9, 2000, 0),
  (1, 100, 10, 2200, 0),
  (1, 100, 11, 2400, 0),
  (1, 100, 12, 2600, 0),
  (1, 100, 13, 2800, 0),
  (1, 100, 14, 3000, 0),
  (1, 105, 1, 400, 0),
  (1, 105, 2, 600, 0),
  (1, 105, 3, 800, 0),
  (1, 105, 4, 1000, 0),
  (1, 105, 5, 1200, 0),
  (1, 105, 6, 1400, 0),
  (1, 105, 7, 1600, 0),
  (1, 105, 8, 1800, 0),
  (1, 105, 9, 2000, 0),
  (1, 120, 1, 1000, 0),
  (1, 120, 2, 1500, 0),
  (1, 120, 3, 2000, 0),
  (1, 120, 4, 2500, 0),
  (1, 120, 5, 3000, 0),
  (1, 120, 6, 3500, 0),
  (1, 120, 7, 4000, 0),
  (1, 120, 8, 4500, 0),
  (1, 120, 9, 5000, 0),
  (1, 120, 10, 5500, 0),
  (1, 120, 11, 6000, 0),
  (1, 175, 1, 800, 0),
  (1, 175, 2, 1000, 0),
  (1, 175, 3, 1200, 0),
  (1, 100, 20, 1100, 1),
  (1, 100, 21, 1300, 1);

-- Widths of the bathroom radiators; 750 mm is a special width.
INSERT INTO LaengengruppeDef (HerstellerNr, ProdukteGruppeNr, LaengenGruppeNr, Laenge, SonderLen) VALUES
  (1, 300, 1, 450, 0),
  (1, 300, 1, 500, 0),
  (1, 300, 1, 600, 0),
  (1, 300, 1, 750, 1),
  (1, 300, 2, 500, 0),
  (1, 300, 2, 600, 0),
  (1, 310, 1, 500, 0),
  (1, 310, 1, 600, 0);

-- ---- executions and colours -------------------------------------------------------------------

-- Group 1 without members holds every model of its product group.
INSERT INTO Ausfuehrungsmodellgruppenintern (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, InternBezeichnung) VALUES
  (1, 100, 1, 'alle Modelle'),
  (1, 105, 1, 'alle Modelle'),
  (1, 120, 1, 'alle Modelle'),
  (1, 175, 1, 'alle Modelle'),
  (1, 210, 1, 'alle Modelle'),
  (1, 300, 1, 'alle Modelle'),
  (1, 310, 1, 'alle Modelle'),
  (1, 100, 2, 'Typ 22'),
  (1, 300, 2, 'Mischbetrieb');

INSERT INTO Ausfuehrungsmodellgruppenliste (HerstellerNr, ProdukteGruppeNr, ModellGruppeNr, ModellNr) VALUES
  (1, 100, 2, 9),
  (1, 100, 2, 10),
  (1, 100, 2, 11),
  (1, 100, 2, 12),
  (1, 300, 2, 21),
  (1, 300, 2, 22);

-- AusfuehrungsTyp 1 body colours (ZuschlagNr 5 standard, 6 RAL), 5 cover colours, 2 options. The bent special shape cannot be priced (mode 3) and excludes RAL colours (Ausschlussnummer 3).
INSERT INTO Ausfuehrungszuteilung (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, BeiWasserHK, BeiElektroWasserHK, BeiElektroHK, MussGewaehltWerden, ZusatzInfoNoetig, SkizzeNoetig, AusfGruppenNr, AnschlussgruppenNr, BefMatGruppenNr, Minimalanzahl, Maximalanzahl, MinLaenge, MaxLaenge, Ausschlussnummer, Leistungsabweichung, Grundpreis, PauschalMinimalPreis, AusfuehrungsTyp, Mehrpreis, MehrpreisMode) VALUES
  (1, 100, 1, 5, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 0.0, 0),
  (1, 100, 1, 6, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 18.0, 2),
  (1, 105, 1, 5, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 0.0, 0),
  (1, 105, 1, 6, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 18.0, 2),
  (1, 120, 1, 5, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 0.0, 0),
  (1, 120, 1, 6, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 18.0, 2),
  (1, 175, 1, 5, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 0.0, 0),
  (1, 175, 1, 6, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 18.0, 2),
  (1, 210, 1, 5, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 0.0, 0),
  (1, 210, 1, 6, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 3, 0.0, 0.0, 0.0, 1, 18.0, 2),
  (1, 300, 1, 5, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 0.0, 0),
  (1, 300, 1, 6, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 18.0, 2),
  (1, 310, 1, 5, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 0.0, 0),
  (1, 310, 1, 6, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 18.0, 2),
  (1, 210, 1, 7, 1, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 0.0, 0),
  (1, 300, 1, 7, 1, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 1, 0.0, 0),
  (1, 300, 1, 9, 1, 1, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 5, 0.0, 0),
  (1, 100, 1, 20, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 2, 12.0, 1),
  (1, 100, 2, 21, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 2, 8.0, 2),
  (1, 210, 1, 22, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0.0, 0.0, 0.0, 2, 0.0, 3),
  (1, 210, 1, 23, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0.0, 25.0, 2.5, 2, 0.0, 0),
  (1, 300, 2, 24, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 95.0, 0.0, 2, 0.0, 0);

INSERT INTO Ausfuehrungszuteilungtext (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, Sprache, HerstellerCode, DialogText, Beschreibung) VALUES
  (1, 100, 1, 5, 1, 'STD', 'Standardfarbe', 'Verkehrsweiss oder Reinweiss'),
  (1, 100, 1, 5, 2, 'STD', 'Couleur standard', 'Blanc signalisation ou blanc pur'),
  (1, 100, 1, 5, 3, 'STD', 'Colore standard', 'Bianco traffico o bianco puro'),
  (1, 100, 1, 6, 1, 'RAL', 'RAL-Sonderfarbe', 'Farbe nach RAL-Karte'),
  (1, 100, 1, 6, 2, 'RAL', 'Couleur RAL spéciale', 'Couleur selon nuancier RAL'),
  (1, 100, 1, 6, 3, 'RAL', 'Colore RAL speciale', 'Colore secondo cartella RAL'),
  (1, 105, 1, 5, 1, 'STD', 'Standardfarbe', 'Verkehrsweiss oder Reinweiss'),
  (1, 105, 1, 5, 2, 'STD', 'Couleur standard', 'Blanc signalisation ou blanc pur'),
  (1, 105, 1, 5, 3, 'STD', 'Colore standard', 'Bianco traffico o bianco puro'),
  (1, 105, 1, 6, 1, 'RAL', 'RAL-Sonderfarbe', 'Farbe nach RAL-Karte'),
  (1, 105, 1, 6, 2, 'RAL', 'Couleur RAL spéciale', 'Couleur selon nuancier RAL'),
  (1, 105, 1, 6, 3, 'RAL', 'Colore RAL speciale', 'Colore secondo cartella RAL'),
  (1, 120, 1, 5, 1, 'STD', 'Standardfarbe', 'Verkehrsweiss oder Reinweiss'),
  (1, 120, 1, 5, 2, 'STD', 'Couleur standard', 'Blanc signalisation ou blanc pur'),
  (1, 120, 1, 5, 3, 'STD', 'Colore standard', 'Bianco traffico o bianco puro'),
  (1, 120, 1, 6, 1, 'RAL', 'RAL-Sonderfarbe', 'Farbe nach RAL-Karte'),
  (1, 120, 1, 6, 2, 'RAL', 'Couleur RAL spéciale', 'Couleur selon nuancier RAL'),
  (1, 120, 1, 6, 3, 'RAL', 'Colore RAL speciale', 'Colore secondo cartella RAL'),
  (1, 175, 1, 5, 1, 'STD', 'Standardfarbe', 'Verkehrsweiss oder Reinweiss'),
  (1, 175, 1, 5, 2, 'STD', 'Couleur standard', 'Blanc signalisation ou blanc pur'),
  (1, 175, 1, 5, 3, 'STD', 'Colore standard', 'Bianco traffico o bianco puro'),
  (1, 175, 1, 6, 1, 'RAL', 'RAL-Sonderfarbe', 'Farbe nach RAL-Karte'),
  (1, 175, 1, 6, 2, 'RAL', 'Couleur RAL spéciale', 'Couleur selon nuancier RAL'),
  (1, 175, 1, 6, 3, 'RAL', 'Colore RAL speciale', 'Colore secondo cartella RAL'),
  (1, 210, 1, 5, 1, 'STD', 'Standardfarbe', 'Verkehrsweiss oder Reinweiss'),
  (1, 210, 1, 5, 2, 'STD', 'Couleur standard', 'Blanc signalisation ou blanc pur'),
  (1, 210, 1, 5, 3, 'STD', 'Colore standard', 'Bianco traffico o bianco puro'),
  (1, 210, 1, 6, 1, 'RAL', 'RAL-Sonderfarbe', 'Farbe nach RAL-Karte'),
  (1, 210, 1, 6, 2, 'RAL', 'Couleur RAL spéciale', 'Couleur selon nuancier RAL'),
  (1, 210, 1, 6, 3, 'RAL', 'Colore RAL speciale', 'Colore secondo cartella RAL'),
  (1, 300, 1, 5, 1, 'STD', 'Standardfarbe', 'Verkehrsweiss oder Reinweiss'),
  (1, 300, 1, 5, 2, 'STD', 'Couleur standard', 'Blanc signalisation ou blanc pur'),
  (1, 300, 1, 5, 3, 'STD', 'Colore standard', 'Bianco traffico o bianco puro'),
  (1, 300, 1, 6, 1, 'RAL', 'RAL-Sonderfarbe', 'Farbe nach RAL-Karte'),
  (1, 300, 1, 6, 2, 'RAL', 'Couleur RAL spéciale', 'Couleur selon nuancier RAL'),
  (1, 300, 1, 6, 3, 'RAL', 'Colore RAL speciale', 'Colore secondo cartella RAL'),
  (1, 310, 1, 5, 1, 'STD', 'Standardfarbe', 'Verkehrsweiss oder Reinweiss'),
  (1, 310, 1, 5, 2, 'STD', 'Couleur standard', 'Blanc signalisation ou blanc pur'),
  (1, 310, 1, 5, 3, 'STD', 'Colore standard', 'Bianco traffico o bianco puro'),
  (1, 310, 1, 6, 1, 'RAL', 'RAL-Sonderfarbe', 'Farbe nach RAL-Karte'),
  (1, 310, 1, 6, 2, 'RAL', 'Couleur RAL spéciale', 'Couleur selon nuancier RAL'),
  (1, 310, 1, 6, 3, 'RAL', 'Colore RAL speciale', 'Colore secondo cartella RAL'),
  (1, 210, 1, 7, 1, 'OBF', 'Oberflächen', 'Chrom und Edelstahl'),
  (1, 210, 1, 7, 2, 'OBF', 'Surfaces', 'Chrome et inox'),
  (1, 210, 1, 7, 3, 'OBF', 'Superfici', 'Cromo e acciaio inox'),
  (1, 300, 1, 7, 1, 'OBF', 'Oberflächen', 'Chrom und Edelstahl'),
  (1, 300, 1, 7, 2, 'OBF', 'Surfaces', 'Chrome et inox'),
  (1, 300, 1, 7, 3, 'OBF', 'Superfici', 'Cromo e acciaio inox'),
  (1, 300, 1, 9, 1, 'ABD', 'Abdeckung', 'Farbe der Abdeckung'),
  (1, 300, 1, 9, 2, 'ABD', 'Cache', 'Couleur du cache'),
  (1, 300, 1, 9, 3, 'ABD', 'Copertura', 'Colore della copertura'),
  (1, 100, 1, 20, 1, 'VE', 'Ventileinsatz voreinstellbar', 'Thermostatventil mit Voreinstellung'),
  (1, 100, 1, 20, 2, 'VE', 'Insert de vanne préréglable', 'Vanne thermostatique avec préréglage'),
  (1, 100, 1, 20, 3, 'VE', 'Inserto valvola preregolabile', 'Valvola termostatica con preregolazione'),
  (1, 100, 2, 21, 1, 'AG', 'Abdeckgitter', 'Abdeckgitter oben, nur Typ 22'),
  (1, 100, 2, 21, 2, 'AG', 'Grille de recouvrement', 'Grille supérieure, type 22 seulement'),
  (1, 100, 2, 21, 3, 'AG', 'Griglia di copertura', 'Griglia superiore, solo tipo 22'),
  (1, 210, 1, 22, 1, 'SB', 'Sonderform gebogen', 'Radius angeben, Skizze beilegen'),
  (1, 210, 1, 22, 2, 'SB', 'Forme cintrée', 'Indiquer le rayon, joindre un croquis'),
  (1, 210, 1, 22, 3, 'SB', 'Forma curva', 'Indicare il raggio, allegare uno schizzo'),
  (1, 210, 1, 23, 1, 'MA', 'Mittelanschluss', 'Anschluss in der Mitte, ab 1000 mm'),
  (1, 210, 1, 23, 2, 'MA', 'Raccord central', 'Raccord au centre, dès 1000 mm'),
  (1, 210, 1, 23, 3, 'MA', 'Attacco centrale', 'Attacco al centro, da 1000 mm'),
  (1, 300, 2, 24, 1, 'HP', 'Elektro-Heizpatrone', 'Heizpatrone für den Mischbetrieb'),
  (1, 300, 2, 24, 2, 'HP', 'Cartouche chauffante', 'Cartouche pour le fonctionnement mixte'),
  (1, 300, 2, 24, 3, 'HP', 'Resistenza elettrica', 'Resistenza per il funzionamento misto');

-- Colour groups: 1 standard white, 2 RAL colours, 3 surfaces (pictures, no screen colour), 4 covers.
INSERT INTO Ausfuehrungsgruppe (HerstellerNr, AusfuehrungGruppeNr, Laufnummer, Mehrpreis, MehrpreisMode, FarbCodierung) VALUES
  (1, 1, 1, 0.0, 0, 'F6F6F6'),
  (1, 1, 2, 0.0, 0, 'FFFFFF'),
  (1, 2, 1, 0.0, 0, 'AF2B1E'),
  (1, 2, 2, 0.0, 0, '0E4C92'),
  (1, 2, 3, 0.0, 0, '383E42'),
  (1, 2, 4, 0.0, 0, '0A0A0A'),
  (1, 3, 1, 95.0, 2, ''),
  (1, 3, 2, 140.0, 2, ''),
  (1, 4, 1, 0.0, 0, 'F6F6F6'),
  (1, 4, 2, 35.0, 1, '');

INSERT INTO Ausfuehrungsgruppetext (HerstellerNr, AusfuehrungGruppeNr, Laufnummer, Sprache, HerstellerCode, Bezeichnung) VALUES
  (1, 1, 1, 1, '9016', 'RAL 9016 Verkehrsweiss'),
  (1, 1, 1, 2, '9016', 'RAL 9016 Blanc signalisation'),
  (1, 1, 1, 3, '9016', 'RAL 9016 Bianco traffico'),
  (1, 1, 2, 1, '9010', 'RAL 9010 Reinweiss'),
  (1, 1, 2, 2, '9010', 'RAL 9010 Blanc pur'),
  (1, 1, 2, 3, '9010', 'RAL 9010 Bianco puro'),
  (1, 2, 1, 1, '3000', 'RAL 3000 Feuerrot'),
  (1, 2, 1, 2, '3000', 'RAL 3000 Rouge feu'),
  (1, 2, 1, 3, '3000', 'RAL 3000 Rosso fuoco'),
  (1, 2, 2, 1, '5010', 'RAL 5010 Enzianblau'),
  (1, 2, 2, 2, '5010', 'RAL 5010 Bleu gentiane'),
  (1, 2, 2, 3, '5010', 'RAL 5010 Blu genziana'),
  (1, 2, 3, 1, '7016', 'RAL 7016 Anthrazitgrau'),
  (1, 2, 3, 2, '7016', 'RAL 7016 Gris anthracite structuré finement mat'),
  (1, 2, 3, 3, '7016', 'RAL 7016 Grigio antracite strutturato opaco fine'),
  (1, 2, 4, 1, '9005', 'RAL 9005 Tiefschwarz'),
  (1, 2, 4, 2, '9005', 'RAL 9005 Noir foncé'),
  (1, 2, 4, 3, '9005', 'RAL 9005 Nero intenso'),
  (1, 3, 1, 1, 'Cr', 'Chrom'),
  (1, 3, 1, 2, 'Cr', 'Chrome'),
  (1, 3, 1, 3, 'Cr', 'Cromo'),
  (1, 3, 2, 1, 'V4A', 'Edelstahl gebürstet'),
  (1, 3, 2, 2, 'V4A', 'Acier inoxydable brossé, finition satinée'),
  (1, 3, 2, 3, 'V4A', 'Acciaio inossidabile spazzolato, finitura satinata'),
  (1, 4, 1, 1, '9016', 'RAL 9016 Verkehrsweiss'),
  (1, 4, 1, 2, '9016', 'RAL 9016 Blanc signalisation'),
  (1, 4, 1, 3, '9016', 'RAL 9016 Bianco traffico'),
  (1, 4, 2, 1, 'Cr', 'Chrom'),
  (1, 4, 2, 2, 'Cr', 'Chrome brillant, finition miroir'),
  (1, 4, 2, 3, 'Cr', 'Cromo lucido, finitura a specchio');

-- ---- mounting material ------------------------------------------------------------------------

INSERT INTO Befestigungstyp (HerstellerNr, BefestigungsTyp, ParentID) VALUES
  (1, 10, 0),
  (1, 11, 10),
  (1, 12, 10),
  (1, 20, 0),
  (1, 21, 20),
  (1, 30, 0),
  (1, 40, 10),
  (1, 50, 0);

INSERT INTO BefestigungstypText (HerstellerNr, BefestigungsTyp, Sprache, Beschreibung) VALUES
  (1, 10, 1, 'Wandmontage'),
  (1, 10, 2, 'Montage mural'),
  (1, 10, 3, 'Montaggio a parete'),
  (1, 11, 1, 'Bohrkonsolen'),
  (1, 11, 2, 'Consoles à percer'),
  (1, 11, 3, 'Mensole da forare'),
  (1, 12, 1, 'Klemmkonsolen'),
  (1, 12, 2, 'Consoles à serrage'),
  (1, 12, 3, 'Mensole a morsetto'),
  (1, 20, 1, 'Bodenmontage'),
  (1, 20, 2, 'Montage au sol'),
  (1, 20, 3, 'Montaggio a pavimento'),
  (1, 21, 1, 'Standfüsse'),
  (1, 21, 2, 'Pieds'),
  (1, 21, 3, 'Piedini'),
  (1, 30, 1, 'Deckenmontage'),
  (1, 30, 2, 'Montage au plafond'),
  (1, 30, 3, 'Montaggio a soffitto'),
  (1, 40, 1, 'Badheizkörper-Halter'),
  (1, 40, 2, 'Fixations sèche-serviettes'),
  (1, 40, 3, 'Supporti scaldasalviette'),
  (1, 50, 1, 'Ventilzubehör'),
  (1, 50, 2, 'Accessoires de vanne'),
  (1, 50, 3, 'Accessori per valvole');

-- Consoles per axis; 104 per fixing point; 105 is no article (mounting by the customer). The
-- short text of 401 ends in "*", a mark the accessory dialog leaves out of its article box.
INSERT INTO Befestigungsmaterial (HerstellerNr, BefestigungNr, BefestigungsTyp, AuszugDispositiv, KeinArtikel, GrundMenge, MengeProAchse, MengeProBefestigungsPunkt, Ausschlussnummer, MinHeizkoerperHoehe, MaxHeizkoerperHoehe, MinimalLaenge, MaximalLaenge, MinimalGewicht, MaximalGewicht, MaxGrundLaenge, Laenge1, Laenge2, AchsenPlusProAbschnitt, AnzahlLen1, AnzahlLen2, KommentarID, VerpackungID, AusfuehrungID, VerwendungID, PassendZuID, Preis, PreisProMeter, Mehrpreis, MehrpreisBerechnung, FarbCodierung) VALUES
  (1, 101, 11, 0, 0, 0, 1, 0, 1, 300, 600, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 6.8, 0.0, 0.0, 0, 'W'),
  (1, 102, 11, 0, 0, 0, 1, 0, 1, 601, 900, 0, 0, 0, 120, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 8.2, 0.0, 0.0, 0, 'W'),
  (1, 103, 12, 1, 0, 0, 1, 0, 1, 300, 900, 0, 0, 0, 120, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 11.4, 0.0, 0.0, 0, 'W'),
  (1, 104, 11, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 2.5, 0.0, 0.0, 0, ''),
  (1, 105, 11, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0.0, 0.0, 0.0, 0, ''),
  (1, 201, 21, 0, 0, 0, 1, 0, 0, 300, 900, 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 24.0, 0.0, 0.0, 0, 'G'),
  (1, 301, 30, 0, 0, 0, 2, 0, 0, 0, 0, 1000, 6000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 18.0, 0.0, 0.0, 0, ''),
  (1, 401, 40, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 9.0, 0.0, 0.0, 0, 'W'),
  (1, 501, 50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 14.5, 0.0, 0.0, 0, '');

INSERT INTO BefestigungsmaterialText (HerstellerNr, BefestigungNr, Sprache, BezeichnungKurz, BezeichnungLang, HerstellerCode) VALUES
  (1, 101, 1, 'Bohrkonsole BK 1', 'Bohrkonsole BK 1 für Bauhöhen 300 bis 600', 'BM-BK1'),
  (1, 101, 2, 'Console BK 1', 'Console à percer BK 1 pour hauteurs 300 à 600', 'BM-BK1'),
  (1, 101, 3, 'Mensola BK 1', 'Mensola da forare BK 1 per altezze da 300 a 600', 'BM-BK1'),
  (1, 102, 1, 'Bohrkonsole BK 2', 'Bohrkonsole BK 2 für Bauhöhen bis 900', 'BM-BK2'),
  (1, 102, 2, 'Console BK 2', 'Console à percer BK 2 pour hauteurs jusqu''à 900', 'BM-BK2'),
  (1, 102, 3, 'Mensola BK 2', 'Mensola da forare BK 2 per altezze fino a 900', 'BM-BK2'),
  (1, 103, 1, 'Klemmkonsole KK', 'Klemmkonsole KK, höhenverstellbar', 'BM-KK'),
  (1, 103, 2, 'Console KK', 'Console à serrage KK, réglable en hauteur', 'BM-KK'),
  (1, 103, 3, 'Mensola KK', 'Mensola a morsetto KK, regolabile in altezza', 'BM-KK'),
  (1, 104, 1, 'Dübelset', 'Dübel und Schrauben je Befestigungspunkt', 'BM-DS'),
  (1, 104, 2, 'Jeu de chevilles', 'Chevilles et vis par point de fixation', 'BM-DS'),
  (1, 104, 3, 'Set di tasselli', 'Tasselli e viti per punto di fissaggio', 'BM-DS'),
  (1, 105, 1, 'Bauseits', 'Befestigung durch den Kunden', 'BM-BS'),
  (1, 105, 2, 'Par le client', 'Fixation par le client', 'BM-BS'),
  (1, 105, 3, 'A cura del cliente', 'Fissaggio a cura del cliente', 'BM-BS'),
  (1, 201, 1, 'Standfuss SF 1', 'Standfuss SF 1, höhenverstellbar', 'BM-SF1'),
  (1, 201, 2, 'Pied SF 1', 'Pied SF 1, réglable en hauteur', 'BM-SF1'),
  (1, 201, 3, 'Piedino SF 1', 'Piedino SF 1, regolabile in altezza', 'BM-SF1'),
  (1, 301, 1, 'Abhängeset DA', 'Deckenabhängeset DA mit Gewindestangen', 'BM-DA'),
  (1, 301, 2, 'Jeu de suspension DA', 'Jeu de suspension DA avec tiges filetées', 'BM-DA'),
  (1, 301, 3, 'Set di sospensione DA', 'Set di sospensione DA con barre filettate', 'BM-DA'),
  (1, 401, 1, 'Wandhalter WH*', 'Wandhalter-Set WH für Badheizkörper', 'BM-WH'),
  (1, 401, 2, 'Fixation WH*', 'Jeu de fixations WH pour sèche-serviettes', 'BM-WH'),
  (1, 401, 3, 'Supporto WH*', 'Set di supporti WH per scaldasalviette', 'BM-WH'),
  (1, 501, 1, 'TKM Turbulator', 'Turbulator für Thermostatventile von Designheizkörpern', '919010'),
  (1, 501, 2, 'Turbulateur TKM', 'Turbulateur pour vannes thermostatiques de radiateurs design', '919010'),
  (1, 501, 3, 'Turbolatore TKM', 'Turbolatore per valvole termostatiche di radiatori di design', '919010');

-- Group 1 wall consoles, 2 standing feet, 3 ceiling suspension, 4 bathroom radiator holders.
INSERT INTO befestigungsmaterialgruppedef (HerstellerNr, GruppenNr, BefestigungNr) VALUES
  (1, 1, 101),
  (1, 1, 102),
  (1, 1, 103),
  (1, 1, 104),
  (1, 1, 105),
  (1, 2, 201),
  (1, 2, 104),
  (1, 3, 301),
  (1, 4, 401);

INSERT INTO Befestigungsstruktur (HerstellerNr, StrukturNr) VALUES
  (1, 1),
  (1, 2),
  (1, 3),
  (1, 4);

INSERT INTO BefestigungsstrukturText (HerstellerNr, StrukturNr, Sprache, StrukturHauptText, StrukturUnterText) VALUES
  (1, 1, 1, 'Wandmontage', 'Konsolen'),
  (1, 1, 2, 'Montage mural', 'Consoles'),
  (1, 1, 3, 'Montaggio a parete', 'Mensole'),
  (1, 2, 1, 'Wandmontage', 'Badheizkörper-Halter'),
  (1, 2, 2, 'Montage mural', 'Fixations sèche-serviettes'),
  (1, 2, 3, 'Montaggio a parete', 'Supporti scaldasalviette'),
  (1, 3, 1, 'Bodenmontage', 'Standfüsse'),
  (1, 3, 2, 'Montage au sol', 'Pieds'),
  (1, 3, 3, 'Montaggio a pavimento', 'Piedini'),
  (1, 4, 1, 'Deckenmontage', 'Abhängung'),
  (1, 4, 2, 'Montage au plafond', 'Suspension'),
  (1, 4, 3, 'Montaggio a soffitto', 'Sospensione');

-- Typ 1 names the product groups a node applies to (3: only execution model group 2 of 100, type 22); Typ 2 the mounting-material groups it offers.
INSERT INTO BefestigungsstrukturCon (ID, Typ, GruppeNr, ModellGruppeNr) VALUES
  (1, 2, 1, 0),
  (1, 1, 100, 0),
  (1, 1, 105, 0),
  (1, 1, 210, 0),
  (1, 1, 175, 0),
  (2, 2, 4, 0),
  (2, 1, 300, 0),
  (2, 1, 310, 0),
  (3, 2, 2, 0),
  (3, 1, 100, 2),
  (3, 1, 175, 0),
  (4, 2, 3, 0),
  (4, 1, 120, 0);

-- ---- accessories ------------------------------------------------------------------------------

-- The regulator RS brings its wall holder (ZusatzArtikel).
INSERT INTO Zusatzmaterial (HerstellerNr, ZusatzmatNr, Preis, NurMitHK, ZusatzArtikel) VALUES
  (1, 1001, 28.5, 0, 0),
  (1, 1002, 64.0, 0, 0),
  (1, 1010, 145.0, 1, 1011),
  (1, 1011, 12.0, 1, 0),
  (1, 1012, 189.0, 1, 0),
  (1, 1020, 39.0, 0, 0),
  (1, 1021, 45.0, 0, 0);

INSERT INTO ZusatzmaterialText (HerstellerNr, ZusatzmatNr, Sprache, HerstellerCode, DialogText, Bezeichnung) VALUES
  (1, 1001, 1, 'TK-S', 'Thermostatkopf', 'Thermostatkopf Standard, weiss'),
  (1, 1001, 2, 'TK-S', 'Tête thermostatique', 'Tête thermostatique standard, blanche'),
  (1, 1001, 3, 'TK-S', 'Testa termostatica', 'Testa termostatica standard, bianca'),
  (1, 1002, 1, 'TK-D', 'Thermostatkopf Design', 'Thermostatkopf Design, verchromt'),
  (1, 1002, 2, 'TK-D', 'Tête thermostatique design', 'Tête thermostatique design, chromée'),
  (1, 1002, 3, 'TK-D', 'Testa termostatica design', 'Testa termostatica design, cromata'),
  (1, 1010, 1, 'ER-RS', 'Regler RS', 'Elektro-Regler RS mit Raumfühler'),
  (1, 1010, 2, 'ER-RS', 'Régulateur RS', 'Régulateur électrique RS avec sonde d''ambiance'),
  (1, 1010, 3, 'ER-RS', 'Regolatore RS', 'Regolatore elettrico RS con sonda ambiente'),
  (1, 1011, 1, 'ER-WH', 'Wandhalter Regler', 'Wandhalter für Regler RS'),
  (1, 1011, 2, 'ER-WH', 'Support régulateur', 'Support mural pour régulateur RS'),
  (1, 1011, 3, 'ER-WH', 'Supporto regolatore', 'Supporto a parete per regolatore RS'),
  (1, 1012, 1, 'ER-DS', 'Thermostat DS', 'Elektro-Thermostat DS mit Display'),
  (1, 1012, 2, 'ER-DS', 'Thermostat DS', 'Thermostat électrique DS avec écran'),
  (1, 1012, 3, 'ER-DS', 'Termostato DS', 'Termostato elettrico DS con display'),
  (1, 1020, 1, 'HH-450', 'Handtuchhalter 450', 'Handtuchhalter, Breite 450'),
  (1, 1020, 2, 'HH-450', 'Porte-serviettes 450', 'Porte-serviettes, largeur 450'),
  (1, 1020, 3, 'HH-450', 'Portasalviette 450', 'Portasalviette, larghezza 450'),
  (1, 1021, 1, 'HH-600', 'Handtuchhalter 600', 'Handtuchhalter, Breite 600'),
  (1, 1021, 2, 'HH-600', 'Porte-serviettes 600', 'Porte-serviettes, largeur 600'),
  (1, 1021, 3, 'HH-600', 'Portasalviette 600', 'Portasalviette, larghezza 600');

INSERT INTO ZusatzmaterialgruppeCon (HerstellerNr, GruppeNr, InternBezeichnung) VALUES
  (1, 1, 'Thermostatköpfe'),
  (1, 2, 'Elektrosteuerung'),
  (1, 3, 'Handtuchhalter gratis');

INSERT INTO ZusatzmaterialgruppeDef (HerstellerNr, GruppeNr, ZusatzMatNr) VALUES
  (1, 1, 1001),
  (1, 1, 1002),
  (1, 2, 1010),
  (1, 2, 1012),
  (1, 3, 1020),
  (1, 3, 1021);

INSERT INTO Zusatzmaterialzuteilung (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZusatzMatGruppeNr) VALUES
  (1, 100, 1, 1),
  (1, 105, 1, 1),
  (1, 210, 1, 1),
  (1, 300, 1, 1),
  (1, 300, 1, 3),
  (1, 300, 2, 2),
  (1, 310, 1, 2),
  (1, 310, 1, 3);

-- ---- pictures ---------------------------------------------------------------------------------

INSERT INTO ProduktegruppeBild (HerstellerNr, ProdukteGruppeNr, Sprache, BildTyp, BildFormat, Dateiname, KurzTextID) VALUES
  (1, 100, 0, 101, 3, 'pg_planora.jpg', 0),
  (1, 100, 0, 121, 1, 'sketch_planora.wmf', 1),
  (1, 105, 0, 101, 3, 'pg_hygiene.jpg', 0),
  (1, 120, 0, 101, 3, 'pg_caelo.jpg', 0),
  (1, 120, 0, 122, 1, 'sketch_caelo.wmf', 2),
  (1, 175, 0, 101, 3, 'pg_aerolo.jpg', 0),
  (1, 210, 0, 101, 3, 'pg_tubea.jpg', 0),
  (1, 210, 0, 121, 1, 'sketch_tubea.wmf', 1),
  (1, 300, 0, 101, 3, 'pg_balneo.jpg', 0),
  (1, 310, 0, 101, 3, 'pg_balneo_e.jpg', 0);

-- Mounting pictures of the Planora 22/600: two consoles up to length number 7 (1600 mm), three beyond.
INSERT INTO ModellBild (HerstellerNr, ProdukteGruppeNr, ModellNr, Sprache, BildTyp, BildFormat, Dateiname, KurzTextID, Filter) VALUES
  (1, 100, 9, 0, 101, 2, 'planora_22_300.bmp', 0, 0),
  (1, 100, 10, 0, 101, 2, 'planora_22_500.bmp', 0, 0),
  (1, 100, 11, 0, 101, 2, 'planora_22_600.bmp', 0, 0),
  (1, 100, 12, 0, 101, 2, 'planora_22_900.bmp', 0, 0),
  (1, 100, 11, 0, 113, 1, 'mount_planora_2.wmf', 3, 2),
  (1, 100, 11, 0, 113, 1, 'mount_planora_3.wmf', 4, 1),
  (1, 100, 11, 1, 122, 1, 'sketch_planora_22_de.wmf', 1, 0),
  (1, 100, 11, 2, 122, 1, 'sketch_planora_22_fr.wmf', 1, 0),
  (1, 210, 6, 0, 101, 3, 'tubea_3_600.jpg', 0, 0),
  (1, 300, 2, 0, 101, 3, 'balneo_1200.jpg', 0, 0);

INSERT INTO BefestigungsmaterialBild (HerstellerNr, BefestigungNr, Sprache, BildTyp, BildFormat, Dateiname, KurzTextID) VALUES
  (1, 101, 0, 101, 3, 'bm_bk1.jpg', 5),
  (1, 103, 0, 101, 3, 'bm_kk.jpg', 5),
  (1, 201, 0, 101, 3, 'bm_sf1.jpg', 0);

INSERT INTO AnschlusspositionscodeBild (HerstellerNr, Position, Positionsart, Sprache, BildTyp, BildFormat, Dateiname) VALUES
  (1, 1, 1, 0, 125, 2, 'conn_1.bmp'),
  (1, 2, 1, 0, 125, 2, 'conn_2.bmp'),
  (1, 3, 1, 0, 125, 2, 'conn_3.bmp'),
  (1, 4, 1, 0, 125, 2, 'conn_4.bmp'),
  (1, 5, 1, 0, 125, 2, 'conn_5.bmp'),
  (1, 6, 1, 0, 125, 2, 'conn_6.bmp');

-- Caption links per language; Sprache 0 serves every language.
INSERT INTO bildlink (ID, Sprache, TextID) VALUES
  (1, 1, 1),
  (1, 2, 2),
  (1, 3, 3),
  (2, 0, 4),
  (3, 1, 5),
  (3, 2, 6),
  (3, 3, 7),
  (4, 1, 8),
  (4, 2, 9),
  (4, 3, 10),
  (5, 1, 11),
  (5, 2, 12),
  (5, 3, 13);

INSERT INTO bildtext (ID, Text) VALUES
  (1, 'Masszeichnung'),
  (2, 'Plan coté'),
  (3, 'Disegno quotato'),
  (4, 'Caelo 600 x 3000'),
  (5, 'Montage mit 2 Konsolen'),
  (6, 'Montage avec 2 consoles'),
  (7, 'Montaggio con 2 mensole'),
  (8, 'Montage mit 3 Konsolen'),
  (9, 'Montage avec 3 consoles'),
  (10, 'Montaggio con 3 mensole'),
  (11, 'Konsole'),
  (12, 'Console'),
  (13, 'Mensola');

-- ---- connections ------------------------------------------------------------------------------

-- Flow (VL) and return (RL) positions on the outline; 10-13 are venting and draining places.
INSERT INTO Anschlusspositionscode (HerstellerNr, Position, Positionsart, VLPosition, RLPosition, PosCombiCode) VALUES
  (1, 1, 1, 11, 8, 1),
  (1, 2, 1, 19, 22, 2),
  (1, 3, 1, 19, 8, 3),
  (1, 4, 1, 6, 7, 4),
  (1, 5, 1, 3, 5, 5),
  (1, 6, 1, 1, 7, 6),
  (1, 10, 1, 12, 12, 10),
  (1, 11, 1, 18, 18, 11),
  (1, 12, 1, 7, 7, 12),
  (1, 13, 1, 1, 1, 13);

INSERT INTO AnschlusspositionscodeText (HerstellerNr, Position, Positionsart, Sprache, HerstellerCode, HerstellerBezeichnung) VALUES
  (1, 1, 1, 1, 'R', 'Rechts gleichseitig'),
  (1, 1, 1, 2, 'R', 'À droite même côté'),
  (1, 1, 1, 3, 'R', 'A destra stesso lato'),
  (1, 2, 1, 1, 'L', 'Links gleichseitig'),
  (1, 2, 1, 2, 'L', 'À gauche même côté'),
  (1, 2, 1, 3, 'L', 'A sinistra stesso lato'),
  (1, 3, 1, 1, 'W', 'Wechselseitig oben links, unten rechts'),
  (1, 3, 1, 2, 'W', 'Alterné en haut à gauche, en bas à droite'),
  (1, 3, 1, 3, 'W', 'Alternato in alto a sinistra, in basso a destra'),
  (1, 4, 1, 1, 'VK', 'Ventil kompakt unten rechts'),
  (1, 4, 1, 2, 'VK', 'Vanne compacte en bas à droite'),
  (1, 4, 1, 3, 'VK', 'Valvola compatta in basso a destra'),
  (1, 5, 1, 1, 'M', 'Mittenanschluss unten'),
  (1, 5, 1, 2, 'M', 'Raccord central en bas'),
  (1, 5, 1, 3, 'M', 'Attacco centrale in basso'),
  (1, 6, 1, 1, 'UB', 'Unten beidseitig'),
  (1, 6, 1, 2, 'UB', 'En bas des deux côtés'),
  (1, 6, 1, 3, 'UB', 'In basso su entrambi i lati'),
  (1, 10, 1, 1, 'LR', 'Entlüftung oben rechts'),
  (1, 10, 1, 2, 'LR', 'Purge en haut à droite'),
  (1, 10, 1, 3, 'LR', 'Sfiato in alto a destra'),
  (1, 11, 1, 1, 'LL', 'Entlüftung oben links'),
  (1, 11, 1, 2, 'LL', 'Purge en haut à gauche'),
  (1, 11, 1, 3, 'LL', 'Sfiato in alto a sinistra'),
  (1, 12, 1, 1, 'ER', 'Entleerung unten rechts'),
  (1, 12, 1, 2, 'ER', 'Vidange en bas à droite'),
  (1, 12, 1, 3, 'ER', 'Scarico in basso a destra'),
  (1, 13, 1, 1, 'EL', 'Entleerung unten links'),
  (1, 13, 1, 2, 'EL', 'Vidange en bas à gauche'),
  (1, 13, 1, 3, 'EL', 'Scarico in basso a sinistra');

-- Connection layouts; group 2 of the Planora are the coupled layouts. As in a maker's catalogue,
-- one layout of each group is its standard (PrioritaetArt 1): the one a radiator takes until the
-- user chooses or stores another.
INSERT INTO Anschlussgruppe (ID, HerstellerNr, ProdukteGruppeNr, AnschlussGruppeNr, AnschlussgruppenCode, Kupplungsgruppe, KupplungsPosNr, PrioritaetArt, AnschlussTechnikNr, PositionVL, PositionsartVL, PositionRL, PositionsartRL, DimensionGruppeNrVL, DimensionGruppeNrRL, AchsenDistanzArt, AchsenDistanzAbw, MinSonderachsAbstand, AbstufungSonderachsAbst, EntlueftungPosGruppeNr, EntleerungPosGruppeNr, SonderachsDistanzOk, EntlueftungObligatorisch, EntleerungObligatorisch, VLVentilObligatorisch, RLVentilObligatorisch, MPAnschlussAnordnung, MPMAnschlussAnordnung, MPAnschlusstechnik, MPMAnschlusstechnik) VALUES
  (10001, 1, 100, 1, 'A1', 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10002, 1, 100, 1, 'A1', 0, 0, 0, 0, 2, 1, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10003, 1, 100, 1, 'A1', 0, 0, 0, 0, 3, 1, 3, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 5.0, 2, 0.0, 0),
  (10004, 1, 100, 1, 'A1', 0, 0, 1, 1, 4, 1, 4, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10005, 1, 100, 2, 'A2', 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10006, 1, 100, 2, 'A2', 1, 1, 1, 0, 2, 1, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10501, 1, 105, 1, 'A1', 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10502, 1, 105, 1, 'A1', 0, 0, 0, 0, 2, 1, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10503, 1, 105, 1, 'A1', 0, 0, 1, 1, 4, 1, 4, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (12001, 1, 120, 1, 'A1', 0, 0, 0, 0, 6, 1, 6, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (12002, 1, 120, 1, 'A1', 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (17501, 1, 175, 1, 'A1', 0, 0, 1, 0, 6, 1, 6, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (21001, 1, 210, 1, 'A1', 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (21002, 1, 210, 1, 'A1', 0, 0, 0, 0, 2, 1, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (21003, 1, 210, 1, 'A1', 0, 0, 0, 0, 3, 1, 3, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (21004, 1, 210, 1, 'A1', 0, 0, 0, 0, 5, 1, 5, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 35.0, 1, 0.0, 0),
  (30001, 1, 300, 1, 'A1', 0, 0, 0, 0, 5, 1, 5, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (30002, 1, 300, 1, 'A1', 0, 0, 1, 0, 6, 1, 6, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (31001, 1, 310, 1, 'A1', 0, 0, 1, 0, 5, 1, 5, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0);

INSERT INTO AnschlussgruppeText (ID, Sprache, HerstellerCode) VALUES
  (10001, 1, 'R'),
  (10001, 2, 'R'),
  (10001, 3, 'R'),
  (10002, 1, 'L'),
  (10002, 2, 'L'),
  (10002, 3, 'L'),
  (10003, 1, 'W'),
  (10003, 2, 'W'),
  (10003, 3, 'W'),
  (10004, 1, 'VK'),
  (10004, 2, 'VK'),
  (10004, 3, 'VK'),
  (10005, 1, 'R-K'),
  (10005, 2, 'R-K'),
  (10005, 3, 'R-K'),
  (10006, 1, 'L-K'),
  (10006, 2, 'L-K'),
  (10006, 3, 'L-K'),
  (10501, 1, 'R'),
  (10501, 2, 'R'),
  (10501, 3, 'R'),
  (10502, 1, 'L'),
  (10502, 2, 'L'),
  (10502, 3, 'L'),
  (10503, 1, 'VK'),
  (10503, 2, 'VK'),
  (10503, 3, 'VK'),
  (12001, 1, 'UB'),
  (12001, 2, 'UB'),
  (12001, 3, 'UB'),
  (12002, 1, 'R'),
  (12002, 2, 'R'),
  (12002, 3, 'R'),
  (17501, 1, 'UB'),
  (17501, 2, 'UB'),
  (17501, 3, 'UB'),
  (21001, 1, 'R'),
  (21001, 2, 'R'),
  (21001, 3, 'R'),
  (21002, 1, 'L'),
  (21002, 2, 'L'),
  (21002, 3, 'L'),
  (21003, 1, 'W'),
  (21003, 2, 'W'),
  (21003, 3, 'W'),
  (21004, 1, 'M'),
  (21004, 2, 'M'),
  (21004, 3, 'M'),
  (30001, 1, 'M'),
  (30001, 2, 'M'),
  (30001, 3, 'M'),
  (30002, 1, 'UB'),
  (30002, 2, 'UB'),
  (30002, 3, 'UB'),
  (31001, 1, 'M'),
  (31001, 2, 'M'),
  (31001, 3, 'M');

INSERT INTO AnschlussgruppeKupplung (ID, KupplungsPos, Positionsart, KupplungsDefNr) VALUES
  (10005, 2835, 0, 1),
  (10005, 2070, 0, 2),
  (10006, 2835, 0, 1),
  (10006, 2070, 0, 2);

-- 1/2" is standard everywhere; 3/4" costs 12.50 where offered.
INSERT INTO anschlussdimensionsgruppedef (HerstellerNr, ProdukteGruppeNr, DimensionGruppeNr, DimensionNr, Standarddimension, MPArtDimension, MPDimension) VALUES
  (1, 100, 1, 3, 1, 0, 0.0),
  (1, 105, 1, 3, 1, 0, 0.0),
  (1, 120, 1, 3, 1, 0, 0.0),
  (1, 175, 1, 3, 1, 0, 0.0),
  (1, 210, 1, 3, 1, 0, 0.0),
  (1, 300, 1, 3, 1, 0, 0.0),
  (1, 310, 1, 3, 1, 0, 0.0),
  (1, 100, 1, 5, 0, 1, 12.5),
  (1, 105, 1, 5, 0, 1, 12.5),
  (1, 210, 1, 5, 0, 1, 12.5);

-- A venting or draining connection takes the dimensions of its place's dimension group.
INSERT INTO entlueftungspositionsgruppe (HerstellerNr, ProdGruppeNr, PosGruppeNr, Typ, Position, Positionsart, DimensionsGruppeNr, PosCombiCode, Mehrpreis, MehrpreisMode) VALUES
  (1, 100, 1, 6, 10, 1, 1, 10, 0.0, 0),
  (1, 100, 1, 6, 11, 1, 1, 11, 0.0, 0),
  (1, 105, 1, 6, 10, 1, 1, 10, 0.0, 0),
  (1, 105, 1, 6, 11, 1, 1, 11, 0.0, 0),
  (1, 120, 1, 6, 10, 1, 1, 10, 0.0, 0),
  (1, 120, 1, 6, 11, 1, 1, 11, 0.0, 0),
  (1, 175, 1, 6, 10, 1, 1, 10, 0.0, 0),
  (1, 175, 1, 6, 11, 1, 1, 11, 0.0, 0),
  (1, 210, 1, 6, 10, 1, 1, 10, 0.0, 0),
  (1, 210, 1, 6, 11, 1, 1, 11, 0.0, 0),
  (1, 300, 1, 6, 10, 1, 1, 10, 0.0, 0),
  (1, 300, 1, 6, 11, 1, 1, 11, 0.0, 0),
  (1, 310, 1, 6, 10, 1, 1, 10, 0.0, 0),
  (1, 310, 1, 6, 11, 1, 1, 11, 0.0, 0);

-- Draining on the left costs 8.50.
INSERT INTO entleerungspositionsgruppe (HerstellerNr, ProdGruppeNr, PosGruppeNr, Typ, Position, Positionsart, DimensionsGruppeNr, PosCombiCode, Mehrpreis, MehrpreisMode) VALUES
  (1, 100, 1, 7, 12, 1, 1, 12, 0.0, 0),
  (1, 100, 1, 7, 13, 1, 1, 13, 8.5, 1),
  (1, 105, 1, 7, 12, 1, 1, 12, 0.0, 0),
  (1, 105, 1, 7, 13, 1, 1, 13, 8.5, 1),
  (1, 120, 1, 7, 12, 1, 1, 12, 0.0, 0),
  (1, 120, 1, 7, 13, 1, 1, 13, 8.5, 1),
  (1, 175, 1, 7, 12, 1, 1, 12, 0.0, 0),
  (1, 175, 1, 7, 13, 1, 1, 13, 8.5, 1),
  (1, 210, 1, 7, 12, 1, 1, 12, 0.0, 0),
  (1, 210, 1, 7, 13, 1, 1, 13, 8.5, 1),
  (1, 300, 1, 7, 12, 1, 1, 12, 0.0, 0),
  (1, 300, 1, 7, 13, 1, 1, 13, 8.5, 1),
  (1, 310, 1, 7, 12, 1, 1, 12, 0.0, 0),
  (1, 310, 1, 7, 13, 1, 1, 13, 8.5, 1);

-- ---- connections: layouts for the connection checks -------------------------------------------
-- Coupled layouts (group 2) for every radiator product group, and a third group of the Planora
-- whose layouts exercise the remaining checks: a dimension group of the flow side with 3/4" and
-- 1" only, venting and draining required, a place that admits no venting dimension, a coupling
-- whose two ends lie in one position group, and a coupling position of position kind 1.

-- 7: flow bottom left, return on the left side below (alternate sides); 8: both in the top middle.
INSERT INTO Anschlusspositionscode (HerstellerNr, Position, Positionsart, VLPosition, RLPosition, PosCombiCode) VALUES
  (1, 7, 1, 1, 22, 7),
  (1, 8, 1, 14, 16, 8);

INSERT INTO AnschlusspositionscodeText (HerstellerNr, Position, Positionsart, Sprache, HerstellerCode, HerstellerBezeichnung) VALUES
  (1, 7, 1, 1, 'UL', 'Unten links, Rücklauf seitlich'),
  (1, 7, 1, 2, 'UL', 'En bas à gauche, retour latéral'),
  (1, 7, 1, 3, 'UL', 'In basso a sinistra, ritorno laterale'),
  (1, 8, 1, 1, 'MO', 'Mittenanschluss oben'),
  (1, 8, 1, 2, 'MO', 'Raccord central en haut'),
  (1, 8, 1, 3, 'MO', 'Attacco centrale in alto');

INSERT INTO AnschlusspositionscodeBild (HerstellerNr, Position, Positionsart, Sprache, BildTyp, BildFormat, Dateiname) VALUES
  (1, 7, 1, 0, 125, 2, 'conn_7.bmp'),
  (1, 8, 1, 0, 125, 2, 'conn_8.bmp');

-- 10007: flow 3/4" or 1" (dimension group 2), return any dimension, venting and draining required,
-- the maker's code 1100 leaving the venting and draining digits open. 10008: top middle pair.
-- 10009: coupled on one side only (ends 11 and 10); 10010: the same written with position kind 1.
-- 10501/10502 ... 30003/30004: the coupled layouts of the other radiators.
INSERT INTO Anschlussgruppe (ID, HerstellerNr, ProdukteGruppeNr, AnschlussGruppeNr, AnschlussgruppenCode, Kupplungsgruppe, KupplungsPosNr, PrioritaetArt, AnschlussTechnikNr, PositionVL, PositionsartVL, PositionRL, PositionsartRL, DimensionGruppeNrVL, DimensionGruppeNrRL, AchsenDistanzArt, AchsenDistanzAbw, MinSonderachsAbstand, AbstufungSonderachsAbst, EntlueftungPosGruppeNr, EntleerungPosGruppeNr, SonderachsDistanzOk, EntlueftungObligatorisch, EntleerungObligatorisch, VLVentilObligatorisch, RLVentilObligatorisch, MPAnschlussAnordnung, MPMAnschlussAnordnung, MPAnschlusstechnik, MPMAnschlusstechnik) VALUES
  (10007, 1, 100, 3, 'A3', 0, 0, 1, 0, 7, 1, 7, 1, 2, 0, 1, 0, 0, 0, 2, 2, 1, 1, 1, 1, 0, 0.0, 0, 18.0, 1),
  (10008, 1, 100, 3, 'A3', 0, 0, 2, 0, 8, 1, 8, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 10.0, 2, 0.0, 0),
  (10009, 1, 100, 2, 'A2', 2, 1, 1, 0, 6, 1, 6, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10010, 1, 100, 2, 'A2', 2, 2, 1, 0, 6, 1, 6, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10504, 1, 105, 2, 'A2', 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10505, 1, 105, 2, 'A2', 1, 1, 1, 0, 2, 1, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (21005, 1, 210, 2, 'A2', 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (21006, 1, 210, 2, 'A2', 1, 1, 1, 0, 2, 1, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (30003, 1, 300, 2, 'A2', 1, 1, 1, 0, 6, 1, 6, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (30004, 1, 300, 2, 'A2', 1, 1, 1, 0, 7, 1, 7, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0);

INSERT INTO AnschlussgruppeText (ID, Sprache, HerstellerCode) VALUES
  (10007, 1, ' 1100 '),
  (10007, 2, '1100'),
  (10007, 3, '1100'),
  (10008, 1, 'MO'),
  (10008, 2, 'MO'),
  (10008, 3, 'MO'),
  (10009, 1, 'UB-K'),
  (10009, 2, 'UB-K'),
  (10009, 3, 'UB-K'),
  (10010, 1, 'UB-K1'),
  (10010, 2, 'UB-K1'),
  (10010, 3, 'UB-K1'),
  (10504, 1, 'R-K'),
  (10504, 2, 'R-K'),
  (10504, 3, 'R-K'),
  (10505, 1, 'L-K'),
  (10505, 2, 'L-K'),
  (10505, 3, 'L-K'),
  (21005, 1, 'R-K'),
  (21005, 2, 'R-K'),
  (21005, 3, 'R-K'),
  (21006, 1, 'L-K'),
  (21006, 2, 'L-K'),
  (21006, 3, 'L-K'),
  (30003, 1, 'UB-K'),
  (30003, 2, 'UB-K'),
  (30003, 3, 'UB-K'),
  (30004, 1, 'UL-K'),
  (30004, 2, 'UL-K'),
  (30004, 3, 'UL-K');

-- KupplungsPos = end1 * 256 + end2: 2835 ends 11 and 19, 2070 ends 8 and 22, 2826 ends 11 and 10.
INSERT INTO AnschlussgruppeKupplung (ID, KupplungsPos, Positionsart, KupplungsDefNr) VALUES
  (10009, 2826, 0, 1),
  (10010, 2826, 1, 1),
  (10504, 2835, 0, 1),
  (10504, 2070, 0, 2),
  (10505, 2835, 0, 1),
  (10505, 2070, 0, 2),
  (21005, 2835, 0, 1),
  (21005, 2070, 0, 2),
  (21006, 2835, 0, 1),
  (21006, 2070, 0, 2),
  (30003, 2070, 0, 2),
  (30003, 2835, 0, 1),
  (30004, 2835, 0, 1),
  (30004, 2070, 0, 2);

-- The coupled installations a radiator's own connection group offers: first (place 1, with an
-- arrangement surcharge of 20.00), middle (2) and last radiator (3) of coupling type 1.
INSERT INTO Anschlussgruppe (ID, HerstellerNr, ProdukteGruppeNr, AnschlussGruppeNr, AnschlussgruppenCode, Kupplungsgruppe, KupplungsPosNr, PrioritaetArt, AnschlussTechnikNr, PositionVL, PositionsartVL, PositionRL, PositionsartRL, DimensionGruppeNrVL, DimensionGruppeNrRL, AchsenDistanzArt, AchsenDistanzAbw, MinSonderachsAbstand, AbstufungSonderachsAbst, EntlueftungPosGruppeNr, EntleerungPosGruppeNr, SonderachsDistanzOk, EntlueftungObligatorisch, EntleerungObligatorisch, VLVentilObligatorisch, RLVentilObligatorisch, MPAnschlussAnordnung, MPMAnschlussAnordnung, MPAnschlusstechnik, MPMAnschlusstechnik) VALUES
  (10507, 1, 105, 1, 'A1', 1, 1, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 20.0, 1, 0.0, 0),
  (10508, 1, 105, 1, 'A1', 1, 2, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (10509, 1, 105, 1, 'A1', 1, 3, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (21007, 1, 210, 1, 'A1', 1, 1, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 20.0, 1, 0.0, 0),
  (21008, 1, 210, 1, 'A1', 1, 2, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (21009, 1, 210, 1, 'A1', 1, 3, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (30005, 1, 300, 1, 'A1', 1, 1, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 20.0, 1, 0.0, 0),
  (30006, 1, 300, 1, 'A1', 1, 2, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0),
  (30007, 1, 300, 1, 'A1', 1, 3, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0.0, 0, 0.0, 0);

INSERT INTO AnschlussgruppeText (ID, Sprache, HerstellerCode) VALUES
  (10507, 1, 'K-A'),
  (10507, 2, 'K-A'),
  (10507, 3, 'K-A'),
  (10508, 1, 'K-M'),
  (10508, 2, 'K-M'),
  (10508, 3, 'K-M'),
  (10509, 1, 'K-E'),
  (10509, 2, 'K-E'),
  (10509, 3, 'K-E'),
  (21007, 1, 'K-A'),
  (21007, 2, 'K-A'),
  (21007, 3, 'K-A'),
  (21008, 1, 'K-M'),
  (21008, 2, 'K-M'),
  (21008, 3, 'K-M'),
  (21009, 1, 'K-E'),
  (21009, 2, 'K-E'),
  (21009, 3, 'K-E'),
  (30005, 1, 'K-A'),
  (30005, 2, 'K-A'),
  (30005, 3, 'K-A'),
  (30006, 1, 'K-M'),
  (30006, 2, 'K-M'),
  (30006, 3, 'K-M'),
  (30007, 1, 'K-E'),
  (30007, 2, 'K-E'),
  (30007, 3, 'K-E');

INSERT INTO AnschlussgruppeKupplung (ID, KupplungsPos, Positionsart, KupplungsDefNr) VALUES
  (10507, 2835, 0, 1),
  (10507, 2070, 0, 2),
  (10508, 2835, 0, 1),
  (10508, 2070, 0, 2),
  (10509, 2835, 0, 1),
  (10509, 2070, 0, 2),
  (21007, 2835, 0, 1),
  (21007, 2070, 0, 2),
  (21008, 2835, 0, 1),
  (21008, 2070, 0, 2),
  (21009, 2835, 0, 1),
  (21009, 2070, 0, 2),
  (30005, 2835, 0, 1),
  (30005, 2070, 0, 2),
  (30006, 2835, 0, 1),
  (30006, 2070, 0, 2),
  (30007, 2835, 0, 1),
  (30007, 2070, 0, 2);

-- Planora: group 2 holds 3/4" (standard) and 1" (15 %), group 3 1/2" and 3/4" with neither marked
-- standard.
INSERT INTO anschlussdimensionsgruppedef (HerstellerNr, ProdukteGruppeNr, DimensionGruppeNr, DimensionNr, Standarddimension, MPArtDimension, MPDimension) VALUES
  (1, 100, 2, 7, 0, 2, 15.0),
  (1, 100, 3, 3, 0, 0, 0.0),
  (1, 100, 2, 5, 1, 0, 0.0),
  (1, 100, 3, 5, 0, 3, 0.0);

-- Planora position groups 2: venting top right with the dimensions of group 1, top left with none;
-- draining bottom right with group 3 (10 %), bottom left with group 1.
INSERT INTO entlueftungspositionsgruppe (HerstellerNr, ProdGruppeNr, PosGruppeNr, Typ, Position, Positionsart, DimensionsGruppeNr, PosCombiCode, Mehrpreis, MehrpreisMode) VALUES
  (1, 100, 2, 6, 10, 1, 1, 10, 0.0, 0),
  (1, 100, 2, 6, 11, 1, 0, 11, 0.0, 0);

INSERT INTO entleerungspositionsgruppe (HerstellerNr, ProdGruppeNr, PosGruppeNr, Typ, Position, Positionsart, DimensionsGruppeNr, PosCombiCode, Mehrpreis, MehrpreisMode) VALUES
  (1, 100, 2, 7, 12, 1, 3, 12, 10.0, 2),
  (1, 100, 2, 7, 13, 1, 1, 13, 0.0, 0);

-- ---- end of the layouts for the connection checks ---------------------------------------------

COMMIT;

-- ==== pictures: enhanced metafile, refused kinds and captions by language =====================
-- A self-contained block: the dimension sketch of the Balneo as an enhanced metafile (BildFormat 4)
-- with a caption that has its own French text, a detail picture of the Planora 22/600 that the
-- picture frame refuses (type 225), an old sketch in a format the sketch viewer refuses
-- (BildFormat 5) and a French-only picture of a console.

BEGIN;

INSERT INTO ProduktegruppeBild (HerstellerNr, ProdukteGruppeNr, Sprache, BildTyp, BildFormat, Dateiname, KurzTextID) VALUES
  (1, 300, 0, 121, 4, 'sketch_balneo.emf', 6),
  (1, 100, 0, 122, 5, 'sketch_planora_old.wmf', 1);

INSERT INTO ModellBild (HerstellerNr, ProdukteGruppeNr, ModellNr, Sprache, BildTyp, BildFormat, Dateiname, KurzTextID, Filter) VALUES
  (1, 100, 11, 0, 225, 2, 'planora_22_600_detail.bmp', 0, 0);

INSERT INTO BefestigungsmaterialBild (HerstellerNr, BefestigungNr, Sprache, BildTyp, BildFormat, Dateiname, KurzTextID) VALUES
  (1, 103, 2, 101, 3, 'bm_kk_fr.jpg', 5);

INSERT INTO bildlink (ID, Sprache, TextID) VALUES
  (6, 0, 14),
  (6, 2, 15);

INSERT INTO bildtext (ID, Text) VALUES
  (14, 'Balneo: Masse und Anschlüsse'),
  (15, 'Balneo : cotes et raccordements');

COMMIT;
