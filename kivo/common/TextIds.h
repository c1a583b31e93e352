/*
 * Turns one macro list into two things that cannot drift apart: a compile-time constant for each
 * text and a table that pairs each name with its number. The list takes another macro as its
 * parameter X and applies it to every entry, so the shape of the output is decided where the list
 * is expanded, not in the list itself. Code passes a constant to the helpers that take a text
 * number, while the table serves code that has to walk through all entries. Everything is settled
 * by the compiler, so there is no set-up call and no order of initialisation to observe.
 */
#pragma once
// The numbered texts of the language files (section "strings") that the program shows: every
// number the code uses, named once here. Code says textid::NoFittingRadiator, never 1015; a test
// holds every name to a text in the German, French and Italian files.
//
// X(name, number): the list below is the only place a number is written.
#define KIVO_TEXT_IDS(X)                        \
    X(SupportMailBody, 1000)                    \
    X(AskDeleteProjectFile, 1001)               \
    X(ProjectNotSaved, 1002)                    \
    X(NotPossibleWithSelection, 1003)           \
    X(AskSaveChanges, 1004)                     \
    X(FormNotTranslated, 1005)                  \
    X(ObjectDiscountNeedsPositions, 1006)       \
    X(EnterANumber, 1007)                       \
    X(AskCreateProjectFolder, 1008)             \
    X(ProjectFolderNotCreated, 1009)            \
    X(NoPictures, 1010)                         \
    X(DatabaseAlreadyOpen, 1011)                \
    X(StartWithoutDatabase, 1012)               \
    X(ContactSupport, 1013)                     \
    X(SwitchOnAComparison, 1014)                \
    X(NoFittingRadiator, 1015)                  \
    X(SearchingModels, 1016)                    \
    X(LoadingProductGroups, 1017)               \
    X(LoadingModels, 1018)                      \
    X(LoadingLengthGroups, 1019)                \
    X(ReadingSavedProjects, 1020)               \
    X(LoadingConnectionCodes, 1021)             \
    X(LoadingConnectionGroups, 1022)            \
    X(LoadingVentingAndFanSteps, 1023)          \
    X(LoadingDrainings, 1024)                   \
    X(LoadingExecutions, 1025)                  \
    X(FillRequiredFields, 1026)                 \
    X(StandardsSaved, 1028)                     \
    X(ConnectionIncomplete, 1029)               \
    X(EnterAColour, 1030)                       \
    X(ColourSurcharge, 1031)                    \
    X(ConnectionSurcharge, 1032)                \
    X(ExecutionSurcharge, 1033)                 \
    X(AskCompleteProjectData, 1034)             \
    X(OutputNotWritten, 1035)                   \
    X(AskOverwriteFile, 1036)                   \
    X(MailNotSent, 1037)                        \
    X(MailSent, 1038)                           \
    X(AskSaveBeforeMail, 1039)                  \
    X(FileMissing, 1040)                        \
    X(NothingToPrint, 1041)                     \
    X(PriceOnRequest, 1042)                     \
    X(OfferPriceMissing, 1043)                  \
    X(FileWritten, 1045)                        \
    X(FileNotOpened, 1046)                      \
    X(ElectricControlPosition, 1047)            \
    X(AskMailOrder, 1048)                       \
    X(NothingSent, 1049)                        \
    X(ModelName, 1050)                          \
    X(GoToModel, 1051)                          \
    X(NoExtendedSearchForPanels, 1052)          \
    X(ChooseASpacing, 1053)                     \
    X(ModelNotFound, 1054)                      \
    X(ConditionsOfAnotherVersion, 1055)         \
    X(AskDeleteParent, 1056)                    \
    X(AskReplaceParent, 1057)                   \
    X(NoUpdates, 1060)                          \
    X(UpdateCheckFailed, 1061)                  \
    X(NoMountingMaterial, 1062)                 \
    X(NoRadiatorsToOptimise, 1063)              \
    X(AccessoryNotOptimised, 1064)              \
    X(PanelNotOptimised, 1065)                  \
    X(MixedHeatingTemperatures, 1066)           \
    X(ModelNotInCatalogue, 1067)                \
    X(MailHandedOver, 1068)                     \
    X(MailReady, 1069)                          \
    X(CommentTooLong, 1070)                     \
    X(ChooseALength, 1071)                      \
    X(CustomArticleNotOptimised, 1072)          \
    X(PanelsWithoutPrice, 1073)                 \
    X(ModelsGone, 1074)                         \
    X(ProjectFilesUnreadable, 1075)             \
    X(NoTurbulator, 1076)                       \
    X(HeatingRodWithPlug, 1081)                 \
    X(HeatingRodWithNightSetback, 1082)         \
    X(HeatingRodWithDisplayControl, 1083)       \
    X(HeatingRodWithRoomSensor, 1084)           \
    X(HeatingRodWithInfraredRemote, 1085)       \
    X(HeatingRodWithProgrammableInfrared, 1086) \
    X(HeatingRodWithHiddenWiring, 1087)         \
    X(HeatingRodWithYCable, 1088)               \
    X(SketchNeededForPositions, 1089)           \
    X(SoundPowerLevel, 1090)                    \
    X(SoundPowerLevelHint, 1091)                \
    X(SoundPressureLevel, 1092)                 \
    X(SoundPressureLevelHint, 1093)             \
    X(NoExcel, 1094)                            \
    X(ExcelNotSaved, 1095)                      \
    X(HeatingRodWithTimer, 1096)                \
    X(HeatingRodWithRadioGateway, 1097)         \
    X(HeatingRodWithProgrammableGateway, 1098)  \
    X(HeatingRodWithoutControl, 1099)           \
    X(HeatingRodWithCentralControl, 1100)       \
    X(ProjectFileFilter, 1130)                  \
    X(NoProjectsInFolder, 1131)                 \
    X(NoProgramToShow, 1132)                    \
    X(NotANumberShownAgain, 1133)               \
    X(ComparisonNotANumber, 1134)               \
    X(UnreadableProject, 1135)                  \
    X(HelpMissing, 1136)                        \
    X(ProjectFileNotDeleted, 1144)              \
    X(WholePiecesOnly, 1145)                    \
    X(DatabaseNotOpened, 1146)                  \
    X(DatabaseOfUnknownType, 1147)              \
    X(WritingPdf, 1148)                         \
    X(UnknownFileFormat, 1170)                  \
    X(PlaceElementLine, 1171)                   \
    X(PlaceElement, 1172)                       \
    X(PlaceLine, 1173)                          \
    X(PlaceLineColumn, 1174)                    \
    X(PlaceEncodingLine, 1175)                  \
    X(NothingOutput, 1180)                      \
    X(DiskFull, 1181)                           \
    X(FileReadOnly, 1182)                       \
    X(FolderReadOnly, 1183)                     \
    X(FolderMissing, 1184)                      \
    X(TrySaveAs, 1185)                          \
    X(ArticleGone, 1186)                        \
    X(ChooseAnArticle, 1187)                    \
    X(ValueOutsideFileRange, 1188)              \
    X(NoDatabaseNamed, 1189)                    \
    X(NotACatalogue, 1190)                      \
    X(NoDatabasePassword, 1191)                 \
    X(NotAProjectFile, 1192)                    \
    X(NotAProfileFile, 1193)                    \
    X(NotAKnownFile, 1194)                      \
    X(FileOfUnknownFormat, 1195)                \
    X(SettingsTooLarge, 1196)                   \
    X(SettingNotStored, 1197)                   \
    X(ConditionNotANumber, 1250)                \
    X(LanguageFileRefused, 1251)                \
    X(LanguageFileTooLarge, 1252)               \
    X(LanguageFileNotReadable, 1253)            \
    X(LanguageFileWithoutTexts, 1254)           \
    X(FileTooLarge, 1255)                       \
    X(ControlCharactersLeftOut, 1256)           \
    X(NoUpdateServer, 1460)                     \
    X(UpdateNotRun, 1461)                       \
    X(ServerDataInvalid, 1462)                  \
    X(ProgramUpdateLocked, 1463)                \
    X(UpdateCertificateRefused, 1464)           \
    X(UpdateServerNeedsHttps, 1465)             \
    X(FlowLabel, 1480)                          \
    X(ReturnLabel, 1481)                        \
    X(ControlCharactersSavedWithout, 1500)      \
    X(PrintingForm, 1501)                       \
    X(ArticleListColumns, 2001)                 \
    X(ProjectListColumns, 2003)                 \
    X(OptimiseOriginalColumns, 2008)            \
    X(OptimiseResultColumns, 2009)              \
    X(FileNotRead, 4002)                        \
    X(FileNotCreated, 4003)

