// The functions that carry out commands, by the file that holds them. command_table.cpp gives them their codes.
#pragma once

namespace kest {
// Declares the functions that carry out commands, grouped by the source file that defines them.
// Handler is a function type, so every line below it declares a function, not a pointer or an
// object. The shared signature lets a CommandForm hold any of them in its run pointer. A
// definition with other parameters would count as a different overload and leave the declared
// function without a body.
class CommandCall;
}

namespace kest::commands {

using Handler = void(CommandCall& call);

// variables.cpp
Handler CalculateVariable;
Handler QueryMap;
Handler QueryCharacter;
Handler QueryTile;
Handler QueryPicture;
Handler QueryTextWidth;

// strings.cpp
Handler AssignText;
Handler ReplaceInText;
Handler QueryPictureName;
Handler PromptForText;
Handler ReadText;
Handler ReadBase64;
Handler WriteText;

// databases.cpp
Handler ReadCell;
Handler ReadRowName;
Handler CountRows;
Handler WriteCell;
Handler WriteTextCell;
Handler SetRowCount;
Handler ExportCsv;
Handler ImportCsv;

// flow.cpp
Handler TestNumbers;
Handler TestText;
Handler SkipElse;
Handler PassLabel;
Handler JumpToLabel;
Handler CallById;
Handler CallByName;
// Works only in the main frame; elsewhere it reports and calls nothing.
Handler CallCommonFile;
Handler WaitFrames;

// windows.cpp
Handler ShowMessage;
Handler ShowChoice;
Handler TestBranch;

// keys.cpp
Handler ReadButtons;
// When told to wait, this one, ReadButtons and ReadPad run again until there is an answer.
Handler ReadKeyboard;
Handler ReadPad;
Handler ForceButtons;
Handler ForceKey;
Handler ForceMousePosition;
Handler ForceWheel;
Handler EnableButtons;
Handler EnableMovement;
Handler EnableKey;
Handler EnableMouse;
Handler EnablePad;

// map.cpp
Handler GiveRoute;
Handler TransferPlayer;
Handler ChangeTileSet;
Handler ChangeTile;
Handler SetTileImage;

// sounds.cpp
Handler PlaySoundRow;
Handler PlaySoundFile;

// pictures.cpp
Handler ShowImagePicture;
Handler ShowFigurePicture;
Handler ShowTextPicture;
Handler MovePictures;
Handler ErasePictures;
Handler ApplyPictureEffect;

// effects.cpp
Handler PrepareTransition;
// TransferPlayer also calls this with its own call, so it must not take any arguments: it would
// use up those of the transfer.
Handler StartTransition;
Handler FadeTone;
Handler FlashScreen;
Handler FadeColorFilter;
Handler FadeBlur;
Handler RemoveFilters;
Handler ZoomMap;
Handler ShiftMap;
Handler ClearMask;
Handler StampMask;
Handler MaskMap;
Handler FadeCharacter;
Handler FlashCharacter;
Handler PulseCharacter;
Handler MaskCharacter;
Handler OverlayCharacter;
Handler PoseCharacter;

// system.cpp
Handler WriteDebugText;
Handler SetMapMode;
Handler FreezeMap;
Handler HideScene;
Handler SuppressDrawing;
Handler AllowCursorLock;
Handler SetFontFace;
Handler SetLanguage;
Handler CaptureMap;
Handler WriteSettings;
Handler ResetGame;
Handler EndGame;

// download.cpp
Handler Download;

// saves.cpp
Handler SaveGame;
Handler SaveValue;
Handler LoadGame;
Handler LoadValue;
Handler LoadReplay;

}  // namespace kest::commands
