// The numbers by which games name commands, their operations and their options. docs/commands.md gives the arguments.
#pragma once

namespace kest {

enum class CommandCode {
  kVariable = 10,
  kVariablePlus = 11,
  kString = 12,
  kDatabase = 13,
  kDatabaseCsv = 14,

  kCondition = 20,
  kStringCondition = 21,
  kElse = 22,
  kLabel = 23,
  kJump = 24,
  kCall = 25,
  kCommonFile = 26,
  kWait = 27,

  kChoice = 30,
  kBranch = 31,
  kKeyInput = 32,

  kMoveRoute = 40,
  kTransfer = 41,
  kTileSet = 42,
  kTile = 43,
  kTileImage = 44,

  kTransition = 50,
  kScreenEffect = 51,

  kDebugText = 60,
  kExtendedSystem = 61,
  kWriteSettings = 62,

  kSave = 70,
  kLoad = 71,
  kReset = 72,
  kEndGame = 73,

  kMessage = 101,
  kForceInput = 125,
  kEnableInput = 126,
  kSound = 140,
  kPicture = 150,
  kDownload = 260,
};

// Where a command has operations, its first argument holds one in its low byte, and flags above that.
inline constexpr int kOperationMask = 0xFF;

enum class VariablePlusOperation { kMap, kCharacter, kTile, kPicture, kTextWidth };
enum class StringOperation { kAssign, kReplace, kPictureName, kPrompt, kReadFile, kReadBase64, kWriteFile };
enum class DatabaseOperation { kRead, kRowName, kRowCount, kWrite, kWriteText, kSetRowCount };
enum class CsvOperation { kExport, kImport };
enum class CallOperation { kById, kByName };
enum class KeyInputOperation { kButtons, kKeyboard, kPad };
enum class ForceInputOperation { kButtons, kKey, kMousePosition, kWheel };
enum class EnableInputOperation { kButtons, kMovement, kKey, kMouse, kPad };
enum class SoundOperation { kPlayRow, kPlayFile };
enum class PictureOperation { kShowImage, kShowFigure, kShowText, kMove, kErase };
enum class TransitionOperation { kPrepare, kStart };
enum class SaveOperation { kGame, kValue };
enum class LoadOperation { kGame, kValue, kReplay };

enum class EffectOperation {
  kTone,
  kFlash,
  kColorFilter,
  kBlur,
  kFiltersOff,
  kZoom,
  kShiftMap,
  kClearMask,
  kStampMask,
  kMaskMap,
  kPictures,
  kFadeCharacter,
  kFlashCharacter,
  kPulseCharacter,
  kMaskCharacter,
  kOverlayCharacter,
  kPoseCharacter,
};

enum class ExtendedOperation {
  kMapMode,
  kFreezeMap,
  kHideScene,
  kSuppressDrawing,
  kCursorLock,
  kFontFace,
  kLanguage,
  kCaptureMap,
};

enum PictureFlag : int {
  kPictureRelative = 1 << 8,
  kPictureOnMap = 1 << 9,
  kPictureTiledFrame = 1 << 10,
  kPictureByCorners = 1 << 26,
};

// The sound command's first argument holds the SoundKind from this bit on.
inline constexpr int kSoundKindShift = 8;

enum class Operator { kAdd, kSubtract, kMultiply, kDivide, kRemainder };
enum class TextComparison { kEqual, kNotEqual, kContains };
enum class FilterTarget { kMap, kScreen };
enum class CharacterQuery { kScreenX, kScreenY, kCell, kColumns, kShowsTile };

// From kFirstPart on, the TilePart values of an auto-tile.
enum class TileQuery { kFlagIndex, kTag, kPassable, kFirstPart = 11, kLastPart = 16 };
inline constexpr int kTileQueryPerQuarter = 1 << 5;

// In place of a character id.
inline constexpr int kThisEvent = -1;

enum ButtonBit : int {
  kButtonUp = 1 << 0,
  kButtonDown = 1 << 1,
  kButtonLeft = 1 << 2,
  kButtonRight = 1 << 3,
  kButtonDecide = 1 << 4,
  kButtonCancel = 1 << 5,
  kButtonSub = 1 << 6,
  kButtonMouseLeft = 1 << 8,
  kButtonMouseRight = 1 << 9,
  kButtonMouseMiddle = 1 << 10,
};

enum DownloadFlag { kDownloadWithoutFile = 0x1, kDownloadIsAwaited = 0x2 };

// What is not in UTF-8 is in the game's code page. Encoding is with percent escapes.
enum DownloadOption {
  kDownloadUrlInUtf8 = 0x2,
  kDownloadEncodesQuery = 0x4,
  kDownloadPosts = 0x10,
  kDownloadBodyInUtf8 = 0x20,
  kDownloadEncodesBody = 0x40,
  kDownloadAnswerInUtf8 = 0x100,
};

}  // namespace kest
