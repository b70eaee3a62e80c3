/*
 * Builds the running game's state and holds the steps that touch several of its parts at once:
 * handing windows what they need, testing a picture against the mouse and loading images again.
 */
#include "runtime/interpreter/game.h"

#include <utility>

namespace kest {

Game::Game(Session& lastingSession, GameData loadedData) : session(lastingSession), data(std::move(loadedData)) {}

WindowContext Game::ContextForWindows() {
  return {ContextForText(), system, world, session.input, [this](int row) { sound.PlayEffectIfNamed(row); }};
}

bool Game::IsUnderMouse(Picture& picture) {
  return GetPictureProperty(ContextForPictures(), picture, PictureProperty::kUnderMouse, session.input.mouse.position) >
         0;
}

void Game::LoadWindowImages() {
  choiceWindow.LoadChoiceCursorImage(data.databases.system);
  messageWindow.LoadMessageWaitCursor(data.databases.system);
}

void Game::ReloadGraphics(ReloadMode mode) {
  LoadWindowImages();
  graphics.ReLoadGraphic(mode);
  icons.LoadIconImages();
  fonts.Reset();
  // Comes after the graphics, icons and fonts, because the picture context hands all three to the
  // pictures.
  pictures.ReloadAllPictureImages(ContextForPictures(), mode);
  system.transition.CreateTransitionBuffers();
  system.transition.ReloadTransitionRule();
  system.tileSetChanged = true;
}

}  // namespace kest
