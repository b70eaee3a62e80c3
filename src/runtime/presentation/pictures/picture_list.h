// Every picture that exists, in the order of their numbers, which is the order they are drawn in.
#pragma once

#include <string>

#include "runtime/presentation/pictures/picture.h"
#include "runtime/presentation/pictures/picture_records.h"

namespace kest {

// Both ends are included.
struct PictureRange {
  int first = 0;
  int last = 0;
};

enum class PictureBand {
  kBehindTiles = -2,       // Up to -100000.
  kBehindCharacters = -1,  // Up to -1.
  kBehindWindows = 0,      // Up to 99999.
  kFront = 1,
};

// A value. To load a save, read it into a spare list, which touches nothing else; once the whole save has proved
// sound, move that in and call RestoreAfterLoad.
class PictureList {
 public:
  // A `delay` of 1 or more frames queues the command in each picture. Only a show makes new pictures.
  void Show(const PictureContext& context, PictureRange range, const PictureShow& show, int delay = 0);
  void Move(const PictureContext& context, PictureRange range, const PictureMove& move, int delay = 0);
  void Erase(const PictureContext& context, PictureRange range, const PictureErase& erase, int delay = 0);
  void ApplyEffect(const PictureContext& context, PictureRange range, const PictureEffect& effect);

  // Once a frame. Also removes the erased pictures and frees the images that are no longer shown.
  void UpdateAll(const PictureContext& context);
  void DrawBand(const PictureContext& context, PictureBand band);

  // Null when there is none. The pointer lasts as long as the picture.
  Picture* Find(int number);
  // The compiled text of a string picture, the file name or keyword of any other, "<<NotFound>>" of none.
  std::string GetPictureFileName(int number) const;
  PictureRecords& ByNumber() { return records_; }
  const PictureRecords& ByNumber() const { return records_; }

  // After a lost device or a change of screen mode. Also restores the captures and the mask screen.
  void ReloadAllPictureImages(const PictureContext& context, ReloadMode mode);
  void RestoreAfterLoad(const PictureContext& context);
  // The images go with the next update, or with PictureImageCache::Clear.
  void Clear();

  friend void Visit(SaveBuffer& buffer, PictureList& list);

 private:
  auto Within(PictureRange range);
  void CopyPictureToRange(const PictureContext& context, PictureRange range, int source, bool keepSource);

  PictureRecords records_;
};

// For the moment in each drawn frame when only the map is on the screen: takes the map's capture if one is due.
void CaptureMapForPictures(const PictureContext& context);

}  // namespace kest
