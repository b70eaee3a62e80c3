// The state of the running game. A reset builds a new Game; only the Session lasts as long as the process.
#pragma once

#include <memory>
#include <string>

#include "runtime/data/game_data.h"
#include "runtime/interpreter/downloader.h"
#include "runtime/presentation/map/map_scene.h"
#include "runtime/presentation/pictures/picture_list.h"
#include "runtime/presentation/screen/graphic_cache.h"
#include "runtime/presentation/screen/screen_captures.h"
#include "runtime/presentation/screen/screen_filters.h"
#include "runtime/presentation/screen/screen_state.h"
#include "runtime/presentation/screen/system_state.h"
#include "runtime/presentation/screen/transition_masks.h"
#include "runtime/presentation/sound/midi_player.h"
#include "runtime/presentation/sound/sound_manager.h"
#include "runtime/presentation/text/choice_window.h"
#include "runtime/presentation/text/font_cache.h"
#include "runtime/presentation/text/icons.h"
#include "runtime/presentation/text/message_window.h"
#include "runtime/support/input_state.h"
#include "runtime/support/replay.h"
#include "runtime/world/world.h"

namespace kest {

struct Session {
  InputState input;
  InputReplay replay;
  std::unique_ptr<MidiPlayer> midi = std::make_unique<MidiPlayer>();
  std::unique_ptr<Downloader> downloader = std::make_unique<Downloader>();
  std::string lastErrorWindowText;
  int restartCause = 0;  // 1 after the reset key, 2 after the command.
  bool warnedOfOutsidePosition = false;
};

// Its parts refer to one another, so it stays where it is built; a load assigns to them. The library outlives it.
struct Game {
  Game(Session& session, GameData data);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  MapDrawContext MapContext() { return {world.map, data, screen, system, graphics, masks}; }
  TextContext ContextForText() { return {data, screen, fonts, icons, graphics}; }
  WindowContext ContextForWindows();
  PictureContext ContextForPictures() {
    return {ContextForText(), pictureImages, captures, masks, world.map, pictureWatch, lastCommand};
  }

  bool IsUnderMouse(Picture& picture);

  // The wait cursor and the choice window's images.
  void LoadWindowImages();

  // Loads every image again after the library has lost its device or changed the screen mode.
  void ReloadGraphics(ReloadMode mode);

  Session& session;
  GameData data;
  World world{data.basic};
  ScreenState screen{data.basic.dataVersion};
  SystemState system;

  GraphicCache graphics;
  TransitionMaskCache masks;
  ScreenCaptures captures;
  ScreenFilters filters;
  MapScene scene;

  FontHandleCache fonts;
  IconImages icons;
  MessageWindow messageWindow;
  ChoiceWindow choiceWindow;

  PictureImageCache pictureImages;
  PictureList pictures;
  PictureWatchSettings pictureWatch;
  CommandLocation lastCommand;  // The interpreter's to keep.

  SoundManager sound{{data.basic, data.databases.system, screen, *session.midi}};
};

}  // namespace kest
