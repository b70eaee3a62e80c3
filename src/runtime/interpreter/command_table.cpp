#include "runtime/interpreter/command_table.h"

#include <algorithm>
#include <utility>

#include "runtime/interpreter/commands/handlers.h"

namespace kest {
namespace {

using namespace commands;
using enum CommandCode;

constexpr auto kPlain = std::nullopt;

constexpr int Op(auto operation, int flags = 0) { return std::to_underlying(operation) | flags; }

// Corners change a picture command's arguments, so that flag is part of what tells the forms apart.
constexpr int kFormMask = kOperationMask | kPictureByCorners;

// Code, operation, numbers, texts, handler.
constexpr CommandForm kForms[] = {
    {kVariable, kPlain, 4, 0, CalculateVariable},
    {kVariablePlus, Op(VariablePlusOperation::kMap), 1, 0, QueryMap},
    {kVariablePlus, Op(VariablePlusOperation::kCharacter), 3, 0, QueryCharacter},
    {kVariablePlus, Op(VariablePlusOperation::kTile), 5, 0, QueryTile},
    {kVariablePlus, Op(VariablePlusOperation::kPicture), 3, 0, QueryPicture},
    {kVariablePlus, Op(VariablePlusOperation::kTextWidth), 1, 1, QueryTextWidth},
    {kString, Op(StringOperation::kAssign), 1, 1, AssignText},
    {kString, Op(StringOperation::kReplace), 1, 2, ReplaceInText},
    {kString, Op(StringOperation::kPictureName), 2, 0, QueryPictureName},
    {kString, Op(StringOperation::kPrompt), 3, 1, PromptForText},
    {kString, Op(StringOperation::kReadFile), 1, 1, ReadText},
    {kString, Op(StringOperation::kReadBase64), 1, 1, ReadBase64},
    {kString, Op(StringOperation::kWriteFile), 0, 2, WriteText},
    {kDatabase, Op(DatabaseOperation::kRead), 5, 0, ReadCell},
    {kDatabase, Op(DatabaseOperation::kRowName), 4, 0, ReadRowName},
    {kDatabase, Op(DatabaseOperation::kRowCount), 3, 0, CountRows},
    {kDatabase, Op(DatabaseOperation::kWrite), 4, 0, WriteCell},
    {kDatabase, Op(DatabaseOperation::kWriteText), 3, 1, WriteTextCell},
    {kDatabase, Op(DatabaseOperation::kSetRowCount), 2, 0, SetRowCount},
    {kDatabaseCsv, Op(CsvOperation::kExport), 2, 1, ExportCsv},
    {kDatabaseCsv, Op(CsvOperation::kImport), 1, 1, ImportCsv},

    {kCondition, kPlain, 3, 0, TestNumbers},
    {kStringCondition, kPlain, 2, 1, TestText},
    {kElse, kPlain, 0, 0, SkipElse},
    {kLabel, kPlain, 0, 1, PassLabel},
    {kJump, kPlain, 0, 1, JumpToLabel},
    {kCall, Op(CallOperation::kById), {2, 7}, {0, 5}, CallById},
    {kCall, Op(CallOperation::kByName), {1, 6}, {1, 6}, CallByName},
    {kCommonFile, kPlain, {1, 6}, {1, 6}, CallCommonFile},
    {kWait, kPlain, 1, 0, WaitFrames},

    {kMessage, kPlain, 0, 1, ShowMessage},
    {kChoice, kPlain, 2, {1, 10}, ShowChoice},
    {kBranch, kPlain, 1, 0, TestBranch},
    {kKeyInput, Op(KeyInputOperation::kButtons), 3, 0, ReadButtons},
    {kKeyInput, Op(KeyInputOperation::kKeyboard), 3, 0, ReadKeyboard},
    {kKeyInput, Op(KeyInputOperation::kPad), 3, 0, ReadPad},
    {kForceInput, Op(ForceInputOperation::kButtons), 1, 0, ForceButtons},
    {kForceInput, Op(ForceInputOperation::kKey), 1, 0, ForceKey},
    {kForceInput, Op(ForceInputOperation::kMousePosition), 2, 0, ForceMousePosition},
    {kForceInput, Op(ForceInputOperation::kWheel), 1, 0, ForceWheel},
    {kEnableInput, Op(EnableInputOperation::kButtons), 2, 0, EnableButtons},
    {kEnableInput, Op(EnableInputOperation::kMovement), 2, 0, EnableMovement},
    {kEnableInput, Op(EnableInputOperation::kKey), 2, 0, EnableKey},
    {kEnableInput, Op(EnableInputOperation::kMouse), 1, 0, EnableMouse},
    {kEnableInput, Op(EnableInputOperation::kPad), 1, 0, EnablePad},

    {kMoveRoute, kPlain, 1, 0, GiveRoute},
    {kTransfer, kPlain, 4, 0, TransferPlayer},
    {kTileSet, kPlain, 1, 0, ChangeTileSet},
    {kTile, kPlain, 5, 0, ChangeTile},
    {kTileImage, kPlain, 5, 1, SetTileImage},

    {kSound, Op(SoundOperation::kPlayRow), 4, 0, PlaySoundRow},
    {kSound, Op(SoundOperation::kPlayFile), 6, 1, PlaySoundFile},

    {kPicture, Op(PictureOperation::kShowImage), 18, 1, ShowImagePicture},
    {kPicture, Op(PictureOperation::kShowImage, kPictureByCorners), 24, 1, ShowImagePicture},
    {kPicture, Op(PictureOperation::kShowFigure), 18, 1, ShowFigurePicture},
    {kPicture, Op(PictureOperation::kShowText), 18, 1, ShowTextPicture},
    {kPicture, Op(PictureOperation::kMove), 15, 0, MovePictures},
    {kPicture, Op(PictureOperation::kMove, kPictureByCorners), 21, 0, MovePictures},
    {kPicture, Op(PictureOperation::kErase), 7, 0, ErasePictures},

    {kTransition, Op(TransitionOperation::kPrepare), 3, 0, PrepareTransition},
    {kTransition, Op(TransitionOperation::kStart), 0, 0, StartTransition},
    {kScreenEffect, Op(EffectOperation::kTone), 4, 0, FadeTone},
    {kScreenEffect, Op(EffectOperation::kFlash), 4, 0, FlashScreen},
    {kScreenEffect, Op(EffectOperation::kColorFilter), 6, 0, FadeColorFilter},
    {kScreenEffect, Op(EffectOperation::kBlur), 3, 0, FadeBlur},
    {kScreenEffect, Op(EffectOperation::kFiltersOff), 0, 0, RemoveFilters},
    {kScreenEffect, Op(EffectOperation::kZoom), 3, 0, ZoomMap},
    {kScreenEffect, Op(EffectOperation::kShiftMap), 2, 0, ShiftMap},
    {kScreenEffect, Op(EffectOperation::kClearMask), 1, 0, ClearMask},
    {kScreenEffect, Op(EffectOperation::kStampMask), 4, 1, StampMask},
    {kScreenEffect, Op(EffectOperation::kMaskMap), 1, 0, MaskMap},
    {kScreenEffect, Op(EffectOperation::kPictures), 7, 0, ApplyPictureEffect},
    {kScreenEffect, Op(EffectOperation::kFadeCharacter), 3, 0, FadeCharacter},
    {kScreenEffect, Op(EffectOperation::kFlashCharacter), 5, 0, FlashCharacter},
    {kScreenEffect, Op(EffectOperation::kPulseCharacter), 6, 0, PulseCharacter},
    {kScreenEffect, Op(EffectOperation::kMaskCharacter), 2, 0, MaskCharacter},
    {kScreenEffect, Op(EffectOperation::kOverlayCharacter), 2, 1, OverlayCharacter},
    {kScreenEffect, Op(EffectOperation::kPoseCharacter), 2, 0, PoseCharacter},

    {kDebugText, kPlain, 0, 1, WriteDebugText},
    {kExtendedSystem, Op(ExtendedOperation::kMapMode), 1, 0, SetMapMode},
    {kExtendedSystem, Op(ExtendedOperation::kFreezeMap), 1, 0, FreezeMap},
    {kExtendedSystem, Op(ExtendedOperation::kHideScene), 1, 0, HideScene},
    {kExtendedSystem, Op(ExtendedOperation::kSuppressDrawing), 1, 0, SuppressDrawing},
    {kExtendedSystem, Op(ExtendedOperation::kCursorLock), 1, 0, AllowCursorLock},
    {kExtendedSystem, Op(ExtendedOperation::kFontFace), 1, 1, SetFontFace},
    {kExtendedSystem, Op(ExtendedOperation::kLanguage), 1, 0, SetLanguage},
    {kExtendedSystem, Op(ExtendedOperation::kCaptureMap), 0, 0, CaptureMap},
    {kWriteSettings, kPlain, 0, 0, WriteSettings},
    {kDownload, kPlain, {2, 3}, {2, 3}, Download},

    {kSave, Op(SaveOperation::kGame), 1, 0, SaveGame},
    {kSave, Op(SaveOperation::kValue), 3, 0, SaveValue},
    {kLoad, Op(LoadOperation::kGame), 1, 0, LoadGame},
    {kLoad, Op(LoadOperation::kValue), 3, 0, LoadValue},
    {kLoad, Op(LoadOperation::kReplay), 1, 0, LoadReplay},
    {kReset, kPlain, 0, 0, ResetGame},
    {kEndGame, kPlain, 0, 0, EndGame},
};

}  // namespace

const CommandForm* FindCommandForm(const EventCommand& command) {
  const auto form = std::ranges::find_if(kForms, [&](const CommandForm& candidate) {
    if (std::to_underlying(candidate.code) != command.Code()) return false;
    return !candidate.operation ||
           (command.numbers.size() > 1 && candidate.operation == (command.numbers[1] & kFormMask));
  });
  return form == std::end(kForms) ? nullptr : form;
}

}  // namespace kest