namespace textid {

// Makes one entry into one constant: X(ProjectNotSaved, 1002) becomes "inline constexpr int
// ProjectNotSaved = 1002;". Being inline, the constant may be defined in every source file that
// includes this header and still be a single entity, and being constexpr it can serve as a case
// label. It is a plain int, so the compiler does not stop a caller from passing some other number
// where a text number is meant. The number is taken over as written: a leading zero would make it
// octal, so 0101 would mean 65.
#define KIVO_TEXT_ID(name, number) inline constexpr int name = number;
// A name entered twice stops the build here as a redefinition, whereas a number entered twice
// compiles and gives two names for one text. The names share the namespace with cNamed and All, so
// neither of these can be used for a text. In the list every line but the last ends in a
// backslash; without it the list would end early. A "//" comment between the entries would swallow
// all that follow, since the lines are joined before comments are removed. The helper macro is
// undefined afterwards because the table below defines it again with another body.
KIVO_TEXT_IDS(KIVO_TEXT_ID)
#undef KIVO_TEXT_ID

struct cNamed {
    // Spelled by the preprocessor from the list entry, so it always matches the constant: the
    // entry for 1002 holds "ProjectNotSaved", without the namespace. It points to a string
    // literal, which lives as long as the program, so nobody has to free it and a copy of the
    // struct may keep the pointer. Renaming an entry changes this text too.
    const char* name;
    // The same value as the constant of that name, since both expansions read it from the same
    // entry. The numbers have gaps, for example between 1026 and 1028, so a number cannot serve as
    // an index into the table; finding an entry by its number takes a search. The table's length
    // follows from the list and needs no count kept beside it.
    int number;
};
// Every named text, in the order above.
inline constexpr cNamed All[] = {
#define KIVO_TEXT_ID(name, number) {#name, number},
    KIVO_TEXT_IDS(KIVO_TEXT_ID)
#undef KIVO_TEXT_ID
};

} // namespace textid
