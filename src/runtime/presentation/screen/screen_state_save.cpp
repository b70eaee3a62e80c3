// The screen state's block of a save. The order of the fields is the file format; each later format only added to the
// end, so the functions below follow the history.
#include <algorithm>
#include <cstdint>

#include "runtime/presentation/screen/screen_state.h"

namespace kest {
namespace {

using std::int16_t;
using std::int32_t;
using std::uint16_t;

// The last format that still has one more number at the end of the first fields.
constexpr int kLastFormatWithUnusedNumber = 96;

// Keeps the arithmetic of a fade within an int.
constexpr int kLargestToneChannel = 255;

void VisitColor(SaveBuffer& buffer, Rgb& color) {
  // The channels take 16 bits each and are limited afterwards. With counts of 16 bits too, a tone
  // step then multiplies at most 32767 by 510, which an int holds.
  buffer.As<int16_t>(color.red, color.green, color.blue);
  for (int* channel : {&color.red, &color.green, &color.blue}) {
    buffer.Limit(*channel, -kLargestToneChannel, kLargestToneChannel);
  }
}

// Only what is read can be damaged: an odd live value must not stop the player from saving.
void RequireOfSave(SaveBuffer& buffer, bool condition) { buffer.Require(condition || !buffer.Reading()); }

void VisitTimer(SaveBuffer& buffer, int& remaining, int& duration) {
  buffer.As<int16_t>(remaining, duration);
  // The idle pair -1 and -1 passes, since the duration counts as at least 0, while 30 frames left
  // of 20 does not. A larger remainder would push a tone past its start and a flash past full
  // opacity.
  RequireOfSave(buffer, remaining <= std::max(duration, 0));
}

// The spare rows hold whatever was played by file name in this run, so their numbers mean nothing to the next.
void VisitSoundRow(SaveBuffer& buffer, SoundChannelState& channel, int rowCount) {
  // Taken as it stands, kByFileName included; the file's name comes later in the block, from
  // format 108 on.
  if (buffer.Reading()) return buffer(channel.row);
  // The spare rows are the last kSpareSoundRows of the table. The number is replaced in a local
  // copy, so saving leaves the live channel's row alone. A row of -1 is below the bound and is
  // kept.
  int row = channel.row < rowCount - kSpareSoundRows ? channel.row : SoundChannelState::kByFileName;
  buffer(row);
}

void VisitSoundFile(SaveBuffer& buffer, SoundChannelState& channel) {
  // These are what a row saved as kByFileName needs to be played again, as its number no longer
  // leads to a file.
  buffer.Text<uint16_t>(channel.fileName);
  buffer(channel.volume, channel.tempo, channel.position);
}

// These fields are in every format, apart from one number near the end. The same calls read and
// write, so moving or retyping one changes the layout in both directions, and the carried values
// have to stay between their neighbours.
void VisitFirstFields(SaveBuffer& buffer, ScreenState& s, const Database& system) {
  CarriedValues& carried = s.carried;
  buffer(carried.bytes[0], carried.bytes[1], s.playSeconds, carried.numbers[0]);
  VisitSoundRow(buffer, s.bgm, system.GetRowCount(system_type::kMusic));
  VisitSoundRow(buffer, s.bgs, system.GetRowCount(system_type::kBackgroundSounds));
  buffer(s.speedFactor, s.frameSkip);
  // The factor is stored beside the level it came from and not worked out again, so it is checked
  // by itself. A NaN fails both comparisons and so is refused as well.
  RequireOfSave(buffer, s.speedFactor >= 0.25F && s.speedFactor <= 1);
  buffer.Limit(s.frameSkip, 0, 2);
  buffer(s.faceGraphic, s.messageWindow, s.choiceWindow);
  buffer(s.choiceSeDecide, s.choiceSeSelect, s.choiceSeCancel, s.choiceStartPosition);

  // The order is current, target, start, which differs from the order of the arguments of Between.
  for (Rgb* color : {&s.tone, &s.toneTarget, &s.toneFrom}) VisitColor(buffer, *color);
  VisitTimer(buffer, s.toneRemaining, s.toneDuration);
  VisitColor(buffer, s.flashColor);
  VisitTimer(buffer, s.flashRemaining, s.flashDuration);

  // Only the row and the speed of each backdrop are here; the divisors follow in format 100 and
  // the file texts in format 109.
  buffer(s.basicFontSize, s.distantView.number, s.distantView.speed);
  buffer(s.fog.number, s.fog.speed, s.fogBlendKind, s.fogOpacity, carried.bytes[2]);
  buffer.As<int16_t>(carried.systemValue36);
  buffer(s.input.keyRepeatFirst, s.input.keyRepeatNext);
  buffer.As<int16_t>(s.pauseCursor.x, s.pauseCursor.y, s.keyInput.x, s.keyInput.y);
  buffer(s.messageSpeed, s.pictureLetterSpeed, s.messageWait);
  buffer.As<std::uint8_t>(s.choiceWindowShown);
  // Goes through a local that is then dropped, so that the fields after it stay in step.
  if (int unused = 0; buffer.Format() <= kLastFormatWithUnusedNumber) buffer(unused);
  buffer(carried.numbers[1]);
}

// Each condition opens the fields that its format added, and they have to stay in rising order. A
// save of format 105, for example, has the frame counter of 104 but not the volumes of 106, which
// keep the values that the state already had.
void VisitFormats98To119(SaveBuffer& buffer, ScreenState& s) {
  const int format = buffer.Format();
  CarriedValues& carried = s.carried;
  if (format >= 98) buffer(s.textShadow, s.windowMouse);
  if (format >= 100) {
    buffer(carried.numbers[2], carried.numbers[3], carried.bytes[3], carried.textList, carried.numberList);
    buffer(s.choiceCursorBlend, s.distantView.parallaxDivisor, s.fog.parallaxDivisor);
    buffer(s.decideRepeats, s.cancelRepeats);
  }
  if (format >= 101) {
    KeyConfiguration& keys = s.input.keyConfiguration;
    // Codes and masks alternate: first code, first mask, second code, and so on. No count is
    // stored, so the size of the arrays is part of the format.
    for (std::size_t i = 0; i < keys.keyCodes.size(); ++i) buffer(keys.keyCodes[i], keys.padMasks[i]);
  }
  if (format >= 102) buffer.As<int16_t>(s.followerSpacing);
  if (format >= 103) {
    // The third of these strings came only with format 119, where it lies between the message's
    // prefix and suffix.
    for (const int i : {0, 1}) buffer.Text<uint16_t>(carried.systemStrings[i]);
  }
  if (format >= 104) {
    buffer(s.frameCounter);
    // The counter runs within one period, so the highest value is 9,999,999.
    buffer.Limit(s.frameCounter, 0, ScreenState::kFrameCounterPeriod - 1);
  }
  if (format >= 106) buffer(s.bgm.masterVolumePercent, s.bgs.masterVolumePercent, s.seVolumePercent);
  if (format >= 108) {
    VisitSoundFile(buffer, s.bgm);
    VisitSoundFile(buffer, s.bgs);
  }
  if (format >= 109) {
    // The text alone is stored; fileTextChanged is not part of the block.
    buffer.CodedText<uint16_t>(s.distantView.fileText);
    buffer.CodedText<uint16_t>(s.fog.fileText);
    buffer(s.input.mouseCursorShown);
  }
  if (format >= 110) buffer(carried.characterFlag);
  if (format >= 119) {
    for (std::string* text : {&s.messagePrefix, &carried.systemStrings[2], &s.messageSuffix}) {
      buffer.CodedText<uint16_t>(*text);
    }
  }
}

// Continues directly where the formats up to 119 end, under the same rule of rising order.
void VisitFormats121To136(SaveBuffer& buffer, ScreenState& s) {
  const int format = buffer.Format();
  if (format >= 121) buffer(s.characterOffsetY);
  if (format >= 122) buffer(s.keyInputFontType);
  if (format >= 124) buffer(s.carried.numbers[4]);
  if (format >= 126) buffer(s.rubyFontSize);
  if (format >= 128) buffer(s.mapMode);
  if (format >= 129) {
    // A bool in memory, but 32 bits wide in the save, as are mapSmooth and the switches of the
    // filters.
    buffer.As<int32_t>(s.pictureNearestDefault);
    buffer(s.textFontThickness);
  }
  if (format >= 130) buffer.As<int32_t>(s.mapSmooth);
  if (format >= 131) buffer(s.carried.systemValue127);
  if (format >= 132) buffer(s.diagonalSpeedPercent, s.playerCenterOffset);
  if (format >= 134) buffer(s.input.povDirections);
  if (format >= 136) buffer(s.input.stickDirections);
}

// Lies in two passes over both layers: first the values with the frames left, then the starting
// values with the durations. Merging the loops would change the format.
void VisitFilters(SaveBuffer& buffer, ScreenState& s) {
  buffer.As<int32_t>(s.filtersOn, s.mapFilter.absoluteHue, s.screenFilter.absoluteHue);
  for (FilterLayer* layer : {&s.mapFilter, &s.screenFilter}) {
    auto& [hue, saturation, brightness] = layer->hsb.value;
    buffer(hue, saturation, brightness, layer->blur.value, layer->hsb.remaining, layer->blur.remaining);
  }
  for (FilterLayer* layer : {&s.mapFilter, &s.screenFilter}) {
    auto& [hue, saturation, brightness] = layer->hsb.from;
    buffer(hue, saturation, brightness, layer->blur.from, layer->hsb.duration, layer->blur.duration);
    // Possible only in this pass, since the duration has just been read while the frames left came
    // with the first. Equality is allowed: it marks a fade that has not begun.
    RequireOfSave(buffer, layer->hsb.remaining <= std::max(layer->hsb.duration, 0));
    RequireOfSave(buffer, layer->blur.remaining <= std::max(layer->blur.duration, 0));
  }
}

void VisitFaces(SaveBuffer& buffer, ScreenState& s) {
  std::size_t count = s.requestedFaces.size();
  buffer.Count(count);
  // The count has to match the fixed array exactly, because the array is then visited whole. When
  // saving it is the array's own size, so this holds.
  buffer.Require(count == s.requestedFaces.size());
  buffer(s.requestedFaces);
}

}  // namespace

// The parts follow one another without offsets, so each has to consume exactly its own fields
// before the next begins. A format of 136 or lower ends before the filters, and 137 ends before
// the mask setting.
void Visit(SaveBuffer& buffer, ScreenState& screen, const Database& system) {
  VisitFirstFields(buffer, screen, system);
  VisitFormats98To119(buffer, screen);
  VisitFormats121To136(buffer, screen);
  if (buffer.Format() >= 137) {
    buffer(screen.carried.numbers[5]);
    VisitFilters(buffer, screen);
  }
  if (buffer.Format() >= 138) {
    buffer(screen.mapMaskSetting, screen.choiceMargin, screen.languageOverride, screen.carried.text);
    VisitFaces(buffer, screen);
  }
}

}  // namespace kest
